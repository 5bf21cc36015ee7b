// The one place where the program raises message boxes. The box itself is
// drawn by the presenter that the window installs, so the logic below the
// window raises boxes without knowing any widget.
#pragma once

#include "platform/os/Types.h"

#include <string>
#include <vector>

// Shows a modal box and returns IDOK or IDCANCEL; with MB_YESNOCANCEL, a box
// of Save, Discard and Cancel that returns IDYES, IDNO or IDCANCEL. A null caption gives the
// caption "Error", as a box without a caption of its own has.
int MessageBox(const char* text, const char* caption, unsigned flags);

// A box with the application's name as its caption.
int AfxMessageBox(const char* text, unsigned flags);

// Draws a box and returns the answer; without one, every box answers IDOK.
using MessageBoxPresenter = int (*)(const char* text, const char* caption, unsigned flags);
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Tests answer boxes instead of a user: while scripted, no box is shown; each
// box takes the next queued answer and is recorded. Once the queue is empty,
// a box answers IDOK, and a Save / Discard / Cancel box Discard (IDNO), so a
// test that does not care writes no file and keeps no window open.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned flags;
};
void ScriptMessageBoxes(bool bScripted);
void QueueMessageBoxAnswer(int answer);
const std::vector<MessageBoxRecord>& MessageBoxHistory();
void ClearMessageBoxHistory();
