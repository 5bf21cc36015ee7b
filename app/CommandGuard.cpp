/*
 * Lets the outermost CCommandScope own the running flag and tells the registered listeners when
 * that owner begins and ends; a scope opened inside it owns nothing and tells nobody.
 */
#include "app/CommandGuard.h"

#include <algorithm>
#include <vector>

namespace {
bool g_bRunning = false;
std::vector<ICommandListener*> g_listeners;

template <typename Call> void TellListeners(Call call) {
    // A copy: a listener may remove itself, or another, as it is told.
    const std::vector<ICommandListener*> listeners = g_listeners;
    // The live list is searched before each call, since a listener removed by an earlier one may
    // be gone.
    for (ICommandListener* listener : listeners)
        if (std::find(g_listeners.begin(), g_listeners.end(), listener) != g_listeners.end())
            call(*listener);
}
} // namespace

CCommandScope::CCommandScope() : m_bOwner(!g_bRunning) {
    g_bRunning = true;
    if (m_bOwner)
        TellListeners([](ICommandListener& listener) { listener.CommandStarting(); });
}

CCommandScope::~CCommandScope() {
    if (!m_bOwner)
        return;
    // Cleared before the telling, so CommandRunning is false inside CommandEnded and a listener
    // can start a command there.
    g_bRunning = false;
    TellListeners([](ICommandListener& listener) { listener.CommandEnded(); });
}

bool CommandRunning() {
    return g_bRunning;
}

void AddCommandListener(ICommandListener* listener) {
    if (listener &&
        std::find(g_listeners.begin(), g_listeners.end(), listener) == g_listeners.end())
        g_listeners.push_back(listener);
}

void RemoveCommandListener(ICommandListener* listener) {
    g_listeners.erase(std::remove(g_listeners.begin(), g_listeners.end(), listener),
                      g_listeners.end());
}
