/*
 * Walks the server list once and gathers the folded names of friends found playing in a set, whose
 * size is the answer. With no friends set it returns 0 without touching the list.
 */
#include "app/FriendsPlaying.h"

#include "servers/FriendList.h"
#include "servers/PlayerNames.h"
#include "servers/ServerList.h"

#include <algorithm>
#include <string>
#include <unordered_set>

int FriendsPlaying(const CServerList& list, const CFriendList& friends) {
    if (friends.IsEmpty())
        return 0;
    // Keyed by folded name, so a friend found on two servers, or in two spellings that fold alike,
    // counts once.
    std::unordered_set<std::string> playing;
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;) {
        const CServerInfo* info = list.GetNext(pos);
        if (info->m_bNoResponse)
            continue;
        const std::size_t n = std::min(info->m_players.size(), kMaxKeptPlayers);
        for (std::size_t i = 0; i < n; ++i) {
            const ServerPlayer& player = info->m_players[i];
            if (!player.bBot && friends.Matches(player.name))
                playing.insert(FoldedName(player.name));
        }
    }
    return static_cast<int>(playing.size());
}
