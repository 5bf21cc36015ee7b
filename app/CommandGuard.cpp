/*
 * Lets one command run at a time: the outermost scope owns the shared flag and tells the listeners
 * at its start and end, while a nested scope tells nobody.
 */
#include "app/CommandGuard.h"

#include <algorithm>
#include <vector>

namespace {
template <typename Call> void TellListeners(const CommandState& state, Call call) {
    // A copy: a listener may remove itself, or another, as it is told.
    const std::vector<ICommandListener*> listeners = state.listeners;
    // Each is looked up again in the live list, so one removed by an earlier call is skipped.
    for (ICommandListener* listener : listeners)
        if (std::find(state.listeners.begin(), state.listeners.end(), listener) !=
            state.listeners.end())
            call(*listener);
}
} // namespace

CCommandScope::CCommandScope(CommandState& state) : m_state(state), m_bOwner(!state.bRunning) {
    m_state.bRunning = true;
    if (m_bOwner)
        TellListeners(m_state, [](ICommandListener& listener) { listener.CommandStarting(); });
}

CCommandScope::~CCommandScope() {
    if (!m_bOwner)
        return;
    // Cleared before the telling, so a listener can start a command from CommandEnded.
    m_state.bRunning = false;
    TellListeners(m_state, [](ICommandListener& listener) { listener.CommandEnded(); });
}

bool CommandRunning(const CommandState& state) {
    return state.bRunning;
}

// Silent while a command runs, since that command's own end tells the listeners.
void NoteGameWaitEnded(const CommandState& state) {
    if (!state.bRunning)
        TellListeners(state, [](ICommandListener& listener) { listener.CommandEnded(); });
}

// Null and duplicates are ignored, so nobody is told twice.
void AddCommandListener(CommandState& state, ICommandListener* listener) {
    if (listener && std::find(state.listeners.begin(), state.listeners.end(), listener) ==
                        state.listeners.end())
        state.listeners.push_back(listener);
}

void RemoveCommandListener(CommandState& state, ICommandListener* listener) {
    state.listeners.erase(std::remove(state.listeners.begin(), state.listeners.end(), listener),
                          state.listeners.end());
}
