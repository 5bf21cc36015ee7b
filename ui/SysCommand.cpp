// Window commands of the main window: the About entry of its menu.
#include "ui/AboutDlg.h"
#include "ui/BrowserDlg.h"
#include "ui/Resource.h"

void CBrowserDlg::OnSysCommand(unsigned nID) {
    // The lowest four bits belong to the window system, not to the command.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    }
    // Other window commands are the window manager's on this platform.
}
