// What every long piece of work needs from the program around it: the stop
// state of the run and the status line. The window installs the status
// sink; below the window nothing knows it. Events are pumped by the command
// driver's turn alone (app/RunDriver.h).
#pragma once

// Set by Stop and by closing the window; cleared when a command begins.
extern int g_bAbort;

// Replaces the status line's text; the window repaints it at the driver's
// next turn, or once the command has returned.
void SetStatus(const char* text);

using StatusSink = void (*)(const char* text);
void SetStatusSink(StatusSink sink);
