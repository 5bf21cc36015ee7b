// Save and Load of the server list file, Varn.dat in the Quake directory.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/FamilyFile.h"
#include "app/ListChanges.h"
#include "app/ListFileRead.h"
#include "app/ListTotals.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/Views.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ReadableFile.h"
#include "servers/ServerAddress.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
void ListFilePath(const Settings& settings, char (&path)[512]) {
    FormatText(path, sizeof path, "%sVarn.dat", settings.WorkDir);
}

// Names the file and says why, in words.
void ReportFile(const char* what, const char* path, const char* reason) {
    ::MessageBox(FormatString("%s could not be %s: %s", path, what, reason).c_str(), nullptr,
                 BoxButtons::Ok, BoxIcon::Error);
}

// Reads the file into the emptied list and probes it; false when the file
// could not be opened or the question was declined.
bool LoadAndProbe(CVarnContext& ctx) {
    IBrowserView& view = *ctx.pView;
    const int nHeld = ctx.servers.GetCount();
    ctx.bStop = 0;
    char path[512];
    ListFilePath(ctx.settings, path);
    // The file is checked before the list is given up for it.
    std::string reason;
    std::FILE* file = OpenRegularFile(path, kMaxListFileBytes, reason);
    if (!file) {
        ReportFile("opened", path, reason.c_str());
        return false;
    }
    // A list that the file already holds loses nothing; only unsaved work asks.
    if (nHeld > 0 && ListHasUnsavedChanges(ctx) &&
        ::MessageBox("The current server list will be discarded if you continue.", kVersionText,
                     BoxButtons::OkCancel, BoxIcon::Warning) != Answer::Ok) {
        std::fclose(file);
        return false;
    }
    if (nHeld > 0) {
        view.ClearLines();
        ctx.servers.RemoveAll();
    }
    view.EnterBusy();
    // Favourites and joins edited meanwhile, or of another Quake directory,
    // mark the servers as they are read.
    std::string unread;
    const bool bPeopleRead = LoadPeople(ctx, &unread);
    bool bCut = false;
    const int nRead = ReadServerList(ctx, file, view, view.Clock(), &bCut);
    std::fclose(file);
    // The families the last session learnt: each server is asked its own
    // query alone.
    LoadFamilies(ctx.servers, FamilyFilePath(path).c_str());
    if (bCut) {
        char szText[768];
        FormatText(szText, sizeof szText,
                   "%s names more than %d servers, the most a list may hold: only the first %d "
                   "were read.",
                   path, kMaxListServers, kMaxListServers);
        ::MessageBox(szText, nullptr, BoxButtons::Ok, BoxIcon::Warning);
    }
    MarkListSaved(ctx);

    int nProbed = 0;
    if (!ctx.bStop)
        nProbed = ProbeAll(ctx, ctx.settings.PingLoad);
    char szText[256];
    if (ctx.bStop)
        // Said as Start says it, with how far the reading and the probes got.
        FormatText(szText, sizeof szText, "Aborted! %d records read, %d probed, %d shown", nRead,
                   nProbed, view.LineCount());
    else
        FormatListTotals(szText, sizeof szText, nRead, view.LineCount(),
                         CountNonGames(ctx.servers));
    // A people file that could not be read stays in view after the count.
    ShowStatus(ctx, bPeopleRead ? szText : std::string(szText) + " " + unread);
    view.LeaveBusy();
    if (nRead > 0)
        view.EnableCommand(CommandButton::Save, true);
    return true;
}
} // namespace

void SaveList(CVarnContext& ctx) {
    CCommandScope scope(ctx.commands);
    if (!scope)
        return;
    ctx.bStop = 0;
    char path[512];
    ListFilePath(ctx.settings, path);
    CAtomicFile file;
    if (!file.Open(path)) {
        ReportFile("opened", path, std::strerror(file.Error()));
        return;
    }
    int nCount = 0;
    char line[kServerTextSize + 1];
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;) {
        if (ctx.bStop)
            break;
        const CServerInfo* info = ctx.servers.GetNext(pos);
        FormatText(line, sizeof line, "%s\n", ServerText(info->m_addr).c_str());
        file.Write(line);
        ++nCount;
    }
    // The previous list stays whole unless every record reached the disk.
    if (!file.Commit()) {
        ReportFile("written", path, std::strerror(file.Error()));
        return;
    }
    // A stopped Save wrote only part of the list.
    if (nCount == ctx.servers.GetCount())
        MarkListSaved(ctx);
    char szText[256];
    FormatText(szText, sizeof szText, "%d records saved.", nCount);
    // The families only spare datagrams: a file that cannot be written is
    // told, and the list is saved all the same.
    std::string reason;
    const std::string familyPath = FamilyFilePath(path);
    if (!SaveFamilies(ctx.servers, familyPath.c_str(), reason))
        FormatText(szText, sizeof szText, "%d records saved; %s could not be written: %s", nCount,
                   familyPath.c_str(), reason.c_str());
    ShowStatus(ctx, szText);
}

void LoadList(CVarnContext& ctx) {
    if (!ctx.pView)
        return;
    const bool bWasOpen = ctx.pView->IsWindowOpen();
    {
        CCommandScope scope(ctx.commands);
        if (!scope)
            return;
        LoadAndProbe(ctx);
    }
    if (ctx.bStartAfterLoad) {
        ctx.bStartAfterLoad = 0;
        // A window closed during the Load has saved and ended; an update run
        // now would go on unseen and its servers would never be saved.
        if (ctx.pView && !(bWasOpen && !ctx.pView->IsWindowOpen()))
            StartUpdateRun(ctx);
    }
}
