// The main window's way to a server's details.
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "servers/ServerInfo.h"
#include "ui/BrowserDlg.h"
#include "ui/ServerDetailsDlg.h"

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
    m_pDetails->show();
}

void CBrowserDlg::FollowCaretInDetails() {
    // A pane shown at the last start comes back with the first chosen line.
    if (!m_bDetailsWanted)
        return;
    if (CServerInfo* info = ChosenCaretRecord()) {
        m_pDetails->SetRequestWait(g_Settings.QueryResp);
        m_pDetails->ShowServer(*info);
        m_pDetails->show();
    }
}
