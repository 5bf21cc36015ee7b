/*
 * Settles first whether to run at all: a start check can print its text and end the program before
 * Qt starts. Otherwise the QApplication is made, then the browser object, which gets the first
 * non-option argument as its link before it is initialised.
 */
#include "VarnVersion.h"
#include "app/BrowserApp.h"
#include "app/PlatformStart.h"
#include "app/StartCheck.h"
#include "platform/os/OutOfMemory.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <new>

int main(int argc, char** argv) try {
    EndOnOutOfMemory("varn");
    const StartCheck check =
        CheckStart(argc, argv, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                   std::getenv("QT_QPA_PLATFORM"));
    if (check.bExit) {
        std::fputs(check.text.c_str(), check.bToStderr ? stderr : stdout);
        return check.nStatus;
    }
    HoldPlatformMessages();
    QApplication app(argc, argv);
    ReleasePlatformMessages();
    QApplication::setApplicationName(QStringLiteral("varn"));
    QApplication::setDesktopFileName(QStringLiteral(VARN_APP_ID));
    // Declared after app, so it is destroyed first, while the QApplication still exists.
    CBrowserApp varn;
    // What Qt left of the arguments: the link to follow, if one is given.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') {
            varn.SetStartLink(argv[i]);
            break;
        }
    varn.InitInstance();
    return varn.ExitInstance();
} catch (const std::bad_alloc&) {
    EndOutOfMemory();
}
