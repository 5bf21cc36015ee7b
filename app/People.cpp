#include "app/People.h"

#include "app/Context.h"
#include "app/Settings.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ReadableFile.h"
#include "servers/PlayerCount.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

CFavourites g_Favourites;
CJoinHistory g_JoinHistory;
CFriendList g_Friends;

namespace {
// Ten thousand server texts, or fifty joins, fit well within this.
constexpr long long kMaxPeopleFileBytes = 1024 * 1024;

// The file's text; "" for a missing file. False when it is there but cannot
// be read.
bool ReadWhole(const std::string& path, std::string& text, std::string& reason) {
    text.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return true;
    std::FILE* file = OpenRegularFile(path.c_str(), kMaxPeopleFileBytes, reason);
    if (!file)
        return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return true;
}

// A people file that was there but could not be read, and why.
struct HeldFile {
    bool bHeld = false;
    std::string reason;
};
HeldFile g_heldFavourites;
HeldFile g_heldHistory;

bool ReadInto(const std::string& path, HeldFile& held, std::string& text, std::string& said) {
    std::string reason;
    if (ReadWhole(path, text, reason)) {
        held = HeldFile{};
        return true;
    }
    held.bHeld = true;
    held.reason = reason;
    if (!said.empty())
        said += " ";
    said += path + " could not be read (" + reason +
            "): it is kept as it is, and nothing is written to it unless you agree.";
    return false;
}

// Whether a held file may be written over: the user is asked. Cancel keeps it.
bool MayReplace(const std::string& path, HeldFile& held, const char* what) {
    if (!held.bHeld)
        return true;
    char text[1024];
    FormatText(text, sizeof text,
               "%s could not be read when Varn loaded it (%s). Replace it with the %s Varn "
               "holds now? What the file holds would be lost; Cancel keeps it as it is, and "
               "the change is not saved.",
               path.c_str(), held.reason.c_str(), what);
    if (::MessageBox(text, nullptr, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    held = HeldFile{};
    return true;
}

bool WriteWhole(const std::string& path, const std::string& text, int* pnError) {
    CAtomicFile file;
    bool bOk = file.Open(path.c_str());
    if (bOk) {
        file.Write(text);
        bOk = file.Commit();
    }
    if (pnError)
        *pnError = bOk ? 0 : file.Error();
    return bOk;
}
} // namespace

std::string FavouritesPath() {
    return std::string(g_Settings.WorkDir) + "Varn.fav";
}

std::string JoinHistoryPath() {
    return std::string(g_Settings.WorkDir) + "Varn.hst";
}

void ApplyPeopleSettings(CVarnContext& ctx) {
    g_Friends.SetText(g_Settings.Friends);
    SetBotsCounted(g_Settings.CountBots != 0);
    MarkAllRecords(ctx.servers);
}

bool LoadPeople(CVarnContext& ctx, std::string* pReason) {
    std::string said;
    std::string text;
    bool bOk = true;
    if (ReadInto(FavouritesPath(), g_heldFavourites, text, said))
        g_Favourites.Parse(text);
    else
        bOk = false;
    if (ReadInto(JoinHistoryPath(), g_heldHistory, text, said))
        g_JoinHistory.Parse(text);
    else
        bOk = false;
    if (pReason)
        *pReason = said;
    ApplyPeopleSettings(ctx);
    return bOk;
}

bool SaveFavourites(int* pnError) {
    if (pnError)
        *pnError = 0;
    return MayReplace(FavouritesPath(), g_heldFavourites, "favourites") &&
           WriteWhole(FavouritesPath(), g_Favourites.Text(), pnError);
}

bool SaveJoinHistory(int* pnError) {
    if (pnError)
        *pnError = 0;
    return MayReplace(JoinHistoryPath(), g_heldHistory, "recent servers") &&
           WriteWhole(JoinHistoryPath(), g_JoinHistory.Text(), pnError);
}

void MarkRecord(CServerInfo& info) {
    info.m_bFavourite = g_Favourites.Contains(info.m_addr);
    info.m_bFriend = g_Friends.FriendOn(info) != nullptr;
    const std::vector<JoinEntry>& joins = g_JoinHistory.Joins();
    info.m_bLastJoined = !joins.empty() && joins.back().address == info.m_addr;
}

void MarkAllRecords(CServerList& servers) {
    for (CServerList::POSITION pos = servers.GetHeadPosition(); pos;)
        MarkRecord(*servers.GetNext(pos));
}
