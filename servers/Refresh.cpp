// Refresh: probes the selected servers again and shows those that still pass
// the filter.
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/MessageBox.h"
#include "servers/LineAddress.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"
#include "ui/Resource.h"

#include <algorithm>
#include <deque>
#include <vector>

// Works in two passes: first the selected lines leave the list box and their records are
// collected, then each record is probed and gets a new line if it passes the filter. Only lines
// are deleted here, never records. Both loops pump messages, so both test g_bAbort.
void CBrowserDlg::OnRefresh() {
    g_bAbort = 0;
    const int nSelected = m_ctlServerList.GetSelCount();
    if (nSelected == 0) {
        AfxMessageBox(LoadString(IDS_NO_SELECTION), MB_OK);
        return;
    }
    g_hCursor = g_hBusyCursor;
    SetCursor(g_hCursor);
    m_btnStart.SetWindowText("&Stop");

    char szAddress[16];
    // The caret's record is noted now because its index no longer holds once lines are deleted.
    // szAddress is only scratch space and is overwritten in the loop below.
    const CServerInfo* pCaretInfo =
        FindServerOfLine(m_ctlServerList, m_ctlServerList.GetCaretIndex(), szAddress);

    std::vector<int> indices(static_cast<std::size_t>(nSelected), 0);
    const int nLines = m_ctlServerList.GetSelItems(nSelected, indices.data());

    ShowButtons(SW_HIDE);
    m_ctlProgress.ShowWindow(SW_SHOW);
    m_ctlProgress.SetRange(0, std::min(nLines, 0xffff));
    m_ctlProgress.SetPos(0);
    m_ctlProgress.SetStep(1);

    // Take the lines out from the bottom up, so the indices still to come
    // stay valid; adding at the front keeps the records in list order.
    std::deque<CServerInfo*> records;
    LockWindowUpdate();
    for (int i = nLines - 1; i >= 0 && !g_bAbort; --i) {
        const int index = indices[static_cast<std::size_t>(i)];
        // A line whose address leads to no record stays in the list box and is not probed.
        if (CServerInfo* pInfo = FindServerOfLine(m_ctlServerList, index, szAddress)) {
            records.push_front(pInfo);
            m_ctlServerList.DeleteString(index);
        }
        PumpMessages();
    }
    indices.clear();
    UnlockWindowUpdate();

    char szLine[256];
    int nCaretLine = -1;
    for (std::size_t i = 0; i < records.size() && !g_bAbort; ++i) {
        CServerInfo* pInfo = records[i];
        g_ServerList.PingServer(pInfo, g_Settings.NbrPings, g_Settings.PingResp);
        PumpMessages();
        if (g_bAbort)
            break;
        g_ServerList.QueryServer(pInfo, g_Settings.QueryResp);
        // The filter is asked after the probe, and the line is formatted anew from the record.
        if (g_ServerList.PassesFilter(pInfo)) {
            g_ServerList.FormatServerLine(pInfo, szLine, sizeof szLine);
            const int index = m_ctlServerList.AddString(szLine);
            // nCaretLine follows the caret's line as others arrive: at 4, a line added at 2 moves
            // it to 5.
            if (pInfo == pCaretInfo)
                nCaretLine = index;
            else if (nCaretLine >= 0 && index <= nCaretLine)
                ++nCaretLine; // a later line went in above it
        }
        m_ctlProgress.StepIt();
    }
    records.clear();
    // Still -1 when the caret's server was not among the selected, failed the filter or was not
    // reached before an abort.
    if (nCaretLine >= 0)
        m_ctlServerList.SetSel(nCaretLine, true);

    m_ctlProgress.ShowWindow(SW_HIDE);
    ShowButtons(SW_SHOW);
    g_hCursor = g_hArrowCursor;
    SetCursor(g_hCursor);
    m_btnStart.SetWindowText("&Start");
    if (g_bAbort) {
        m_btnStart.EnableWindow(true);
        SetStatus("Refresh aborted!");
    } else {
        SetStatus("Refresh complete!");
    }
    // The deletions took the old selection with them, so the buttons go by what is selected now.
    const bool bSelection = m_ctlServerList.GetSelCount() > 0;
    m_btnRefresh.EnableWindow(bSelection);
    m_btnDel.EnableWindow(bSelection);
}
