// The automatic load and start when the window opens, and what runs when it
// closes.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"
#include "ui/Resource.h"

#include <QCoreApplication>
#include <QTimerEvent>

void CBrowserDlg::QueueAutomaticWork() {
    // Posted, not timed: they run once the window's event loop runs, in order.
    if (m_ctx.settings.AutoLoad)
        QCoreApplication::postEvent(this, new QTimerEvent(TIMER_LOAD));
    if (m_ctx.settings.AutoStart)
        QCoreApplication::postEvent(
            this, new QTimerEvent(m_ctx.settings.AutoLoad ? TIMER_START_AFTER_LOAD : TIMER_START));
}

void CBrowserDlg::OnTimer(int nIDEvent) {
    switch (nIDEvent) {
    case TIMER_LOAD:
        LoadList(m_ctx);
        break;
    case TIMER_START:
        StartUpdateRun(m_ctx);
        break;
    case TIMER_START_AFTER_LOAD:
        m_ctx.bStartAfterLoad = 1;
        break;
    default:
        break;
    }
    FinishPendingClose();
}

void CBrowserDlg::CloseStepsOfDestroy() {
    // There is no help window to close.
    if (m_ctx.settings.AutoSave && m_ctx.servers.GetCount() > 0) {
        SaveList(m_ctx);
        m_ctx.bStop = 1; // Save cleared it; the window is going away.
    }
}

void CBrowserDlg::OnDestroy() {
    CloseStepsOfDestroy();
}

void CBrowserDlg::OnClose() {
    m_ctx.bStop = 1;
    CloseStepsOfDestroy();
}
