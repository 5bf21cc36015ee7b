// The one place where the program raises message boxes. The box itself is
// drawn by the presenter that the window installs, so the logic below the
// window raises boxes without knowing any widget.
#pragma once

#include "platform/os/BoxChoices.h"

#include <string>
#include <vector>

// Shows a modal box and returns the button pressed: Ok or Cancel; Save,
// Discard or Cancel; or for a full server's box Ok, WaitForSlot or Cancel.
// A null caption gives the caption "Error", as a box without a caption of its
// own has.
Answer MessageBox(const char* text, const char* caption, BoxButtons buttons,
                  BoxIcon icon = BoxIcon::None);

// A box with the application's name as its caption.
Answer ProgramBox(const char* text, BoxButtons buttons, BoxIcon icon = BoxIcon::None);

// Draws a box and returns the answer; without one, every box answers Ok.
using MessageBoxPresenter = Answer (*)(const char* text, const char* caption, BoxButtons buttons,
                                       BoxIcon icon);
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Tests answer boxes instead of a user: while scripted, no box is shown; each
// box takes the next queued answer and is recorded. Once the queue is empty,
// a box answers Ok, and a Save / Discard / Cancel box Discard, so a test that
// does not care writes no file and keeps no window open.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    BoxButtons buttons;
    BoxIcon icon;
};
void ScriptMessageBoxes(bool bScripted);
void QueueMessageBoxAnswer(Answer answer);
const std::vector<MessageBoxRecord>& MessageBoxHistory();
void ClearMessageBoxHistory();
