// Save and Load of the server list file, Varn.dat in the Quake directory.
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "launch/ListFileReader.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/MessageBox.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <cstdio>
#include <cstring>

namespace {
// The shortest dotted quad, 0.0.0.0, has seven characters.
constexpr std::size_t kMinAddressLength = 7;

void ListFilePath(char (&path)[512]) {
    FormatText(path, sizeof path, "%sVarn.dat", g_Settings.WorkDir);
}

void ReportFile(const char* format, const char* path) {
    FormatText(g_szText, sizeof g_szText, format, path);
    ::MessageBox(g_szText, nullptr, MB_ICONERROR);
}
} // namespace

void CBrowserDlg::OnSave() {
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
    FormatText(g_szText, sizeof g_szText, "%d records saved.", nCount);
    SetStatus(g_szText);
}

void CBrowserDlg::OnLoad() {
    const int nHeld = g_ServerList.GetCount();
    const bool bWasOpen = isVisible();
    g_bAbort = 0;
    bool bGoOn = true;
    if (nHeld > 0)
        bGoOn = ::MessageBox("The current server list will be discarded if you continue.",
                             kVersionText, MB_ICONWARNING | MB_OKCANCEL) == IDOK;
    std::FILE* file = nullptr;
    if (bGoOn) {
        char path[512];
        ListFilePath(path);
        file = std::fopen(path, "r");
        if (!file)
            ReportFile("%s could not be opened", path);
    }
    if (file) {
        if (nHeld > 0) {
            while (g_ServerList.GetCount() > 0) {
                CServerList::POSITION pos = g_ServerList.GetHeadPosition();
                g_ServerList.RemoveServer(g_ServerList.GetNext(pos)->m_szAddress);
            }
            m_ctlServerList.ResetContent();
        }
        int nRead = 0;
        // Tokens longer than the address field are no addresses; they are
        // skipped rather than cut into another server's address.
        ReadListTokens(file, g_szText, sizeof g_szText, [&nRead](const char* token) {
            const std::size_t n = std::strlen(token);
            if (n < kMinAddressLength || n >= sizeof(CServerInfo::m_szAddress))
                return;
            g_ServerList.AddServer(token);
            ++nRead;
        });
        std::fclose(file);

        ShowButtons(SW_HIDE);
        g_hCursor = g_hBusyCursor;
        ::SetCursor(g_hCursor);
        m_btnStart.SetWindowText("&Stop");
        ProbeAll(g_Settings.PingLoad);
        ShowButtons(SW_SHOW);
        g_hCursor = g_hArrowCursor;
        ::SetCursor(g_hCursor);

        FormatText(g_szText, sizeof g_szText, "%d records read, %d passed filter checks.", nRead,
                   m_ctlServerList.GetCount());
        SetStatus(g_szText);
        m_btnStart.SetWindowText("&Start");
        if (g_bAbort)
            m_btnStart.EnableWindow(true);
        if (nRead > 0)
            m_btnSave.EnableWindow(true);
    }
    if (g_bStartAfterLoad) {
        g_bStartAfterLoad = 0;
        // A window closed during the Load has saved and ended; an update run
        // now would go on unseen and its servers would never be saved.
        if (!(bWasOpen && !isVisible()))
            OnStart();
    }
}
