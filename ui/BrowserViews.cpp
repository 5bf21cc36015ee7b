// The main window as the views of the commands.
#include "app/Globals.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/DisplayText.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"
#include "ui/InputBlocker.h"
#include "ui/ServerDetailsDlg.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {
CButton* ButtonOf(CBrowserDlg& dlg, CommandButton button) {
    switch (button) {
    case CommandButton::Refresh:
        return &dlg.m_btnRefresh;
    case CommandButton::Del:
        return &dlg.m_btnDel;
    case CommandButton::Save:
        return &dlg.m_btnSave;
    }
    return nullptr;
}
} // namespace

int CBrowserDlg::ShowLine(ServerId id, const char* line) {
    const int index = m_ctlServerList.AddString(line, id);
    KeepTopLine(index);
    LinesChanged();
    PacePaint();
    ShowFamilyColumnFor(id);
    FollowRecordInDetails(id);
    return index;
}

int CBrowserDlg::UpdateLine(int index, const char* line) {
    const ServerId id = ServerOfLine(index);
    const int to = m_ctlServerList.UpdateString(index, line);
    if (to < 0)
        return to;
    PacePaint();
    ShowFamilyColumnFor(id);
    FollowRecordInDetails(id);
    // The quick filter may see other players now.
    if (!m_quickFilterText.isEmpty())
        LinesChanged();
    return to;
}

void CBrowserDlg::ShowFamilyColumnFor(ServerId id) {
    const CServerInfo* info = g_ServerList.GetServer(id);
    const int family = static_cast<int>(SortColumn::Family);
    if (info && info->m_family != ProtocolFamily::Unknown && ServerTable()->isColumnHidden(family))
        ServerTable()->setColumnHidden(family, false);
}

void CBrowserDlg::FollowRecordInDetails(ServerId id) {
    // The pane asks its server as what the list now knows it to be.
    const CServerInfo* info = g_ServerList.GetServer(id);
    if (info && m_pDetails)
        m_pDetails->FollowRecord(*info);
}

void CBrowserDlg::PacePaint() {
    // A pass shows a line and serves the window after every server; painting
    // the table each time would cost more than the probing. The first line
    // paints at once, the ones that follow within a frame together after it.
    QWidget* table = ServerTable();
    if (m_bPaintHeld)
        return;
    if (m_pPaintPace->isActive()) {
        m_bPaintHeld = true;
        table->setUpdatesEnabled(false);
        return;
    }
    m_pPaintPace->start();
}

void CBrowserDlg::KeepTopLine(int insertedAt) {
    // At the top the view stays at the top; scrolled down, the line that was
    // first in view stays first, so rows that come in above do not push it.
    QScrollBar* bar = ServerTable()->verticalScrollBar();
    if (insertedAt < 0 || bar->value() == 0)
        return;
    const int top = ServerTable()->rowAt(0);
    if (top < 0 || insertedAt > top)
        return;
    // The range catches up with the new row only at the next layout.
    const int step = ServerTable()->rowHeight(insertedAt);
    bar->setMaximum(bar->maximum() + step);
    bar->setValue(bar->value() + step);
}

void CBrowserDlg::RemoveLine(int index) {
    m_ctlServerList.DeleteString(index);
    LinesChanged();
}

void CBrowserDlg::ClearLines() {
    m_ctlServerList.ResetContent();
    LinesChanged();
}

void CBrowserDlg::ReplaceLines(std::vector<std::pair<std::string, ServerId>> lines) {
    LockWindowUpdate();
    m_ctlServerList.ResetLines(std::move(lines));
    UnlockWindowUpdate();
    LinesChanged();
}

int CBrowserDlg::LineCount() const {
    return m_ctlServerList.GetCount();
}

ServerId CBrowserDlg::ServerOfLine(int index) const {
    return m_ctlServerList.GetItemId(index);
}

std::vector<int> CBrowserDlg::SelectedLines() const {
    const int n = m_ctlServerList.GetSelCount();
    std::vector<int> indices(static_cast<std::size_t>(n), 0);
    indices.resize(static_cast<std::size_t>(m_ctlServerList.GetSelItems(n, indices.data())));
    return indices;
}

int CBrowserDlg::CaretLine() const {
    return m_ctlServerList.GetCaretIndex();
}

