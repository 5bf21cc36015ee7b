// What every long piece of work needs from the program around it: the
// status line; Stop is handed to each run's driver. The window installs the
// status sink; below the window nothing knows it. Events are pumped by the
// command driver's turn alone (app/RunDriver.h).
#pragma once

// Replaces the status line's text; the window repaints it at the driver's
// next turn, or once the command has returned.
void SetStatus(const char* text);

// The sink gets back the pointer it was installed with.
using StatusSink = void (*)(void* user, const char* text);
void SetStatusSink(StatusSink sink, void* user);
