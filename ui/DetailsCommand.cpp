// The main window's way to a server's details.
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "servers/ServerInfo.h"
#include "ui/BrowserDlg.h"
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

CServerInfo* CBrowserDlg::ChosenCaretRecord() const {
    const int nCaret = m_ctlServerList.GetCaretIndex();
    if (nCaret < 0 || !m_ctlServerList.GetSel(nCaret) || !m_ctlServerList.IsLineShown(nCaret))
        return nullptr;
    return ::RecordOfLine(m_ctx.servers, *this, nCaret);
}

void CBrowserDlg::OnDetails() {
    CServerInfo* info = ChosenCaretRecord();
    if (!info)
        return;
    m_bDetailsWanted = true;
    m_pDetails->SetRequestWait(m_ctx.settings.QueryResp);
    m_pDetails->ShowServer(*info);
    ShowDetailsPane();
}

void CBrowserDlg::ShowDetailsPane() {
    if (m_pDetails->isVisible())
        return;
    m_pDetails->show();
    // Its last height, or room for a dozen players and the rules beside
    // them. The list keeps ten rows: the window grows by what it would lose
    // below them, as far as the screen's edge, and where the screen has no
    // room the pane gives way down to a few lines of its own.
    const int line = m_pDetails->fontMetrics().height();
    const int wanted = m_nPaneHeight > 0 ? m_nPaneHeight : line * 18;
    const int paneMin = line * 6;
    const QTableView* table = ServerTable();
    const int listMin = table->horizontalHeader()->sizeHint().height() +
                        kListRowsWithPane * table->verticalHeader()->defaultSectionSize() +
                        2 * table->frameWidth() + m_pSplitter->handleWidth();
    QList<int> sizes = m_pSplitter->sizes();
    if (sizes.size() != 2)
        return;
    const int lacking = listMin - (sizes[0] + sizes[1] - wanted);
    if (lacking > 0 && !isMaximized()) {
        const QScreen* screen = this->screen();
        const QRect avail = screen ? screen->availableGeometry() : QRect();
        QRect frame = frameGeometry();
        const int room = screen ? std::max(avail.height() - frame.height(), 0) : lacking;
        resize(width(), height() + std::min(lacking, room));
        // Grown past the bottom edge: up, as far as the top edge allows.
        frame = frameGeometry();
        if (screen && frame.bottom() > avail.bottom())
            move(x(), std::max(avail.top(), y() - (frame.bottom() - avail.bottom())));
        sizes = m_pSplitter->sizes();
    }
    const int total = sizes[0] + sizes[1];
    const int list = std::max(total - wanted, std::min(listMin, total - paneMin));
    m_pSplitter->setSizes({list, std::max(total - list, 0)});
    m_nPaneHeight = m_pSplitter->sizes().value(1);
}

void CBrowserDlg::FollowCaretInDetails() {
    // A pane shown at the last start comes back with the first chosen line.
    if (!m_bDetailsWanted)
        return;
    if (CServerInfo* info = ChosenCaretRecord()) {
        m_pDetails->SetRequestWait(m_ctx.settings.QueryResp);
        m_pDetails->ShowServer(*info);
        ShowDetailsPane();
    }
}
