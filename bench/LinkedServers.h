// Fake Quake servers behind a 50 ms round trip: the delayed link, the
// server side's addresses and one responder for all of them. Of every 20
// servers 14 answer, 3 answer echo but not the query and 3 have no address
// at all, spread over the list.
#pragma once

#include "bench/DelayedLink.h"
#include "bench/ServerFarm.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

enum class ServerKind { Answer, QuerySilent, Absent };

class LinkedServers {
public:
    static constexpr int kOneWayDelayUs = 25000;

    // Root only. Everything stops by itself after lifetimeMs. With
    // bPeople the live servers have 0 to 16 players, and every other one
    // speaks the text queries (getstatus) instead of the 12-byte request;
    // without, every one is an empty NetQuake server.
    LinkedServers(int nServers, int lifetimeMs, bool bPeople = false);
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    const DelayedLink& Link() const { return m_link; }
    const ServerFarm& Farm() const { return *m_farm; }
    int Count() const { return static_cast<int>(m_addresses.size()); }
    const std::string& Address(int i) const { return m_addresses[static_cast<std::size_t>(i)]; }
    ServerKind Kind(int i) const { return KindOf(i); }
    // The first server of that kind.
    int First(ServerKind kind) const;

    static ServerKind KindOf(int i);
    // The host name that server i answers with; its players with bPeople,
    // and whether it speaks the text queries.
    static std::string HostName(int i);
    static int Players(int i) { return i % 17; }
    static bool SpeaksText(int i) { return i % 2 == 1; }

private:
    DelayedLink m_link;
    std::vector<std::string> m_addresses;
    std::unique_ptr<ServerFarm> m_farm;
    std::string m_error;
};

} // namespace bench
