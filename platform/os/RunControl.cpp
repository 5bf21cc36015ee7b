/*
 * Holds the shared stop flag and passes status texts to the installed sink.
 */
#include "platform/os/RunControl.h"

#include "platform/os/EventPump.h"

int g_bAbort = 0;

namespace {
StatusSink g_statusSink = nullptr;
} // namespace

void PumpMessages() {
    PumpWaitingEvents();
}

// Without a sink the text is dropped, but events are still pumped.
void SetStatus(const char* text) {
    if (g_statusSink)
        g_statusSink(text ? text : "");
    PumpMessages();
}

void SetStatusSink(StatusSink sink) {
    g_statusSink = sink;
}
