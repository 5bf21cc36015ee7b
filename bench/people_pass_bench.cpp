// The players of every server, behind the 50 ms link: 200 servers (70 %
// live with 0 to 16 players, every other one speaking the text queries;
// 15 % silent, 15 % absent), the time until every live server's players are
// in its record, beside the same pass of empty servers (no player walk).
// Goal: at most 1 s more.
#include "app/RunDriver.h"
#include "bench/LinkedServers.h"
#include "probe/ProbeRun.h"
#include "probe/QueryPace.h"
#include "servers/ServerInfo.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kLifetimeMs = 5 * 60 * 1000;
constexpr auto kPassBound = std::chrono::seconds(60);

// Seconds until the run finished (every walk with it); -1 past the bound.
double Pass(const bench::LinkedServers& servers, std::vector<CServerInfo>& records) {
    double seconds = -1;
    servers.Link().Client().RunInside([&] {
        QueryPace::Clear();
        CProbeRun run(ProbeOptions{});
        for (CServerInfo& record : records)
            run.Add(&record);
        CRunDriver driver;
        driver.Add(run);
        const Clock::time_point start = Clock::now();
        while (!run.Finished() && Clock::now() - start < kPassBound)
            driver.Turn();
        if (run.Finished())
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.Stop();
    });
    return seconds;
}

std::vector<CServerInfo> Records(const bench::LinkedServers& servers) {
    std::vector<CServerInfo> records(static_cast<std::size_t>(servers.Count()));
    for (int i = 0; i < servers.Count(); ++i) {
        const std::string& address = servers.Address(i);
        ParseServerText(address.c_str(), address.size(),
                        records[static_cast<std::size_t>(i)].m_addr);
    }
    return records;
}

void BM_PlayersOfEveryServer(benchmark::State& state) {
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    const int nServers = static_cast<int>(state.range(0));
    double alone = 0;
    double people = 0;
    int nMissing = 0;
    int nIterations = 0;
    for (auto _ : state) {
        {
            bench::LinkedServers empty(nServers, kLifetimeMs, false);
            if (!empty.Ok()) {
                state.SkipWithError(empty.Error().c_str());
                return;
            }
            std::vector<CServerInfo> records = Records(empty);
            alone += Pass(empty, records);
        }
        bench::LinkedServers full(nServers, kLifetimeMs, true);
        if (!full.Ok()) {
            state.SkipWithError(full.Error().c_str());
            return;
        }
        std::vector<CServerInfo> records = Records(full);
        const double seconds = Pass(full, records);
        if (seconds < 0) {
            state.SkipWithError("the pass did not finish within its bound");
            return;
        }
        people += seconds;
        state.SetIterationTime(seconds);
        ++nIterations;
        for (int i = 0; i < nServers; ++i) {
            if (full.Kind(i) != bench::ServerKind::Answer)
                continue;
            const CServerInfo& r = records[static_cast<std::size_t>(i)];
            nMissing += r.m_nPlayers != bench::LinkedServers::Players(i) ||
                        static_cast<int>(r.m_players.size()) != bench::LinkedServers::Players(i);
        }
    }
    const double n = nIterations > 0 ? nIterations : 1;
    state.counters["alone_s"] = alone / n;
    state.counters["with_players_s"] = people / n;
    state.counters["more_s"] = (people - alone) / n;
    // Live servers whose players were not all in the record: should be 0.
    state.counters["players_missing"] = nMissing;
    state.counters["goal_met"] = (people - alone) / n <= 1.0 && nMissing == 0;
}

} // namespace

BENCHMARK(BM_PlayersOfEveryServer)
    ->ArgName("servers")
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
