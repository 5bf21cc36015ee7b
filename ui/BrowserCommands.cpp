// The main window's buttons and list, routed to the commands.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Globals.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "servers/ServerList.h"
#include "ui/AddressDlg.h"
#include "ui/BrowserDlg.h"
#include "ui/SettingsSheet.h"
#include "ui/VarnProp.h"
#include "ui/Watch.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
// A Start this soon after a Stop is the second click of a double click, not
// a wish to empty the list and start again.
constexpr std::chrono::milliseconds kStartAfterStopGuard{500};
} // namespace

void CBrowserDlg::OnStart() {
    if (CommandRunning(m_ctx.commands)) {
        // Stop: the running command notices the flag, ends and enables the
        // button again.
        RequestStop(m_ctx);
        m_stopPressedAt = m_clock.Now();
        m_btnStart.EnableWindow(false);
        m_btnStart.SetWindowText("&Start");
        return;
    }
    if (m_stopPressedAt && m_clock.Now() - *m_stopPressedAt < kStartAfterStopGuard)
        return;
    StartUpdateRun(m_ctx);
    FinishPendingClose();
}

void CBrowserDlg::OnRefresh() {
    RefreshSelected(m_ctx);
    FinishPendingClose();
}

void CBrowserDlg::OnAdd() {
    if (CommandRunning(m_ctx.commands))
        return;
    CAddressDlg dlg(nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    SelectRecordLine(AddByAddress(m_ctx, dlg.ServerText().c_str()));
    // Add has no busy state to leave: a Stop during its lookup or its query
    // disabled Start until the command was over.
    m_btnStart.EnableWindow(true);
    FinishPendingClose();
}

void CBrowserDlg::OnDel() {
    const std::vector<int> selected = SelectedLines();
    // The line that is to take the first deleted one's place: the first
    // shown one after it that stays, or at the end of the list the last one
    // shown before it. Known by its record, since the status text that Del
    // writes serves events, and a click on a heading there sorts the lines
    // again.
    int after = -1;
    if (!selected.empty()) {
        for (int i = selected.front() + 1; after < 0 && i < LineCount(); ++i)
            if (m_ctlServerList.IsLineShown(i) && !m_ctlServerList.GetSel(i))
                after = i;
        for (int i = selected.front() - 1; after < 0 && i >= 0; --i)
            if (m_ctlServerList.IsLineShown(i))
                after = i;
    }
    const ServerId afterId = ServerOfLine(after);
    const int nBefore = LineCount();
    DeleteSelected(m_ctx);
    UpdateSelectionButtons();
    if (selected.empty() || LineCount() == nBefore)
        return;
    int next = LineOfServer(*this, afterId);
    // A line without a record has no id to be found by; it is found by its
    // place.
    if (next < 0)
        next = FirstShownLine(selected.front());
    for (int i = std::min(selected.front(), LineCount()) - 1; next < 0 && i >= 0; --i)
        if (m_ctlServerList.IsLineShown(i))
            next = i;
    if (next < 0)
        return;
    m_ctlServerList.SetSel(-1, false);
    m_ctlServerList.SetCaretIndex(next);
    m_ctlServerList.SetSel(next, true);
}

void CBrowserDlg::OnLoad() {
    LoadList(m_ctx);
    FinishPendingClose();
}

void CBrowserDlg::OnSave() {
    SaveList(m_ctx);
}

void CBrowserDlg::OnConfigure() {
    if (CommandRunning(m_ctx.commands))
        return;
    CVarnProp sheet(nullptr);
    m_ctx.bStop = 0;
    SettingsToSheet(m_ctx.settings, sheet);
    if (sheet.DoModal() != IDOK)
        return;
    SettingsFromSheet(m_ctx.settings, sheet);
    // The new values hold for this run even when the file cannot keep them.
    int nError = 0;
    if (!m_ctx.settings.Save(&nError)) {
        char text[1024];
        FormatText(text, sizeof text, "The settings could not be saved to %s: %s.",
                   AppProfile().Path().c_str(), std::strerror(nError));
        ::MessageBox(text, nullptr, MB_OK | MB_ICONWARNING);
    }
    RefilterList(m_ctx);
    m_pWatch->ApplySettings();
}

void CBrowserDlg::OnEnterWay(WayIn way) {
    const CServerInfo* info = ChosenCaretRecord();
    if (!info || !OffersWay(*info, way))
        return;
    if (EnterServer(m_ctx, info->m_id, way))
        close();
    FinishPendingClose();
}

void CBrowserDlg::OnDblclkServerList() {
    if (ConnectToCaret(m_ctx))
        close();
    // The full server's question may have started a wait for a slot, which
    // a close then had to wait for.
    FinishPendingClose();
}
