/*
 * Loads and saves the favourites and the join history, two text files under WorkDir, and marks the
 * store's records from them and from the friends setting. Loading notes in the context which file
 * was there but unreadable, and saving looks at that note before it writes, so such a file is
 * replaced only with the user's consent. The marks are copies kept on the records, so they have to
 * be set again when the favourites, joins or friends change.
 */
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

namespace {
// Ten thousand server texts, or fifty joins, fit well within this.
constexpr long long kMaxPeopleFileBytes = 1024 * 1024;

// The file's text; "" for a missing file. False when it is there but cannot
// be read.
bool ReadWhole(const std::string& path, std::string& text, std::string& reason) {
    text.clear();
    struct stat st {};
    // lstat looks at a link itself, so a dangling symbolic link is not taken for a missing file
    // and goes on to OpenRegularFile.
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

// The caller parses text only on true. said gathers a sentence for each unreadable file, parted by
// a space, so that one message can tell of both.
bool ReadInto(const std::string& path, HeldPeopleFile& held, std::string& text, std::string& said) {
    std::string reason;
    if (ReadWhole(path, text, reason)) {
        // A file that reads well, or is missing, lifts the hold an earlier load may have left.
        held = HeldPeopleFile{};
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
bool MayReplace(const std::string& path, HeldPeopleFile& held, const char* what) {
    if (!held.bHeld)
        return true;
    const std::string text =
        FormatString("%s could not be read when Varn loaded it (%s). Replace it with the %s Varn "
                     "holds now? What the file holds would be lost; Cancel keeps it as it is, "
                     "and the change is not saved.",
                     path.c_str(), held.reason.c_str(), what);
    if (::MessageBox(text.c_str(), nullptr, BoxButtons::OkCancel, BoxIcon::Warning) != Answer::Ok)
        return false;
    // Consent lifts the hold, so later saves do not ask again unless another load finds the file
    // unreadable.
    held = HeldPeopleFile{};
    return true;
}

// The new text takes the file's place only at Commit; a failed Open skips the writing and reports
// its own error.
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

std::string FavouritesPath(const Settings& settings) {
    return std::string(settings.WorkDir) + "Varn.fav";
}

std::string JoinHistoryPath(const Settings& settings) {
    return std::string(settings.WorkDir) + "Varn.hst";
}

void ApplyPeopleSettings(CVarnContext& ctx) {
    // The friends are set first, since marking the records asks ctx.friends.
    ctx.friends.SetText(ctx.settings.Friends);
    MarkAllRecords(ctx);
}

bool LoadPeople(CVarnContext& ctx, std::string* pReason) {
    std::string said;
    std::string text;
    bool bOk = true;
    // A failed read leaves the favourites in memory as they were, and the history is still tried.
    if (ReadInto(FavouritesPath(ctx.settings), ctx.heldFavourites, text, said))
        ctx.favourites.Parse(text);
    else
        bOk = false;
    if (ReadInto(JoinHistoryPath(ctx.settings), ctx.heldHistory, text, said))
        ctx.joinHistory.Parse(text);
    else
        bOk = false;
    if (pReason)
        *pReason = said;
    // Marking comes after both files are parsed, and also after a failed read, because the friends
    // may have changed.
    ApplyPeopleSettings(ctx);
    return bOk;
}

bool SaveFavourites(CVarnContext& ctx, int* pnError) {
    // Cleared first because a declined replacement returns false without reaching WriteWhole,
    // which leaves the error at 0.
    if (pnError)
        *pnError = 0;
    // The question comes before the write, and a Cancel stops there with the file untouched.
    return MayReplace(FavouritesPath(ctx.settings), ctx.heldFavourites, "favourites") &&
           WriteWhole(FavouritesPath(ctx.settings), ctx.favourites.Text(), pnError);
}

bool SaveJoinHistory(CVarnContext& ctx, int* pnError) {
    if (pnError)
        *pnError = 0;
    return MayReplace(JoinHistoryPath(ctx.settings), ctx.heldHistory, "recent servers") &&
           WriteWhole(JoinHistoryPath(ctx.settings), ctx.joinHistory.Text(), pnError);
}

void MarkRecord(const CVarnContext& ctx, CServerInfo& info) {
    info.m_bFavourite = ctx.favourites.Contains(info.m_addr);
    info.m_bFriend = ctx.friends.FriendOn(info) != nullptr;
    const std::vector<JoinEntry>& joins = ctx.joinHistory.Joins();
    // Only the last entry of the history counts. The empty check must stay in front, as back() on
    // an empty vector is undefined.
    info.m_bLastJoined = !joins.empty() && joins.back().address == info.m_addr;
}

void MarkAllRecords(CVarnContext& ctx) {
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;)
        MarkRecord(ctx, *ctx.servers.GetNext(pos));
}
