// The application object: start-up and shutdown around the main window.
#pragma once

#include "platform/os/Types.h"

class CBrowserApp {
public:
    // Opens the echo facility and the socket layer, then runs the main
    // window modally; without an echo socket it says so in a box and runs
    // the window all the same. Returns FALSE in every case.
    virtual BOOL InitInstance();
    // Releases what InitInstance opened; returns the program's exit status,
    // 1 when the socket layer could not start.
    virtual int ExitInstance();
    virtual ~CBrowserApp() = default;

private:
    int m_nExitCode = 0;
};

extern CBrowserApp theApp;
