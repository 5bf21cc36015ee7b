#include "platform/os/RunControl.h"

int g_bAbort = 0;

namespace {
StatusSink g_statusSink = nullptr;
} // namespace

void SetStatus(const char* text) {
    if (g_statusSink)
        g_statusSink(text ? text : "");
}

void SetStatusSink(StatusSink sink) {
    g_statusSink = sink;
}
