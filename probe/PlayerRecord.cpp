/*
 * Converts players between a reply's fixed-size char arrays and the record's strings, field by
 * field. Both directions stop at kMaxKeptPlayers and keep the order, so the first players survive
 * a cut.
 */
#include "probe/PlayerRecord.h"

#include "platform/os/BoundedText.h"
#include "servers/PlayerNames.h"

#include <algorithm>
#include <cstring>

void KeepPlayers(const std::vector<PlayerDetails>& players, CServerInfo& info) {
    // Built to its size: growing by appends leaves up to twice the room,
    // and a record keeps its players until its next answer.
    const std::size_t n = std::min(players.size(), kMaxKeptPlayers);
    std::vector<ServerPlayer> kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PlayerDetails& p = players[i];
        ServerPlayer player;
        // strnlen stops at the array's end or at kNameBytes, whichever is smaller, so a name that
        // fills its array without a NUL is still not read past.
        player.name.assign(p.szName, strnlen(p.szName, std::min(sizeof p.szName, kNameBytes)));
        player.team.assign(p.szTeam, strnlen(p.szTeam, sizeof p.szTeam));
        player.nFrags = p.nFrags;
        player.nSeconds = p.nConnectSeconds;
        player.nPing = p.nPing;
        player.nShirt = p.nShirt;
        player.nPants = p.nPants;
        player.bSpectator = p.bSpectator;
        player.bBot = p.bBot;
        kept.push_back(std::move(player));
    }
    // Replaces the whole list at once, so an empty reply leaves the record with no players.
    info.m_players = std::move(kept);
}

std::vector<PlayerDetails> PlayersOfRecord(const CServerInfo& info) {
    std::vector<PlayerDetails> players;
    // Capped here too, so the result stays bounded even if the record's list was not filled by
    // KeepPlayers.
    const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
    for (std::size_t i = 0; i < n; ++i) {
        const ServerPlayer& player = info.m_players[i];
        PlayerDetails p;
        CopyText(p.szName, sizeof p.szName, player.name.c_str());
        CopyText(p.szTeam, sizeof p.szTeam, player.team.c_str());
        p.nFrags = player.nFrags;
        p.nConnectSeconds = player.nSeconds;
        p.nPing = player.nPing;
        p.nShirt = player.nShirt;
        p.nPants = player.nPants;
        p.bSpectator = player.bSpectator;
        p.bBot = player.bBot;
        players.push_back(p);
    }
    return players;
}
