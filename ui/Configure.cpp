// The Configure command: edit the settings on the sheet, keep them on OK.
#include "app/Globals.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Profile.h"
#include "platform/qt/MessageBox.h"
#include "ui/BrowserDlg.h"
#include "ui/VarnProp.h"

#include <cstring>

void CBrowserDlg::OnConfigure() {
    CVarnProp sheet(nullptr);
    g_bAbort = 0;
    g_Settings.ToSheet(sheet);
    if (sheet.DoModal() != IDOK)
        return;
    g_Settings.FromSheet(sheet);
    // The new values hold for this run even when the file cannot keep them.
    int nError = 0;
    if (!g_Settings.Save(&nError)) {
        char text[1024];
        FormatText(text, sizeof text, "The settings could not be saved to %s: %s.",
                   AppProfile().Path().c_str(), std::strerror(nError));
        ::MessageBox(text, nullptr, MB_OK | MB_ICONWARNING);
    }
    RefilterList();
}
