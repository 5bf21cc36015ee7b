// Start and Stop: one button, whose label tells which of the two it is.
#include "app/Globals.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "sources/Sources.h"
#include "ui/BrowserDlg.h"

#include <cstring>

void CBrowserDlg::OnStart() {
    char szText[256];
    m_btnStart.GetWindowText(szText, sizeof szText);
    if (std::strncmp(szText, "&Star", 5) != 0) {
        // Stop: the running command notices the flag, ends and enables the
        // button again; the disabled "&Start" tells a waiting socket to give up.
        g_bAbort = 1;
        m_btnStart.EnableWindow(false);
        m_btnStart.SetWindowText("&Start");
        return;
    }
    m_btnStart.SetWindowText("&Stop");
    g_hCursor = g_hBusyCursor;
    SetCursor(g_hCursor);
    g_bAbort = 0;
    ShowButtons(SW_HIDE);
    m_ctlServerList.ResetContent();
    if (FetchSources())
        ProbeAll(1);
    if (g_bAbort) {
        m_btnStart.EnableWindow(true);
        SetStatus("Aborted!");
    } else {
        FormatText(szText, sizeof szText, "%d total servers, %d servers matched filter criteria.",
                   g_ServerList.GetCount(), m_ctlServerList.GetCount());
        SetStatus(szText);
    }
    ShowButtons(SW_SHOW);
    m_btnSave.EnableWindow(m_ctlServerList.GetCount() > 0);
    g_hCursor = g_hArrowCursor;
    SetCursor(g_hCursor);
    m_btnStart.SetWindowText("&Start");
}
