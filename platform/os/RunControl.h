// What every long piece of work needs from the program around it: the
// event pump and the status line; Stop is handed to each run's driver. The
// window installs the status sink; below the window nothing knows it.
#pragma once

// Dispatches every waiting event and returns at once when none waits.
void PumpMessages();

// Replaces the status line's text, then pumps.
void SetStatus(const char* text);

// The sink gets back the pointer it was installed with.
using StatusSink = void (*)(void* user, const char* text);
void SetStatusSink(StatusSink sink, void* user);
