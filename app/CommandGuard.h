// One command at a time. A long command's driver pumps events, so a click
// may arrive while one runs; a second command must not walk records the
// first changes.
#pragma once

#include <vector>

class ICommandListener;

// Whether a command runs, and who is told when one starts and ends; the
// context holds the program's one (app/Context.h).
struct CommandState {
    bool bRunning = false;
    std::vector<ICommandListener*> listeners;
};

class CCommandScope {
public:
    explicit CCommandScope(CommandState& state);
    ~CCommandScope();
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

    // False when another command was running: this one must not start.
    explicit operator bool() const { return m_bOwner; }

private:
    CommandState& m_state;
    bool m_bOwner;
};

bool CommandRunning(const CommandState& state);

// A joined game's wait, which runs out of its command's scope, has ended:
// the listeners hear it as the end of a command (what waited for the
// command may go now).
void NoteGameWaitEnded(const CommandState& state);

// Work beside the window (the watch's refresh, the tray's count) that must
// give way when a command starts, or look again once it has ended.
class ICommandListener {
public:
    virtual ~ICommandListener() = default;
    // Before the command touches anything: a run beside it stops here.
    virtual void CommandStarting() {}
    virtual void CommandEnded() {}
};

// The listener must stay until it is removed.
void AddCommandListener(CommandState& state, ICommandListener* listener);
void RemoveCommandListener(CommandState& state, ICommandListener* listener);
