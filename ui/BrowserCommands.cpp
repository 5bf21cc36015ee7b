// The main window's buttons, its list's menu entries and a notice's Join,
// routed to the commands.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/PeopleCommands.h"
#include "app/Settings.h"
#include "app/SlotWait.h"
#include "app/ViewKeys.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "ui/AddressDlg.h"
#include "ui/BrowserDlg.h"
#include "ui/ConfigSheet.h"
#include "ui/SettingsSheet.h"
#include "ui/SlotWaiter.h"
#include "ui/Watch.h"

#include <QClipboard>
#include <QGuiApplication>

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
    if (dlg.DoModal() != Answer::Ok)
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
    // shown before it. Known by its record, so that the choice holds
    // whatever order the lines take meanwhile.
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
    CConfigSheet sheet(nullptr);
    m_ctx.bStop = 0;
    SettingsToSheet(m_ctx.settings, sheet);
    if (sheet.DoModal() != Answer::Ok)
        return;
    SettingsFromSheet(m_ctx.settings, sheet);
    // The new values hold for this run even when the file cannot keep them.
    int nError = 0;
    if (!m_ctx.settings.Save(&nError)) {
        char text[1024];
        FormatText(text, sizeof text, "The settings could not be saved to %s: %s.",
                   AppProfile().Path().c_str(), std::strerror(nError));
        ::MessageBox(text, nullptr, BoxButtons::Ok, BoxIcon::Warning);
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

void CBrowserDlg::JoinFromNotice(ServerId id) {
    const CServerInfo* info = m_ctx.servers.GetServer(id);
    if (!info || CommandRunning(m_ctx.commands) || !IsWindowOpen())
        return;
    SelectRecordLine(info);
    // A line the filters left out cannot be chosen, and is not joined.
    if (ChosenCaretRecord() != info)
        return;
    raise();
    activateWindow();
    OnDblclkServerList();
}

void CBrowserDlg::OnJoinWhenSlotFrees() {
    if (const CServerInfo* info = ChosenCaretRecord();
        info && SlotWaitFits(m_ctx.servers, info->m_id))
        WaitForSlot(info->m_id);
}

void CBrowserDlg::OnJoinViaRoute() {
    const CServerInfo* info = ChosenCaretRecord();
    if (!info || info->m_route.Empty() || info->m_family != ProtocolFamily::QuakeWorld)
        return;
    if (ConnectToServer(m_ctx, info->m_id, true))
        close();
    FinishPendingClose();
}

void CBrowserDlg::WaitForSlot(ServerId id) {
    m_pSlotWait->Start(id);
}

void CBrowserDlg::OnStopSlotWait() {
    m_pSlotWait->Stop();
}

void CBrowserDlg::OnCopyAddress() {
    QString text;
    for (int index : SelectedLines()) {
        const CServerInfo* pInfo = ::RecordOfLine(m_ctx.servers, *this, index);
        if (!pInfo)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromStdString(EndpointText(pInfo->m_addr));
    }
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool CBrowserDlg::SelectionAllFavourites() const {
    bool bAny = false;
    for (int index : SelectedLines()) {
        const CServerInfo* pInfo = ::RecordOfLine(m_ctx.servers, *this, index);
        if (!pInfo)
            continue;
        if (!m_ctx.favourites.Contains(pInfo->m_addr))
            return false;
        bAny = true;
    }
    return bAny;
}

void CBrowserDlg::OnFavourite() {
    ToggleFavouriteSelected(m_ctx);
}

void CBrowserDlg::OnRecent() {
    ShowRecentServers(m_ctx);
    FinishPendingClose();
}

void CBrowserDlg::OnAllServers() {
    RefilterList(m_ctx);
    FinishPendingClose();
}

void CBrowserDlg::OnShowRelays() {
    if (CommandRunning(m_ctx.commands))
        return;
    m_ctx.settings.ShowRelays = m_ctx.settings.ShowRelays ? 0 : 1;
    SaveRelaysShown(m_ctx.settings);
    RefilterList(m_ctx);
    FinishPendingClose();
}
