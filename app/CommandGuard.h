// One command at a time. A long command's driver pumps events, so a click
// may arrive while one runs; a second command must not walk records the
// first changes.
#pragma once

class CCommandScope {
public:
    CCommandScope();
    ~CCommandScope();
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

    // False when another command was running: this one must not start.
    explicit operator bool() const { return m_bOwner; }

private:
    bool m_bOwner;
};

bool CommandRunning();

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
void AddCommandListener(ICommandListener* listener);
void RemoveCommandListener(ICommandListener* listener);
