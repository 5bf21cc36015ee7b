// The Add command: one server typed by its address.
#include "ui/AddressDlg.h"
#include "ui/BrowserDlg.h"

#include <cstring>

void CBrowserDlg::OnAdd() {
    CAddressDlg dlg(nullptr);
    char szAddress[20];
    std::memset(szAddress, 0, sizeof szAddress);
    if (dlg.DoModal() != IDOK)
        return;
    dlg.GetAddress(szAddress, sizeof szAddress);
    AddByAddress(szAddress);
}
