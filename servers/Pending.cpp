// Commands not built yet.
#include "ui/BrowserDlg.h"

// The empty body returns at once and changes nothing.
void CBrowserDlg::OnStart() {}
void CBrowserDlg::OnRefresh() {}
void CBrowserDlg::AddByAddress(const char*) {}
void CBrowserDlg::OnDel() {}
void CBrowserDlg::RefilterList() {}
void CBrowserDlg::ProbeAll(int) {}
