// The application object: start-up and shutdown around the main window.
#pragma once

#include "app/Context.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/InstanceLock.h"

#include <memory>
#include <string>

class CBrowserApp {
public:
    // Takes the profile's instance lock, opens the echo facility and the
    // socket layer, then runs the main window modally. While another process
    // holds the lock, one line on standard error and one box say so, and no
    // window opens; without an echo socket a box says so and the window runs
    // all the same. Returns false in every case.
    virtual bool InitInstance();
    // Releases what InitInstance opened; returns the program's exit status,
    // 1 when another instance holds the profile or the socket layer could
    // not start.
    virtual int ExitInstance();
    virtual ~CBrowserApp() = default;
    // A qw:// link from the command line: checked first (a bad one is
    // refused with one line and one box, status 2, no window), handed to
    // the window that already runs on the profile (this start then ends
    // with 0), else followed once this window is up.
    void SetStartLink(std::string link) { m_startLink = std::move(link); }
    // The one state of the program, handed to the window.
    CVarnContext& Context() { return m_ctx; }

private:
    CVarnContext m_ctx;
    int m_nExitCode = 0;
    std::unique_ptr<CInstanceLock> m_pLock;
    // The echo facility that start-up opened, or null.
    std::unique_ptr<CIcmpLibrary> m_pIcmp;
    std::string m_startLink;
};
