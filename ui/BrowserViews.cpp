// The main window as the views of the commands.
#include "app/Context.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/DisplayText.h"
#include "servers/MatchState.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"
#include "ui/InputBlocker.h"
#include "ui/ServerDetailsDlg.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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
    // A line that is no joined server's ends the joined servers' list.
    if (!m_joined.empty() && !m_joined.count(id))
        EndJoinedOrder();
    const TopRow top = TopRowInView(kNoServer);
    const int index = m_ctlServerList.AddString(line, id);
    KeepTopRow(top);
    LinesChanged();
    PacePaint();
    ShowFamilyColumnFor(id);
    FollowRecordInDetails(id);
    return index;
}

int CBrowserDlg::UpdateLine(int index, const char* line) {
    const ServerId id = ServerOfLine(index);
    const TopRow top = TopRowInView(id);
    const int to = m_ctlServerList.UpdateString(index, line);
    if (to < 0)
        return to;
    KeepTopRow(top);
    PacePaint();
    ShowFamilyColumnFor(id);
    FollowRecordInDetails(id);
    // The quick filter may see other players now.
    if (!m_quickFilterText.isEmpty())
        LinesChanged();
    return to;
}

void CBrowserDlg::ShowFamilyColumnFor(ServerId id) {
    const CServerInfo* info = m_ctx.servers.GetServer(id);
    const int family = static_cast<int>(SortColumn::Family);
    if (info && info->m_family != ProtocolFamily::Unknown && ServerTable()->isColumnHidden(family))
        ServerTable()->setColumnHidden(family, false);
    const int spectators = static_cast<int>(SortColumn::Spectators);
    if (info && info->m_family == ProtocolFamily::QuakeWorld &&
        ServerTable()->isColumnHidden(spectators))
        ServerTable()->setColumnHidden(spectators, false);
    const int mode = static_cast<int>(SortColumn::Mode);
    const int match = static_cast<int>(SortColumn::Match);
    if (info && ServerTable()->isColumnHidden(mode) && !MatchModeOf(*info).empty())
        ServerTable()->setColumnHidden(mode, false);
    if (info && ServerTable()->isColumnHidden(match) && !MatchStatusOf(*info).empty())
        ServerTable()->setColumnHidden(match, false);
    // So too the country column, which stays away without the database.
    const int country = static_cast<int>(SortColumn::Country);
    if (info && info->m_szCountry[0] != '\0' && ServerTable()->isColumnHidden(country))
        ServerTable()->setColumnHidden(country, false);
    // A route's two pings need more room than one: the column widens once.
    if (info && !info->m_route.Empty()) {
        QHeaderView* header = ServerTable()->horizontalHeader();
        const int ping = static_cast<int>(SortColumn::Ping);
        const QFontMetrics fixed(MainWindowFont());
        const int wanted = fixed.horizontalAdvance(QStringLiteral("9999 \u2192 999")) +
                           2 * fixed.horizontalAdvance(QLatin1Char('0'));
        if (header->sectionSize(ping) < wanted)
            header->resizeSection(ping, wanted);
    }
}

