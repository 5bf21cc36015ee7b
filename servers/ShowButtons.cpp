#include "ui/BrowserDlg.h"

void CBrowserDlg::ShowButtons(int nCmdShow) {
    // Start/Stop stays, so a running command can always be stopped.
    CButton* buttons[] = {&m_btnAdd,  &m_btnDel,     &m_btnLoad,     &m_btnSave,
                          &m_btnQuit, &m_btnRefresh, &m_btnConfigure};
    for (CButton* button : buttons)
        button->ShowWindow(nCmdShow);
}
