// The double-click on a server line: write the connect script, start Quake.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "launch/ConnectScript.h"
#include "launch/GameCommandLine.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Process.h"

#include <vector>

bool ConnectToCaret() {
    CCommandScope scope;
    if (!scope || !g_pView)
        return false;
    IBrowserView& view = *g_pView;
    // Without a line there is no server to connect to: nothing is written
    // and nothing started.
    if (view.LineCount() == 0)
        return false;
    std::vector<const CServerInfo*> lines;
    for (int i = 0; i < view.LineCount() && i < 10; ++i)
        lines.push_back(view.RecordOfLine(i));
    const ConnectScriptOptions options{g_Settings.WorkDir, g_Settings.QScript, g_Settings.DisConA,
                                       g_Settings.DisConK};
    WriteConnectScript(options, lines, view.RecordOfLine(view.CaretLine()));

    char szCommandLine[256];
    if (!BuildGameCommandLine(g_Settings.WorkDir, g_Settings.CmdLine, szCommandLine,
                              sizeof szCommandLine)) {
        ::MessageBox("The command line of Quake is longer than 255 characters.", nullptr,
                     MB_ICONERROR);
        return false;
    }

    long nProcess = 0;
    const int nError = StartProcess(szCommandLine, g_Settings.WorkDir, &nProcess);
    if (nError != 0) {
        char szCaption[32];
        FormatText(szCaption, sizeof szCaption, "Error %ld", static_cast<long>(nError));
        ::MessageBox("Failed to start Quake!", szCaption, MB_OK);
        return false;
    }
    // The close route stops a running command and saves as AutoSave asks.
    if (g_Settings.TermVarn)
        return true;
    WaitForProcess(nProcess);
    return false;
}
