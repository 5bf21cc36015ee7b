// Commands not built yet.
#include "ui/BrowserDlg.h"

void CBrowserDlg::OnConfigure() {}
void CBrowserDlg::OnAdd() {}
void CBrowserDlg::OnSysCommand(unsigned) {}
