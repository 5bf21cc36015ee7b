#include "ui/AutoStart.h"

#include "app/Commands.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "servers/ServerList.h"

#include <QMetaObject>
#include <QObject>

namespace {
enum class OpeningWork { Load, Start, StartAfterLoad };

void Run(OpeningWork work) {
    switch (work) {
    case OpeningWork::Load:
        LoadList();
        break;
    case OpeningWork::Start:
        StartUpdateRun();
        break;
    case OpeningWork::StartAfterLoad:
        g_bStartAfterLoad = 1;
        break;
    }
}
} // namespace

void QueueOpeningWork(QObject* window, std::function<void()> afterEach) {
    // Posted, not timed: they run once the window's event loop runs, in order.
    auto post = [window, afterEach](OpeningWork work) {
        QMetaObject::invokeMethod(
            window,
            [work, afterEach] {
                Run(work);
                afterEach();
            },
            Qt::QueuedConnection);
    };
    if (g_Settings.AutoLoad)
        post(OpeningWork::Load);
    if (g_Settings.AutoStart)
        post(g_Settings.AutoLoad ? OpeningWork::StartAfterLoad : OpeningWork::Start);
}

void SaveListOnClose() {
    if (g_Settings.AutoSave && g_ServerList.GetCount() > 0) {
        SaveList();
        g_bAbort = 1; // Save cleared it; the window is going away.
    }
}
