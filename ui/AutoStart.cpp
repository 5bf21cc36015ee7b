// The automatic load and start when the window opens, and what runs when it
// closes.
#include "app/Commands.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <QMetaObject>

void CBrowserDlg::QueueAutomaticWork() {
    // Posted, not timed: they run once the window's event loop runs, in order.
    auto post = [this](OpeningWork work) {
        QMetaObject::invokeMethod(
            this, [this, work] { RunOpeningWork(work); }, Qt::QueuedConnection);
    };
    if (g_Settings.AutoLoad)
        post(OpeningWork::Load);
    if (g_Settings.AutoStart)
        post(g_Settings.AutoLoad ? OpeningWork::StartAfterLoad : OpeningWork::Start);
}

void CBrowserDlg::RunOpeningWork(OpeningWork work) {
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
    FinishPendingClose();
}

void CBrowserDlg::CloseStepsOfDestroy() {
    // There is no help window to close.
    if (g_Settings.AutoSave && g_ServerList.GetCount() > 0) {
        SaveList();
        g_bAbort = 1; // Save cleared it; the window is going away.
    }
}

void CBrowserDlg::OnDestroy() {
    CloseStepsOfDestroy();
}

void CBrowserDlg::OnClose() {
    g_bAbort = 1;
    CloseStepsOfDestroy();
}
