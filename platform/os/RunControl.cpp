#include "platform/os/RunControl.h"

#include "platform/os/EventPump.h"

namespace {
StatusSink g_statusSink = nullptr;
void* g_pStatusUser = nullptr;
} // namespace

void PumpMessages() {
    PumpWaitingEvents();
}

void SetStatus(const char* text) {
    if (g_statusSink)
        g_statusSink(g_pStatusUser, text ? text : "");
    PumpMessages();
}

void SetStatusSink(StatusSink sink, void* user) {
    g_statusSink = sink;
    g_pStatusUser = user;
}