void CBrowserDlg::FollowRecordInDetails(ServerId id) {
    // The pane asks its server as what the list now knows it to be.
    const CServerInfo* info = m_ctx.servers.GetServer(id);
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

CBrowserDlg::TopRow CBrowserDlg::TopRowInView(ServerId moving) const {
    // At the top with nothing chosen the view stays at the top, so a list
    // that fills from empty shows its best lines. Scrolled down, or with a
    // line chosen, the row first in view stays where it is as lines come,
    // go and move around it.
    QTableView* table = ServerTable();
    if (table->verticalScrollBar()->value() == 0 && m_ctlServerList.GetSelCount() == 0)
        return {};
    int row = table->rowAt(0);
    // The line that moves cannot hold the place: the one below it does.
    while (row >= 0 && ServerOfLine(row) == moving)
        row = table->rowAt(table->rowViewportPosition(row) + table->rowHeight(row));
    if (row < 0)
        return {};
    return {ServerOfLine(row), table->rowViewportPosition(row)};
}

void CBrowserDlg::KeepTopRow(const TopRow& top) {
    if (top.id == kNoServer)
        return;
    const int row = m_ctlServerList.FindId(top.id);
    if (row < 0)
        return;
    // Every row is of the one fixed height; the header learns the new rows'
    // places only at its next layout, so the place is counted here.
    QTableView* table = ServerTable();
    int nShownAbove = 0;
    for (int i = 0; i < row; ++i)
        nShownAbove += table->isRowHidden(i) ? 0 : 1;
    const int value = nShownAbove * table->verticalHeader()->defaultSectionSize() - top.offset;
    QScrollBar* bar = table->verticalScrollBar();
    if (value > bar->maximum())
        bar->setMaximum(value);
    bar->setValue(std::max(value, 0));
}

void CBrowserDlg::RemoveLine(int index) {
    const TopRow top = TopRowInView(ServerOfLine(index));
    m_ctlServerList.DeleteString(index);
    KeepTopRow(top);
    LinesChanged();
}

void CBrowserDlg::ClearLines() {
    m_ctlServerList.ResetContent();
    EndJoinedOrder();
    LinesChanged();
}

void CBrowserDlg::ReplaceLines(std::vector<std::pair<std::string, ServerId>> lines) {
    LockWindowUpdate();
    EndJoinedOrder();
    m_ctlServerList.ResetLines(std::move(lines));
    UnlockWindowUpdate();
    LinesChanged();
}

void CBrowserDlg::ShowJoinedLines(std::vector<JoinedLine> lines) {
    // Asked for by name, they show whatever the quick filter holds.
    if (!m_pQuickFilter->text().isEmpty())
        m_pQuickFilter->clear();
    m_joined.clear();
    std::vector<std::pair<std::string, std::uint64_t>> rows;
    rows.reserve(lines.size());
    for (JoinedLine& line : lines) {
        m_joined.emplace(line.id, JoinedPlace{static_cast<int>(m_joined.size()), line.when});
        rows.emplace_back(std::move(line.text), line.id);
    }
    const auto rank = [this](std::uint64_t id) {
        const auto it = m_joined.find(id);
        return it == m_joined.end() ? static_cast<int>(m_joined.size()) : it->second.rank;
    };
    LockWindowUpdate();
    m_ctlServerList.SetOrder([rank](const CLineTable::Line& a, const CLineTable::Line& b) {
        return rank(a.id) < rank(b.id);
    });
    m_ctlServerList.ResetLines(std::move(rows));
    // No column orders these lines.
    ServerTable()->horizontalHeader()->setSortIndicatorShown(false);
    UnlockWindowUpdate();
    LinesChanged();
}

std::int64_t CBrowserDlg::JoinedWhen(ServerId id) const {
    const auto it = m_joined.find(id);
    return it == m_joined.end() ? 0 : it->second.when;
}

void CBrowserDlg::EndJoinedOrder() {
    if (m_joined.empty())
        return;
    m_joined.clear();
    ServerTable()->horizontalHeader()->setSortIndicatorShown(true);
    ApplySortOrder();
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
    m_ctlProgress.ShowWindow(true);
    // The bar's range is a 16-bit value.
    m_ctlProgress.SetRange(0, std::min(nTotal, 0xffff));
    m_ctlProgress.SetPos(0);
    m_ctlProgress.SetStep(1);
}

void CBrowserDlg::StepProgress() {
    m_ctlProgress.StepIt();
}

void CBrowserDlg::HideProgress() {
    m_ctlProgress.ShowWindow(false);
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
    SetWindowCursor(WindowCursor::Busy);
    ShowButtons(false);
}

void CBrowserDlg::LeaveBusy() {
    ShowButtons(true);
    SetWindowCursor(WindowCursor::Arrow);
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
        m_cursorBeforeBlock = m_cursor;
        SetWindowCursor(WindowCursor::Busy);
    } else {
        SetWindowCursor(m_cursorBeforeBlock);
    }
}

void CBrowserDlg::SetWindowCursor(WindowCursor cursor) {
    m_cursor = cursor;
    ::SetCursor(cursor);
}

void CBrowserDlg::ShowButtons(bool bShow) {
    // Start/Stop stays, so a running command can always be stopped.
    CButton* buttons[] = {&m_btnAdd,  &m_btnDel,     &m_btnLoad,     &m_btnSave,
                          &m_btnQuit, &m_btnRefresh, &m_btnConfigure};
    for (CButton* button : buttons)
        button->ShowWindow(bShow);
}
