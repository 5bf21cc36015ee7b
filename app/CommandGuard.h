// One command at a time. Long commands pump events, so a click may arrive
// while one runs; a second command must not walk records the first changes.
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
