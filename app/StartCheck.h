// What the command line and the environment decide before any window opens.
#pragma once

#include <string>

struct StartCheck {
    bool bExit = false; // end now, with nStatus, after printing text
    int nStatus = 0;
    bool bToStderr = false;
    std::string text;
};

// --help and --version print and end with 0, ahead of everything else. Then
// a start without a graphical session (no DISPLAY, no WAYLAND_DISPLAY, no
// QT_QPA_PLATFORM nor -platform option naming a platform) ends with 1 and one
// line for standard error, instead of Qt's abort. Empty variables count as
// unset. Other arguments are Qt's to read.
StartCheck CheckStart(int argc, const char* const* argv, const char* display,
                      const char* waylandDisplay, const char* qpaPlatform);
