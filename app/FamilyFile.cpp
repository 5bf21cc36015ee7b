/*
 * Writes and reads a text file that pairs server addresses with a word for their query family.
 * SaveFamilies walks the list and commits through CAtomicFile; LoadFamilies parses the lines back,
 * finds each record by its address and fills in the family. Both use kWords, so changing a word
 * there stops files already written from matching.
 */
#include "app/FamilyFile.h"

#include "app/ListFileRead.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/BoundedText.h"
#include "platform/os/ReadableFile.h"
#include "servers/ServerAddress.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {
struct FamilyWord {
    ProtocolFamily family;
    const char* word;
};
constexpr FamilyWord kWords[] = {
    {ProtocolFamily::NetQuake, "netquake"},
    {ProtocolFamily::DarkPlacesText, "darkplaces"},
    {ProtocolFamily::QuakeWorld, "quakeworld"},
};

// A line longer than this is no line of the file's: an address, a blank
// and the longest word.
constexpr std::size_t kMaxLine = kServerTextSize + 16;
// At most one line a server the list may hold.
constexpr long long kMaxFileBytes = static_cast<long long>(kMaxListServers) * (kMaxLine + 1);
} // namespace

std::string FamilyFilePath(const char* listPath) {
    std::string path(listPath);
    // A dot counts only after the last slash: "/a.b/list" becomes "/a.b/list.families", and
    // "/a/Varn.dat" becomes "/a/Varn.families".
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path + ".families";
}

bool SaveFamilies(const CServerList& list, const char* path, std::string& reason) {
    CAtomicFile file;
    if (!file.Open(path)) {
        reason = std::strerror(file.Error());
        return false;
    }
    char line[kMaxLine + 2];
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;) {
        const CServerInfo* info = list.GetNext(pos);
        for (const FamilyWord& w : kWords)
            if (info->m_family == w.family) {
                FormatText(line, sizeof line, "%s %s\n", ServerText(info->m_addr).c_str(), w.word);
                file.Write(line);
            }
    }
    if (!file.Commit()) {
        reason = std::strerror(file.Error());
        return false;
    }
    return true;
}

int LoadFamilies(CServerList& list, const char* path) {
    std::string reason;
    std::FILE* file = OpenRegularFile(path, kMaxFileBytes, reason);
    if (!file)
        return 0;
    int nGiven = 0;
    char line[kMaxLine + 2];
    bool bLongLine = false;
    while (std::fgets(line, sizeof line, file)) {
        const std::size_t length = std::strlen(line);
        // fgets also stops when the buffer is full, so a missing newline means an overlong line or
        // an unfinished last one.
        const bool bWhole = length > 0 && line[length - 1] == '\n';
        // The rest of a line too long to be one of ours is passed over too.
        const bool bSkip = bLongLine || !bWhole;
        // The final piece of an overlong line does end in a newline; only the flag left by the
        // piece before keeps it from being parsed as a line of its own.
        bLongLine = !bWhole;
        if (bSkip)
            continue;
        line[length - 1] = '\0';
        const char* blank = std::strchr(line, ' ');
        if (!blank)
            continue;
        ServerAddress address;
        if (!ParseServerText(line, static_cast<std::size_t>(blank - line), address))
            continue;
        CServerInfo* info = list.FindServer(address);
        // A family already in the record wins over the file. A second line for the same address
        // therefore changes nothing and is not counted.
        if (!info || info->m_family != ProtocolFamily::Unknown)
            continue;
        for (const FamilyWord& w : kWords)
            if (std::strcmp(blank + 1, w.word) == 0) {
                info->m_family = w.family;
                ++nGiven;
            }
    }
    std::fclose(file);
    return nGiven;
}
