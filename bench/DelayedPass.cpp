/*
 * Drives one probe pass over planned servers and judges the result. PlannedRecords makes the
 * records, RunPass fills them from inside the client's namespace, and RecordFits then compares
 * each record with its planned server. Records and plan belong together by index.
 */
#include "bench/DelayedPass.h"

#include "app/RunDriver.h"
#include "probe/QueryPace.h"

#include <algorithm>
#include <chrono>

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;
// A pass still running after this is broken, not slow.
constexpr auto kPassBound = std::chrono::seconds(60);

ProtocolFamily RecordFamily(GameFamily family) {
    switch (family) {
    case GameFamily::NetQuake:
        return ProtocolFamily::NetQuake;
    case GameFamily::DarkPlaces:
        return ProtocolFamily::DarkPlacesText;
    case GameFamily::QuakeWorld:
        return ProtocolFamily::QuakeWorld;
    }
    return ProtocolFamily::Unknown;
}
} // namespace

ProbeOptions DefaultProbeOptions() {
    ProbeOptions options;
    options.nPings = 4;
    options.nPingWaitMs = 800;
    options.nQueryWaitMs = 800;
    options.nMaxInFlight = 200;
    options.nSendRate = kDefaultSendRate;
    return options;
}

std::vector<CServerInfo> PlannedRecords(const LinkedServers& servers) {
    std::vector<CServerInfo> records(static_cast<std::size_t>(servers.Count()));
    for (int i = 0; i < servers.Count(); ++i) {
        CServerInfo& r = records[static_cast<std::size_t>(i)];
        const PlannedServer& s = servers.Planned(i);
        ParseServerText(s.address.c_str(), s.address.size(), r.m_addr);
        // Otherwise the record keeps its default family and the probe has to find it out.
        if (s.bFamilyKnown)
            r.m_family = RecordFamily(s.farm.family);
    }
    return records;
}

PassResult RunPass(const fixtures::NetNamespace& client, const ProbeOptions& options,
                   std::vector<CServerInfo>& records, const std::function<bool()>& watch) {
    PassResult result;
    // A socket belongs to the namespace its thread is in when opening it, so the run is built and
    // driven wholly inside this call. The results leave through the captured references.
    client.RunInside([&] {
        // A pace of its own: every pass is a first pass of these servers.
        CPacedClock clock(RealClock());
        CProbeRun run(options, clock);
        // The run is given pointers into the vector, so it must not be resized during the pass.
        for (CServerInfo& record : records)
            run.Add(&record);
        CRunDriver driver(clock);
        driver.Add(run);
        const Clock::time_point start = Clock::now();
        while (!run.Finished()) {
            if (Clock::now() - start > kPassBound) {
                run.Stop();
                result.bBounded = false;
                break;
            }
            driver.Turn();
            // Taken after each turn, the last one included, so completions of the turn that
            // finishes the run are counted too.
            result.nCompleted += static_cast<int>(run.TakeCompleted().size());
            // Once the watch has held, the time is no longer negative and the watch is not asked
            // again.
            if (watch && result.watchSeconds < 0 && watch())
                result.watchSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    });
    return result;
}

// At a send rate of 200, 500 players take 500 / 100 = 5 seconds. At a rate of 30, half would be
// 15, so the floor of 20 applies and they take 25.
double WalkSeconds(const ProbeOptions& options, const LinkedServers& servers) {
    double requests = 0;
    for (int i = 0; i < servers.Count(); ++i) {
        const PlannedServer& s = servers.Planned(i);
        if (s.kind == ServerKind::Answer && s.farm.family == GameFamily::NetQuake)
            requests += static_cast<double>(s.farm.players.size());
    }
    // The walk's own budget: half the rate, at least 20 a second.
    return requests / std::max(20.0, options.nSendRate / 2.0);
}

bool PlayersKnown(const PlannedServer& server, const CServerInfo& record) {
    const std::vector<ServerFarm::Player>& served = server.farm.players;
    // Equal sizes keep the index below within both lists. Frags and pings are not compared.
    if (record.m_players.size() != served.size())
        return false;
    for (std::size_t i = 0; i < served.size(); ++i) {
        if (record.m_players[i].name != served[i].name ||
            record.m_players[i].bSpectator != served[i].bSpectator)
            return false;
    }
    return true;
}

bool RecordFits(const PlannedServer& server, const CServerInfo& record, bool bSilentPings) {
    switch (server.kind) {
    case ServerKind::Absent:
        return record.m_nPing == 9999 && record.m_bNoResponse;
    case ServerKind::QuerySilent:
        // With bSilentPings a measured ping is required; without it, the ping must be 9999, the
        // value of none.
        return record.m_bNoResponse && (record.m_nPing != 9999) == bSilentPings;
    case ServerKind::Answer:
        break;
    }
    // Spectators do not count as playing: of five served players with two spectators, the record
    // must show three.
    int nPlaying = 0;
    for (const ServerFarm::Player& p : server.farm.players)
        nPlaying += p.bSpectator ? 0 : 1;
    return !record.m_bNoResponse && record.m_family == RecordFamily(server.farm.family) &&
           record.m_strHostName == server.farm.hostName && record.m_nPlayers == nPlaying &&
           record.m_nMaxPlayers == server.farm.maxPlayers &&
           (server.farm.family != GameFamily::QuakeWorld || PlayersKnown(server, record));
}

} // namespace bench
