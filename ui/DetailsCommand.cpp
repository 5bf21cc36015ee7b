// The main window's way to a server's details.
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "servers/ServerInfo.h"
#include "ui/BrowserDlg.h"
#include "ui/ServerDetailsDlg.h"

#include <QScreen>
#include <QSplitter>

#include <algorithm>

CServerInfo* CBrowserDlg::ChosenCaretRecord() const {
    const int nCaret = m_ctlServerList.GetCaretIndex();
    if (nCaret < 0 || !m_ctlServerList.GetSel(nCaret) || !m_ctlServerList.IsLineShown(nCaret))
        return nullptr;
    return ::RecordOfLine(*this, nCaret);
}

void CBrowserDlg::OnDetails() {
    CServerInfo* info = ChosenCaretRecord();
    if (!info)
        return;
    m_bDetailsWanted = true;
    m_pDetails->SetRequestWait(g_Settings.QueryResp);
    m_pDetails->ShowServer(*info);
    ShowDetailsPane();
}

void CBrowserDlg::ShowDetailsPane() {
    if (m_pDetails->isVisible())
        return;
    m_pDetails->show();
    // Its last height, or room for a dozen players and the rules beside
    // them; the window grows by what the list would lose below a few lines,
    // as far as the screen allows.
    const int line = m_pDetails->fontMetrics().height();
    const int wanted = m_nPaneHeight > 0 ? m_nPaneHeight : line * 18;
    const int listMin = line * 6;
    QList<int> sizes = m_pSplitter->sizes();
    if (sizes.size() != 2)
        return;
    const int lacking = listMin - (sizes[0] + sizes[1] - wanted);
    if (lacking > 0) {
        const QScreen* screen = this->screen();
        const int room =
            screen ? screen->availableGeometry().height() - frameGeometry().height() : lacking;
        resize(width(), height() + std::clamp(lacking, 0, std::max(room, 0)));
        sizes = m_pSplitter->sizes();
    }
    const int total = sizes[0] + sizes[1];
    m_pSplitter->setSizes({std::max(total - wanted, listMin / 2), std::min(wanted, total)});
    m_nPaneHeight = m_pSplitter->sizes().value(1);
}

void CBrowserDlg::FollowCaretInDetails() {
    // A pane shown at the last start comes back with the first chosen line.
    if (!m_bDetailsWanted)
        return;
    if (CServerInfo* info = ChosenCaretRecord()) {
        m_pDetails->SetRequestWait(g_Settings.QueryResp);
        m_pDetails->ShowServer(*info);
        ShowDetailsPane();
    }
}
