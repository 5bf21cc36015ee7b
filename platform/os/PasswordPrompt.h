// Asking the user for a server's password. As with the message boxes, the
// window installs the presenter that draws the question, so the logic
// below the window asks without knowing any widget.
#pragma once

#include <string>
#include <vector>

// Asks with text; true and the password in *pPassword when the user gave
// one, false when the user cancelled (or nothing can ask).
bool AskPassword(const char* text, std::string* pPassword);

using PasswordPresenter = bool (*)(const char* text, std::string* pPassword);
void SetPasswordPresenter(PasswordPresenter presenter);

// Tests answer instead of a user: while scripted, each question takes the
// next queued answer (a password, or a cancel) and its text is recorded;
// with the queue empty it is cancelled.
void ScriptPasswordPrompts(bool bScripted);
void QueuePasswordAnswer(const std::string& password);
void QueuePasswordCancel();
const std::vector<std::string>& PasswordPromptHistory();
