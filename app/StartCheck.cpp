/*
 * Settles from the arguments and three environment values whether the program goes on to open a
 * window. CheckStart reads the arguments first, so help and version work without a display, and
 * tests for a graphical session only after the loop. It prints nothing itself: the text, the exit
 * status and the choice of stream go back to the caller in a StartCheck.
 */
#include "app/StartCheck.h"

#include "app/Strings.h"

#include <cstring>

namespace {
bool Set(const char* value) {
    return value && *value;
}

const char kHelp[] = "Usage: varn [--help] [--version] [Qt options such as -platform NAME] [URL]\n"
                     "A browser for Quake servers: gathers server addresses from master servers\n"
                     "and list services, pings and queries every server, and starts Quake\n"
                     "connected to the one you double-click.\n"
                     "A URL qw://host:port/ joins that server, qw://host:port/observe\n"
                     "spectates it and qw://id@host:port/qtvplay watches that QTV stream; a\n"
                     "Varn already running on the profile is handed the URL.\n"
                     "\n"
                     "Varn needs a graphical session (X11 or Wayland). Pinging needs a ping\n"
                     "socket for your group (sysctl net.ipv4.ping_group_range) or CAP_NET_RAW.\n"
                     "Settings: $XDG_CONFIG_HOME/varn/varn.ini, or ~/.config/varn/varn.ini.\n";
} // namespace

StartCheck CheckStart(int argc, const char* const* argv, const char* display,
                      const char* waylandDisplay, const char* qpaPlatform) {
    StartCheck check;
    bool bPlatformOption = false;
    for (int i = 1; i < argc; ++i) {
        // The first match from the left wins: "--version --help" gives the version alone.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            check.bExit = true;
            check.text = kHelp;
            return check;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            check.bExit = true;
            check.text = std::string(kVersionText) + "\n";
            return check;
        }
        // Qt takes its options with one dash or two.
        const bool bPlatform =
            std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0;
        // The name must follow as a separate, non-empty argument, so a trailing "-platform" does
        // not count. The index is tested before argv[i + 1] is read.
        if (bPlatform && i + 1 < argc && *argv[i + 1])
            bPlatformOption = true;
    }
    // One non-empty value of the four is enough to go on. Whether that display can be reached is
    // not tested here.
    if (!Set(display) && !Set(waylandDisplay) && !Set(qpaPlatform) && !bPlatformOption) {
        check.bExit = true;
        check.nStatus = 1;
        check.bToStderr = true;
        check.text = "varn: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "Varn needs one to open its window.\n";
    }
    return check;
}
