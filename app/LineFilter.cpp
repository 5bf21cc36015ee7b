#include "app/LineFilter.h"

#include "app/Settings.h"
#include "servers/ServerInfo.h"

#include <cstring>

int PassesFilter(const CServerInfo* p) {
    const Settings& s = g_Settings;
    if (s.ServDown && p->m_bNoResponse)
        return 0;
    if (s.ServFull && !(p->m_nPlayers < p->m_nMaxPlayers))
        return 0;
    if (s.ServPing && !(p->m_nPing < s.PingTime))
        return 0;
    if (s.ServTime && !(p->m_nTimeouts < s.TimeOuts))
        return 0;
    if (s.ServEmpty && p->m_nPlayers <= 0)
        return 0;
    if (s.MapStart && std::strncmp(p->m_strMapName.c_str(), s.MapName, std::strlen(s.MapName)) != 0)
        return 0;
    return 1;
}
