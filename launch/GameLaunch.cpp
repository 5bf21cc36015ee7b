// The double-click on a server line: write the connect script, start Quake.
#include "app/Settings.h"
#include "launch/ConnectScript.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Process.h"
#include "platform/qt/MessageBox.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <cstring>

namespace {
// WorkDir, CmdLine and " +exec Varn.cfg". The directory is a path, not words:
// its blanks, quotes and backslashes are escaped so that splitting the line
// into words keeps it whole. False when the line does not fit.
bool BuildCommandLine(char (&line)[256]) {
    const char* const kExec = " +exec Varn.cfg";
    std::size_t n = 0;
    for (const char* p = g_Settings.WorkDir; *p; ++p) {
        const bool bEscape = std::strchr(" \t'\"\\", *p) != nullptr;
        if (n + (bEscape ? 2 : 1) >= sizeof line)
            return false;
        if (bEscape)
            line[n++] = '\\';
        line[n++] = *p;
    }
    if (n + std::strlen(g_Settings.CmdLine) + std::strlen(kExec) >= sizeof line)
        return false;
    FormatText(line + n, sizeof line - n, "%s%s", g_Settings.CmdLine, kExec);
    return true;
}
} // namespace

void CBrowserDlg::OnDblclkServerList() {
    // Without a line there is no server to connect to: nothing is written
    // and nothing started.
    if (m_ctlServerList.GetCount() == 0)
        return;
    WriteConnectScript(g_ServerList, m_ctlServerList);

    char szCommandLine[256];
    if (!BuildCommandLine(szCommandLine)) {
        ::MessageBox("The command line of Quake is longer than 255 characters.", nullptr,
                     MB_ICONERROR);
        return;
    }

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
