// The Configure command: edit the settings on the sheet, keep them on OK.
#include "app/Globals.h"
#include "app/Settings.h"
#include "ui/BrowserDlg.h"
#include "ui/VarnProp.h"

void CBrowserDlg::OnConfigure() {
    CVarnProp sheet(nullptr);
    g_bAbort = 0;
    g_Settings.ToSheet(sheet);
    if (sheet.DoModal() != IDOK)
        return;
    g_Settings.FromSheet(sheet);
    g_Settings.Save();
    RefilterList();
}
