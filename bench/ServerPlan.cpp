/*
 * Builds a server list from the index and the shape alone, without randomness, so equal arguments
 * give equal lists. MakePlan takes the kind and host name from LinkedServers, the family from the
 * shape, the address from a running counter for each IP version, and the players of answering
 * servers from PlayersOf.
 */
#include "bench/ServerPlan.h"

#include <cstdio>

namespace bench {
namespace {
constexpr std::uint16_t kQuakeWorldPort = 27500;
constexpr int kPlayerCounts = 17; // 0 to 16

const char* const kNames[] = {"Ranger", "Grunt", "Fiend", "Shambler", "Ogre", "Zombie"};

std::vector<ServerFarm::Player> PlayersOf(int i, GameFamily family) {
    std::vector<ServerFarm::Player> players;
    // 11 and 17 share no factor: every count from 0 to 16 comes up.
    const int n = (i * 11 + 3) % kPlayerCounts;
    for (int k = 0; k < n; ++k) {
        ServerFarm::Player p;
        p.name = std::string(kNames[(i + k) % std::size(kNames)]) + " " + std::to_string(i) + "." +
                 std::to_string(k);
        p.frags = (i + 3 * k) % 40;
        p.ping = 20 + (i + k) % 80;
        players.push_back(p);
    }
    // Comes on top of the n players, so such a server can list up to 17 entries.
    if (family == GameFamily::QuakeWorld && i % 4 == 0) {
        ServerFarm::Player spectator;
        spectator.name = "Watcher " + std::to_string(i);
        spectator.ping = 30;
        spectator.bSpectator = true;
        players.push_back(spectator);
    }
    return players;
}
} // namespace

std::vector<PlannedServer> MakePlan(int nServers, const PlanShape& shape) {
    std::vector<PlannedServer> plan;
    const int nFamilies = static_cast<int>(shape.families.size());
    int nV4 = 0;
    int nV6 = 0;
    for (int i = 0; i < nServers; ++i) {
        // One round is one pass through the families, so they must not be empty. With three
        // families, servers 6 to 8 form round 2 and share their IP version and whether their
        // family is known.
        const int round = i / nFamilies;
        PlannedServer s;
        s.kind = LinkedServers::KindOf(i);
        s.farm.family = shape.families[static_cast<std::size_t>(i % nFamilies)];
        s.farm.port = s.farm.family == GameFamily::QuakeWorld ? kQuakeWorldPort : 26000;
        s.farm.hostName = LinkedServers::HostName(i);
        s.farm.mapName = s.farm.family == GameFamily::QuakeWorld ? "dm4" : "e1m1";
        if (shape.bPlayers && s.kind == ServerKind::Answer)
            s.farm.players = PlayersOf(i, s.farm.family);
        // With 3, rounds 0, 3, 6 and so on are unknown. Testing for 0 first avoids a division by
        // zero.
        s.bFamilyKnown = shape.nUnknownEvery == 0 || round % shape.nUnknownEvery != 0;
        const bool bIpv6 = shape.bMixIpv6 && round % 2 == 1;
        if (bIpv6) {
            char text[40];
            // The counter is written in hexadecimal: the tenth address is fd77::a:a.
            std::snprintf(text, sizeof text, "fd77::a:%x", ++nV6);
            s.farm.address = text;
            s.address = "[" + s.farm.address + "]";
        } else {
            s.farm.address =
                "10.77." + std::to_string(1 + nV4 / 200) + "." + std::to_string(1 + nV4 % 200);
            ++nV4;
            s.address = s.farm.address;
        }
        // The brackets set above keep this port apart from the colons of an IPv6 address.
        if (s.farm.port != 26000)
            s.address += ":" + std::to_string(s.farm.port);
        plan.push_back(s);
    }
    return plan;
}

} // namespace bench
