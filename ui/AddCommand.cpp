// The Add command: one server typed by its address.
#include "platform/BoundedText.h"
#include "ui/AddressDlg.h"
#include "ui/BrowserDlg.h"

#include <cstring>
#include <string>

void CBrowserDlg::OnAdd() {
    CAddressDlg dlg(nullptr);
    char szAddress[20];
    std::memset(szAddress, 0, sizeof szAddress);
    if (dlg.DoModal() != IDOK)
        return;
    // The fields hold at most three characters each, so the text fits.
    const std::string joined = dlg.m_strAddress1 + "." + dlg.m_strAddress2 + "." +
                               dlg.m_strAddress3 + "." + dlg.m_strAddress4;
    CopyText(szAddress, joined.c_str());
    AddByAddress(szAddress);
}
