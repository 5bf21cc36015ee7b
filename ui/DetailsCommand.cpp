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
    if (!m_pDetails)
        m_pDetails = new CServerDetailsDlg(this);
    m_pDetails->SetRequestWait(g_Settings.QueryResp);
    m_pDetails->ShowServer(*info);
    m_pDetails->show();
    m_pDetails->raise();
}

void CBrowserDlg::FollowCaretInDetails() {
    if (!m_pDetails || !m_pDetails->isVisible())
        return;
    if (CServerInfo* info = ChosenCaretRecord())
        m_pDetails->ShowServer(*info);
}
