// The main window's way to a server's details.
#include "app/Context.h"
#include "app/LineRecord.h"
#include "servers/ServerInfo.h"
#include "ui/BrowserDlg.h"
#include "ui/DetailsPane.h"

CServerInfo* CBrowserDlg::ChosenCaretRecord() const {
    const int nCaret = m_ctlServerList.GetCaretIndex();
    if (nCaret < 0 || !m_ctlServerList.GetSel(nCaret) || !m_ctlServerList.IsLineShown(nCaret))
        return nullptr;
    return ::RecordOfLine(m_ctx.servers, *this, nCaret);
}

void CBrowserDlg::OnDetails() {
    if (const CServerInfo* info = ChosenCaretRecord())
        m_pPane->Ask(*info);
}

void CBrowserDlg::FollowCaretInDetails() {
    m_pPane->Follow(ChosenCaretRecord());
}
