/*
 * Decides whether a server record is shown, by putting it through a chain of tests that each
 * reject with 0; a record that none rejects gets 1. The order of the tests does not affect the
 * answer, and the settings, the favourites and the record are only read.
 */
#include "app/LineFilter.h"

#include "app/Context.h"
#include "app/Countries.h"
#include "app/CountryFilter.h"
#include "app/People.h"
#include "app/Settings.h"
#include "servers/MatchState.h"
#include "servers/PlayerCount.h"
#include "servers/ServerInfo.h"

#include <cstring>
#include <strings.h>

int PassesFilter(const CVarnContext& ctx, const CServerInfo* p) {
    const Settings& s = ctx.settings;
    if ((s.AddrFamily == kIpv4Only && !p->m_addr.IsIpv4()) ||
        (s.AddrFamily == kIpv6Only && p->m_addr.IsIpv4()))
        return 0;
    if (s.ServDown && p->m_bNoResponse)
        return 0;
    // A record with 0 of 0 players counts as full, since 0 < 0 is false.
    if (s.ServFull && !(p->m_nPlayers < p->m_nMaxPlayers))
        return 0;
    // The limit itself is shut out: with PingTime 100, a ping of 99 passes and 100 does not.
    if (s.ServPing && !(p->m_nPing < s.PingTime))
        return 0;
    if (s.ServTime && !(p->m_nTimeouts < s.TimeOuts))
        return 0;
    if (s.ServEmpty && CountedPlayers(*p, s.CountBots != 0) <= 0)
        return 0;
    // Proxies and relays are ways to games, not games; listed on request.
    if (!s.ShowRelays && p->m_kind != ServerKind::Game)
        return 0;
    // A prefix match that heeds case: "dm" lets "dm4" through, but not "DM4".
    if (s.MapStart && std::strncmp(p->m_strMapName.c_str(), s.MapName, std::strlen(s.MapName)) != 0)
        return 0;
    if (s.FavOnly && !ctx.favourites.Contains(p->m_addr))
        return 0;
    if (s.MatchOn && !MatchInProgress(*p))
        return 0;
    if (s.ModeOnly && strcasecmp(MatchModeOf(*p).c_str(), s.ModeName) != 0)
        return 0;
    if (!CountryPasses(s.Countries, s.Continent, p->m_szCountry, ContinentOf))
        return 0;
    return 1;
}
