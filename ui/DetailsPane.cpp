#include "ui/DetailsPane.h"

#include "app/Settings.h"
#include "servers/ServerInfo.h"
#include "ui/ServerDetailsDlg.h"

#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

namespace {
// The servers the list keeps in sight below an open pane.
constexpr int kListRowsWithPane = 10;
} // namespace

CDetailsPane::CDetailsPane(const Settings& settings, QWidget& window, QSplitter& splitter,
                           QTableView& table, CServerDetailsDlg& details)
    : m_settings(settings), m_window(window), m_splitter(splitter), m_table(table),
      m_details(details) {}

void CDetailsPane::Ask(const CServerInfo& info) {
    m_bWanted = true;
    m_details.SetRequestWait(m_settings.QueryResp);
    m_details.ShowServer(info);
    ShowPane();
}

void CDetailsPane::Follow(const CServerInfo* info) {
    // A pane shown at the last start comes back with the first chosen line.
    if (m_bWanted && info)
        Ask(*info);
}

void CDetailsPane::SetKept(int nHeight, bool bShown) {
    m_nHeight = nHeight;
    m_bWanted = bShown;
}

void CDetailsPane::RestoreShown() {
    if (m_bWanted && !m_details.isVisible())
        ShowPane();
}

int CDetailsPane::KeptHeight() {
    if (m_details.isVisible())
        m_nHeight = m_splitter.sizes().value(1);
    return m_nHeight;
}

bool CDetailsPane::IsShown() const {
    return m_details.isVisible();
}

void CDetailsPane::ShowPane() {
    if (m_details.isVisible())
        return;
    m_details.show();
    // Its last height, or room for a dozen players and the rules beside
    // them. The list keeps ten rows: the window grows by what it would lose
    // below them, as far as the screen's edge, and where the screen has no
    // room the pane gives way down to a few lines of its own.
    const int line = m_details.fontMetrics().height();
    const int wanted = m_nHeight > 0 ? m_nHeight : line * 18;
    const int paneMin = line * 6;
    const int listMin = m_table.horizontalHeader()->sizeHint().height() +
                        kListRowsWithPane * m_table.verticalHeader()->defaultSectionSize() +
                        2 * m_table.frameWidth() + m_splitter.handleWidth();
    QList<int> sizes = m_splitter.sizes();
    if (sizes.size() != 2)
        return;
    const int lacking = listMin - (sizes[0] + sizes[1] - wanted);
    if (lacking > 0 && !m_window.isMaximized()) {
        const QScreen* screen = m_window.screen();
        const QRect avail = screen ? screen->availableGeometry() : QRect();
        QRect frame = m_window.frameGeometry();
        const int room = screen ? std::max(avail.height() - frame.height(), 0) : lacking;
        m_window.resize(m_window.width(), m_window.height() + std::min(lacking, room));
        // Grown past the bottom edge: up, as far as the top edge allows.
        frame = m_window.frameGeometry();
        if (screen && frame.bottom() > avail.bottom())
            m_window.move(m_window.x(),
                          std::max(avail.top(), m_window.y() - (frame.bottom() - avail.bottom())));
        sizes = m_splitter.sizes();
    }
    const int total = sizes[0] + sizes[1];
    const int list = std::max(total - wanted, std::min(listMin, total - paneMin));
    m_splitter.setSizes({list, std::max(total - list, 0)});
    m_nHeight = m_splitter.sizes().value(1);
}
