// The probe pass of the engine over 200 and 1,000 servers behind the 50 ms
// link, with the default settings, beside its floor: three query waits after
// the last packet, and every packet sent at the paced rate.
#include "bench/DelayedPass.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
constexpr int kLifetimeMs = 5 * 60 * 1000;

// Argument: the number of servers.
void BM_DelayedProbePass(benchmark::State& state) {
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    const int nServers = static_cast<int>(state.range(0));
    bench::LinkedServers servers(nServers, kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    const double rtt = servers.Link().PingMs(bench::DelayedLink::kServerEnd, 10);
    if (rtt < 0) {
        state.SkipWithError("no echo across the link (is ping installed?)");
        return;
    }
    const ProbeOptions options = bench::DefaultProbeOptions();
    double floor = 0;

    double total = 0;
    double worstDeviation = 0;
    int nWrong = 0;
    int nIncomplete = 0;
    for (auto _ : state) {
        std::vector<CServerInfo> records = bench::PlannedRecords(servers);
        floor = bench::PassFloor(options, records);
        const bench::PassResult pass = bench::RunPass(servers.Link().Client(), options, records);
        if (!pass.bBounded) {
            state.SkipWithError("the pass did not finish within its bound");
            return;
        }
        state.SetIterationTime(pass.seconds);
        total += pass.seconds;
        nIncomplete += nServers - pass.nCompleted;
        for (int i = 0; i < nServers; ++i) {
            const CServerInfo& r = records[static_cast<std::size_t>(i)];
            const bench::ServerKind kind = servers.Kind(i);
            if (kind == bench::ServerKind::Absent) {
                nWrong += r.m_nPing != 9999 || !r.m_bNoResponse;
                continue;
            }
            // A live server without an echo counts with its 9999.
            worstDeviation = std::max(worstDeviation, std::fabs(r.m_nPing - rtt));
            if (kind == bench::ServerKind::Answer)
                nWrong += r.m_bNoResponse || servers.HostName(i) != std::string(r.m_strHostName);
            else
                nWrong += !r.m_bNoResponse;
        }
    }
    const double wall = total / static_cast<double>(state.iterations());
    // Places that only wait leave the cap, so the link and the send rate,
    // not MaxProbes, set the length at any size.
    const bool bTimeMet = wall <= 1.25 * floor;
    state.counters["wall_s"] = wall;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = wall / floor;
    state.counters["link_rtt_ms"] = rtt;
    state.counters["max_ping_dev_ms"] = worstDeviation;
    // Records whose outcome does not fit their server's kind, and servers
    // never reported, over all iterations: both should be 0.
    state.counters["wrong"] = nWrong;
    state.counters["unreported"] = nIncomplete;
    state.counters["goal_met"] = bTimeMet && worstDeviation <= 2.0 && nWrong == 0;
    state.counters["dropped"] = static_cast<double>(servers.Link().Line()->Dropped());
}

} // namespace

BENCHMARK(BM_DelayedProbePass)
    ->ArgName("servers")
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
