// Records and a driving loop shared by the probe-engine tests.
#pragma once

#include "app/RunDriver.h"
#include "platform/os/BoundedText.h"
#include "platform/os/EchoSocket.h"
#include "probe/ProbeRun.h"
#include "probe/QueryPace.h"
#include "servers/ServerAddress.h"
#include "servers/ServerInfo.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace probetest {

// Whether this user may open an echo socket, as a probe run opens its own.
// Without one a run sends no echo and an answered query's round trip is the
// ping.
inline bool EchoSocketOpens() {
    CEchoSocket echo;
    return echo.Open();
}

// What an earlier probe left in a record.
constexpr int kEarlierPing = 777;
constexpr int kEarlierTimeouts = 7;
constexpr int kEarlierPlayers = 3;
constexpr int kEarlierMaxPlayers = 8;

inline std::unique_ptr<CServerInfo>
Record(const std::string& address, std::uint16_t port = kDefaultQuakePort, int bEarlierMark = 0) {
    auto info = std::make_unique<CServerInfo>();
    ParseServerText(address.c_str(), address.size(), info->m_addr);
    info->m_addr.port = port;
    info->m_strHostName = "old host";
    info->m_strMapName = "old map";
    info->m_nPing = kEarlierPing;
    info->m_nTimeouts = kEarlierTimeouts;
    info->m_nPlayers = kEarlierPlayers;
    info->m_nMaxPlayers = kEarlierMaxPlayers;
    info->m_bNoResponse = bEarlierMark;
    return info;
}

// One turn of the driver on the run's own clock: its sockets polled for at
// most nMaxWaitMs (less when it is due sooner), then Process.
inline void Turn(CProbeRun& run, int nMaxWaitMs = 10) {
    CRunDriver driver(run.Clock());
    driver.Add(run);
    driver.Turn(nMaxWaitMs);
}

// Turns of at most 10 ms until the run ends or limitMs pass on the run's own
// clock; eachTurn looks at the run after every turn. The records in the
// order they were reported finished. A run that ran out of time is left
// unfinished, for the caller to see.
inline std::vector<CServerInfo*> RunToEnd(CProbeRun& run, int limitMs = 20000,
                                          const std::function<void()>& eachTurn = {}) {
    std::vector<CServerInfo*> order;
    CRunDriver driver(run.Clock());
    driver.Add(run);
    const TimePoint end = run.Clock().Now() + std::chrono::milliseconds(limitMs);
    while (!run.Finished() && run.Clock().Now() < end) {
        driver.Turn();
        if (eachTurn)
            eachTurn();
        for (CServerInfo* info : run.TakeCompleted())
            order.push_back(info);
    }
    for (CServerInfo* info : run.TakeCompleted())
        order.push_back(info);
    return order;
}

// A query that went unanswered: names emptied, counts as they were, the mark.
inline bool Unanswered(const CServerInfo& info) {
    return info.m_strHostName.empty() && info.m_strMapName.empty() &&
           info.m_nPlayers == kEarlierPlayers && info.m_nMaxPlayers == kEarlierMaxPlayers &&
           info.m_bNoResponse;
}

} // namespace probetest
