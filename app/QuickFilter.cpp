/*
 * Decides whether a line matches the text typed as a quick filter. Record fields are compared
 * character by character through Fold, while player names go through FoldedName on both sides.
 */
#include "app/QuickFilter.h"

#include "servers/PlayerNames.h"
#include "servers/QuakeName.h"
#include "servers/QuakeText.h"
#include "servers/ServerInfo.h"

#include <algorithm>
#include <string>

#include <cctype>
#include <cstring>

namespace {
// The plain form of Quake's characters, without regard to case.
int Fold(char c) {
    // Folded to the plain form first, then to lower case; the casts keep bytes above 127 from
    // reaching tolower as negative values.
    return std::tolower(static_cast<unsigned char>(PlainQuakeChar(static_cast<unsigned char>(c))));
}

bool Contains(const char* text, const char* needle) {
    const std::size_t n = std::strlen(needle);
    for (; *text; ++text) {
        std::size_t i = 0;
        // The test of text[i] stops at the end of the text. For "dm3" and "M3", the start at d
        // fails and the start at m matches both characters.
        while (i < n && text[i] && Fold(text[i]) == Fold(needle[i]))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
} // namespace

const ServerPlayer* QuickFilterPlayer(const CServerInfo* p, const char* pszNeedle) {
    // A needle longer than a kept name is in none.
    if (!p || !pszNeedle || !*pszNeedle || std::strlen(pszNeedle) > kNameBytes)
        return nullptr;
    const std::string needle = FoldedName(pszNeedle);
    // Players past kMaxKeptPlayers are not searched.
    const std::size_t n = std::min(p->m_players.size(), kMaxKeptPlayers);
    for (std::size_t i = 0; i < n; ++i) {
        if (FoldedName(p->m_players[i].name).find(needle) != std::string::npos)
            return &p->m_players[i];
    }
    return nullptr;
}

bool MatchesQuickFilter(const CServerInfo* p, const char* pszLine, const char* pszNeedle) {
    if (!pszNeedle || !*pszNeedle)
        return true;
    if (!p)
        return pszLine && Contains(pszLine, pszNeedle);
    // The temporary strings live until the whole expression ends, so their c_str() pointers hold
    // during each call.
    return Contains(PlainName(p->m_strHostName, true).c_str(), pszNeedle) ||
           Contains(p->m_strMapName.c_str(), pszNeedle) ||
           Contains(p->m_strModName.c_str(), pszNeedle) ||
           Contains(ServerText(p->m_addr).c_str(), pszNeedle) ||
           QuickFilterPlayer(p, pszNeedle) != nullptr;
}
