// The application object: start-up and shutdown around the main window.
#pragma once

#include "platform/os/Types.h"

class CBrowserApp {
public:
    // Opens the echo facility and the socket layer, then runs the main
    // window modally. Returns FALSE in every case.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual ~CBrowserApp() = default;
};

extern CBrowserApp theApp;
