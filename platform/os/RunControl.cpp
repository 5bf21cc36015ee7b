/*
 * Keeps one process-wide status sink with its user pointer; without a sink, texts are dropped, and
 * null arrives as "".
 */
#include "platform/os/RunControl.h"

namespace {
StatusSink g_statusSink = nullptr;
void* g_pStatusUser = nullptr;
} // namespace

void SetStatus(const char* text) {
    if (g_statusSink)
        g_statusSink(g_pStatusUser, text ? text : "");
}

void SetStatusSink(StatusSink sink, void* user) {
    g_statusSink = sink;
    g_pStatusUser = user;
}
