#include "app/QuickFilter.h"

#include "servers/QuakeText.h"
#include "servers/ServerInfo.h"

#include <cctype>
#include <cstring>

namespace {
// The plain form of Quake's characters, without regard to case.
int Fold(char c) {
    return std::tolower(static_cast<unsigned char>(PlainQuakeChar(static_cast<unsigned char>(c))));
}

bool Contains(const char* text, const char* needle) {
    const std::size_t n = std::strlen(needle);
    for (; *text; ++text) {
        std::size_t i = 0;
        while (i < n && text[i] && Fold(text[i]) == Fold(needle[i]))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
} // namespace

bool MatchesQuickFilter(const CServerInfo* p, const char* pszLine, const char* pszNeedle) {
    if (!pszNeedle || !*pszNeedle)
        return true;
    if (!p)
        return pszLine && Contains(pszLine, pszNeedle);
    return Contains(p->m_strHostName.c_str(), pszNeedle) ||
           Contains(p->m_strMapName.c_str(), pszNeedle) ||
           Contains(p->m_strModName.c_str(), pszNeedle) ||
           Contains(ServerText(p->m_addr).c_str(), pszNeedle);
}