void CBrowserDlg::SelectLine(int index) {
    m_ctlServerList.SetSel(index, true);
}

void CBrowserDlg::BeginBulkChange() {
    LockWindowUpdate();
}

void CBrowserDlg::EndBulkChange() {
    UnlockWindowUpdate();
}

void CBrowserDlg::ShowProgress(int nTotal) {
    m_ctlProgress.ShowWindow(SW_SHOW);
    // The bar's range is a 16-bit value.
    m_ctlProgress.SetRange(0, std::min(nTotal, 0xffff));
    m_ctlProgress.SetPos(0);
    m_ctlProgress.SetStep(1);
}

void CBrowserDlg::StepProgress() {
    m_ctlProgress.StepIt();
}

void CBrowserDlg::HideProgress() {
    m_ctlProgress.ShowWindow(SW_HIDE);
}

void CBrowserDlg::SetStatusText(const char* text) {
    m_statusText = text ? text : "";
    ShowStatusLine();
}

void CBrowserDlg::ShowStatusLine() {
    std::string line = m_statusText;
    if (!m_quickFilterText.isEmpty()) {
        char count[64];
        FormatText(count, sizeof count, "%d of %d shown", m_ctlServerList.GetShownCount(),
                   LineCount());
        line = line.empty() ? std::string(count) : std::string(count) + ". " + line;
    }
    m_ctlStatus.SetWindowText(line.c_str());
    // A long summary is cut by the field's width; the tooltip holds it whole.
    m_ctlStatus.GetWidget()->setToolTip(ToDisplayText(line.c_str()));
}

void CBrowserDlg::LinesChanged() {
    m_pEmptyHint->setVisible(LineCount() == 0);
    // Emptying the list drops the selection without a word of it.
    if (LineCount() == 0)
        UpdateSelectionButtons();
    // Coalesced: a pass adds lines one by one and the count follows once a turn.
    if (!m_quickFilterText.isEmpty() && !m_bStatusCountDue) {
        m_bStatusCountDue = true;
        QTimer::singleShot(0, this, [this] {
            m_bStatusCountDue = false;
            ShowStatusLine();
        });
    }
}

void CBrowserDlg::EnterBusy() {
    m_btnStart.SetWindowText("&Stop");
    g_hCursor = g_hBusyCursor;
    ::SetCursor(g_hCursor);
    ShowButtons(SW_HIDE);
}

void CBrowserDlg::LeaveBusy() {
    ShowButtons(SW_SHOW);
    g_hCursor = g_hArrowCursor;
    ::SetCursor(g_hCursor);
    m_btnStart.SetWindowText("&Start");
    // A Stop disabled the button until the command wound down.
    m_btnStart.EnableWindow(true);
}

void CBrowserDlg::EnableCommand(CommandButton button, bool bEnable) {
    if (CButton* b = ButtonOf(*this, button))
        b->EnableWindow(bEnable);
}

bool CBrowserDlg::IsCommandEnabled(CommandButton button) const {
    const CButton* b = ButtonOf(const_cast<CBrowserDlg&>(*this), button);
    return b && b->IsWindowEnabled();
}

bool CBrowserDlg::IsWindowOpen() const {
    // A close waiting for the command to wind down counts as closed.
    return isVisible() && m_pendingClose == PendingClose::None;
}

void CBrowserDlg::SetInputBlocked(bool bBlocked) {
    if (bBlocked == m_pInputBlocker->IsBlocked())
        return;
    m_pInputBlocker->SetBlocked(bBlocked);
    // The busy cursor tells why clicks do nothing.
    if (bBlocked) {
        m_hCursorBeforeBlock = g_hCursor;
        g_hCursor = g_hBusyCursor;
    } else {
        g_hCursor = m_hCursorBeforeBlock;
    }
    ::SetCursor(g_hCursor);
}

void CBrowserDlg::ShowButtons(int nCmdShow) {
    // Start/Stop stays, so a running command can always be stopped.
    CButton* buttons[] = {&m_btnAdd,  &m_btnDel,     &m_btnLoad,     &m_btnSave,
                          &m_btnQuit, &m_btnRefresh, &m_btnConfigure};
    for (CButton* button : buttons)
        button->ShowWindow(nCmdShow);
}
