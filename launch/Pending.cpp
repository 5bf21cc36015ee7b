// Commands not built yet.
#include "ui/BrowserDlg.h"

void CBrowserDlg::OnLoad() {}
void CBrowserDlg::OnSave() {}
void CBrowserDlg::OnDblclkServerList() {}
