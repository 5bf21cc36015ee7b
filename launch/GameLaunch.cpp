// The double-click on a server line: write the connect script, start Quake.
#include "app/Settings.h"
#include "launch/ConnectScript.h"
#include "platform/BoundedText.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <cstring>

void CBrowserDlg::OnDblclkServerList() {
    // Without a line there is no server to connect to: nothing is written
    // and nothing started.
    if (m_ctlServerList.GetCount() == 0)
        return;
    WriteConnectScript(g_ServerList, m_ctlServerList);

    const char* const kExec = " +exec Varn.cfg";
    char szCommandLine[256];
    if (std::strlen(g_Settings.WorkDir) + std::strlen(g_Settings.CmdLine) + std::strlen(kExec) >=
        sizeof szCommandLine) {
        ::MessageBox("The command line of Quake is longer than 255 characters.", nullptr,
                     MB_ICONERROR);
        return;
    }
    FormatText(szCommandLine, sizeof szCommandLine, "%s%s%s", g_Settings.WorkDir,
               g_Settings.CmdLine, kExec);

    long nProcess = 0;
    const int nError = StartProcess(szCommandLine, g_Settings.WorkDir, &nProcess);
    if (nError != 0) {
        char szCaption[32];
        FormatText(szCaption, sizeof szCaption, "Error %ld", static_cast<long>(nError));
        ::MessageBox("Failed to start Quake!", szCaption, MB_OK);
        return;
    }
    if (g_Settings.TermVarn) {
        // The close route stops a running command and saves as AutoSave asks.
        close();
        return;
    }
    WaitForProcess(nProcess);
}
