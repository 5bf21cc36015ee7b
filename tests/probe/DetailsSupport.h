// Records, fixture players and a driving loop shared by the details tests.
#pragma once

#include "platform/os/BoundedText.h"
#include "platform/os/PollWait.h"
#include "probe/DetailsRun.h"
#include "servers/ServerAddress.h"
#include "servers/ServerInfo.h"
#include "tools/fixtures/FakeDetailsServer.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace detailstest {

using Player = fixtures::FakeDetailsServer::Player;

inline CServerInfo Record(const std::string& address, bool bSpeaksInfo, int players = 0) {
    CServerInfo info;
    ParseServerText(address.c_str(), address.size(), info.m_addr);
    info.m_strHostName = "old host";
    info.m_nPlayers = players;
    info.m_family = bSpeaksInfo ? ProtocolFamily::DarkPlacesText : ProtocolFamily::NetQuake;
    return info;
}

// n players with names of Quake's coloured characters, each one different.
inline std::vector<Player> Players(int n) {
    std::vector<Player> players;
    for (int i = 0; i < n; ++i) {
        Player p;
        p.name = std::string("\xC1\xEE\xE1") + "-" + std::to_string(i) + "\x90\x91";
        p.frags = i * 7 - 3;
        p.connectSeconds = 60 * i + 5;
        p.shirt = i % 16;
        p.pants = (15 - i) % 16;
        p.ping = 20 + i;
        p.team = i % 2 ? "red" : "blue";
        players.push_back(p);
    }
    return players;
}

inline std::vector<std::pair<std::string, std::string>> Rules(int n) {
    std::vector<std::pair<std::string, std::string>> rules;
    for (int i = 0; i < n; ++i)
        rules.emplace_back("rule" + std::to_string(i), "value " + std::to_string(i * 3));
    return rules;
}

// Drives the run on the real clock, waiting on its socket at most 10 ms a
// turn, until done() holds or limitMs pass.
inline void RunUntil(CDetailsRun& run, const std::function<bool()>& done, int limitMs = 10000) {
    IClock& clock = RealClock();
    const TimePoint end = clock.Now() + std::chrono::milliseconds(limitMs);
    while (!done() && clock.Now() < end) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(run.NextDue() - clock.Now());
        const int wait = static_cast<int>(std::clamp<long long>(left.count(), 0, 10));
        Ready ready;
        PollWaits(run.Fds(), wait, ready);
        run.Process(ready, clock.Now());
    }
}

inline void RunRounds(CDetailsRun& run, int rounds, int limitMs = 10000) {
    RunUntil(
        run, [&run, rounds] { return run.RoundsDone() >= rounds; }, limitMs);
}

// The name as the details keep it: the fixture's bytes cut to the field.
inline std::string Kept(const std::string& name, std::size_t width) {
    return name.substr(0, width - 1);
}

} // namespace detailstest
