// Save and Load of the server list file, Varn.dat in the Quake directory.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Globals.h"
#include "app/ListChanges.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/Views.h"
#include "launch/ListFileReader.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"

#include <cstdio>
#include <cstring>

namespace {
// The shortest dotted quad, 0.0.0.0, has seven characters.
constexpr std::size_t kMinAddressLength = 7;

void ListFilePath(char (&path)[512]) {
    FormatText(path, sizeof path, "%sVarn.dat", g_Settings.WorkDir);
}

void ReportFile(const char* format, const char* path) {
    char szText[640];
    FormatText(szText, sizeof szText, format, path);
    ::MessageBox(szText, nullptr, MB_ICONERROR);
}

// Reads the file into the emptied list and probes it; false when the
// question was declined or the file could not be opened.
bool LoadAndProbe() {
    IBrowserView& view = *g_pView;
    const int nHeld = g_ServerList.GetCount();
    g_bAbort = 0;
    if (nHeld > 0 && ::MessageBox("The current server list will be discarded if you continue.",
                                  kVersionText, MB_ICONWARNING | MB_OKCANCEL) != IDOK)
        return false;
    char path[512];
    ListFilePath(path);
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        ReportFile("%s could not be opened", path);
        return false;
    }
    if (nHeld > 0) {
        view.ClearLines();
        g_ServerList.RemoveAll();
    }
    int nRead = 0;
    char szToken[256];
    // Tokens longer than the address field are no addresses; they are
    // skipped rather than cut into another server's address.
    ReadListTokens(file, szToken, sizeof szToken, [&nRead](const char* token) {
        const std::size_t n = std::strlen(token);
        if (n < kMinAddressLength || n >= sizeof(CServerInfo::m_szAddress))
            return;
        g_ServerList.AddServer(token);
        ++nRead;
    });
    std::fclose(file);
    MarkListSaved();

    view.EnterBusy();
    ProbeAll(g_Settings.PingLoad);
    char szText[256];
    FormatText(szText, sizeof szText, "%d records read, %d passed filter checks.", nRead,
               view.LineCount());
    SetStatus(szText);
    view.LeaveBusy();
    if (nRead > 0)
        view.EnableCommand(CommandButton::Save, true);
    return true;
}
} // namespace

void SaveList() {
    CCommandScope scope;
    if (!scope)
        return;
    g_bAbort = 0;
    char path[512];
    ListFilePath(path);
    CAtomicFile file;
    if (!file.Open(path)) {
        ReportFile("%s could not be opened", path);
        return;
    }
    int nCount = 0;
    char line[sizeof(CServerInfo::m_szAddress) + 1];
    for (CServerList::POSITION pos = g_ServerList.GetHeadPosition(); pos;) {
        if (g_bAbort)
            break;
        const CServerInfo* info = g_ServerList.GetNext(pos);
        FormatText(line, sizeof line, "%s\n", g_ServerList.GetAddress(info));
        file.Write(line);
        ++nCount;
    }
    // The previous list stays whole unless every record reached the disk.
    if (!file.Commit()) {
        ReportFile("%s could not be written", path);
        return;
    }
    // A stopped Save wrote only part of the list.
    if (nCount == g_ServerList.GetCount())
        MarkListSaved();
    char szText[64];
    FormatText(szText, sizeof szText, "%d records saved.", nCount);
    SetStatus(szText);
}

void LoadList() {
    if (!g_pView)
        return;
    const bool bWasOpen = g_pView->IsWindowOpen();
    {
        CCommandScope scope;
        if (!scope)
            return;
        LoadAndProbe();
    }
    if (g_bStartAfterLoad) {
        g_bStartAfterLoad = 0;
        // A window closed during the Load has saved and ended; an update run
        // now would go on unseen and its servers would never be saved.
        if (g_pView && !(bWasOpen && !g_pView->IsWindowOpen()))
            StartUpdateRun();
    }
}
