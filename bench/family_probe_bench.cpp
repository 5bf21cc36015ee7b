// The probe pass over the 50 ms link: 200, 1,000 and 5,000 NetQuake servers
// of unknown family, as typed in Add, with the default settings, and 1,000
// at the send rates of the default pace's trial; 1,000 of the three
// families, none known, and the second pass over them; the heap a pass of
// 200, 1,000 and 5,000 takes per server; 200 QuakeWorld
// servers known from a master (with echoes, and with the game's own ping
// where no echo socket opens); 300 of NetQuake, DarkPlaces and QuakeWorld,
// a third of each of unknown family; and 200 of the three, half over IPv6.
// Beside its floor, measured by the floor prober over the same link just
// before each pass, and whether every server shows right: a live one with
// its family, name and players.
#include "bench/DelayedPass.h"
#include "bench/FloorProber.h"
#include "bench/ServerPlan.h"

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr int kLifetimeMs = 5 * 60 * 1000;
constexpr double kTimeGoal = 1.25;
constexpr double kPingGoalMs = 2.0;

const std::vector<bench::GameFamily> kAllFamilies = {
    bench::GameFamily::NetQuake, bench::GameFamily::DarkPlaces, bench::GameFamily::QuakeWorld};

// The pings of live servers of one address family against the link's round
// trip.
struct PingTally {
    double rtt = -1;
    double sum = 0;
    double worst = 0;
    int n = 0;
    void Add(int ping) {
        const double d = std::fabs(ping - rtt);
        sum += d;
        worst = std::max(worst, d);
        ++n;
    }
    double Mean() const { return n ? sum / n : -1; }
};

bool IsIpv6(const bench::PlannedServer& s) {
    return s.farm.address.find(':') != std::string::npos;
}

// nEarlierPasses: passes over the same records before each measured one,
// so that it finds the families they learnt.
void FamilyPass(benchmark::State& state, int nServers, const bench::PlanShape& shape,
                const ProbeOptions& options = bench::DefaultProbeOptions(),
                int nEarlierPasses = 0) {
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    bench::LinkedServers servers(bench::MakePlan(nServers, shape), kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    PingTally v4;
    PingTally v6;
    v4.rtt = servers.Link().PingMs(bench::DelayedLink::kServerEnd, 10);
    if (v4.rtt < 0) {
        state.SkipWithError("no echo across the link (is ping installed?)");
        return;
    }
    if (shape.bMixIpv6) {
        v6.rtt = servers.Link().PingMs(bench::DelayedLink::kServerEnd6, 10);
        if (v6.rtt < 0) {
            state.SkipWithError("no IPv6 echo across the link");
            return;
        }
    }
    // Without an echo socket only the QuakeWorld ping measures, and a
    // server quiet to its queries does not answer it.
    const bool bEchoes = options.bEchoSocket;
    double total = 0;
    double floorTotal = 0;
    int nFloorUnanswered = 0;
    int nWrong = 0;
    int nIncomplete = 0;
    int nLive = 0;
    int nAnswered = 0;
    for (auto _ : state) {
        std::vector<CServerInfo> records = bench::PlannedRecords(servers);
        // Timed by hand: the earlier passes do not count.
        for (int i = 0; i < nEarlierPasses; ++i)
            bench::RunPass(servers.Link().Client(), options, records);
        const bench::FloorResult bare =
            bench::MeasureFloor(servers.Link().Client(), options, records);
        if (!bare.bSocketsOpen) {
            state.SkipWithError("the floor prober opened no socket");
            return;
        }
        floorTotal += bare.seconds;
        const bench::PassResult pass = bench::RunPass(servers.Link().Client(), options, records);
        if (!pass.bBounded) {
            state.SkipWithError("the pass did not finish within its bound");
            return;
        }
        state.SetIterationTime(pass.seconds);
        total += pass.seconds;
        nIncomplete += nServers - pass.nCompleted;
        int nLiveThisPass = 0;
        for (int i = 0; i < nServers; ++i) {
            const bench::PlannedServer& s = servers.Planned(i);
            const CServerInfo& r = records[static_cast<std::size_t>(i)];
            nWrong += !bench::RecordFits(s, r, bEchoes);
            nAnswered += s.kind == bench::ServerKind::Answer && !r.m_bNoResponse;
            if (s.kind == bench::ServerKind::Absent ||
                (!bEchoes && s.kind != bench::ServerKind::Answer))
                continue;
            nLive += s.kind == bench::ServerKind::Answer;
            nLiveThisPass += s.kind == bench::ServerKind::Answer;
            // A live server without an echo counts with its 9999.
            (IsIpv6(s) ? v6 : v4).Add(r.m_nPing);
        }
        nFloorUnanswered += std::max(0, nLiveThisPass - bare.nAnswered);
    }
    const double wall = total / static_cast<double>(state.iterations());
    const double floor = floorTotal / static_cast<double>(state.iterations());
    const bool bTimeMet = wall <= kTimeGoal * floor;
    const bool bPingMet = v4.worst <= kPingGoalMs && (!shape.bMixIpv6 || v6.Mean() <= kPingGoalMs);
    state.counters["wall_s"] = wall;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = wall / floor;
    state.counters["walk_s"] = bench::WalkSeconds(options, servers);
    state.counters["link_rtt_ms"] = v4.rtt;
    state.counters["max_ping_dev_ms"] = std::max(v4.worst, v6.worst);
    if (shape.bMixIpv6) {
        state.counters["v6_rtt_ms"] = v6.rtt;
        state.counters["v6_mean_dev_ms"] = v6.Mean();
        state.counters["v6_max_dev_ms"] = v6.worst;
    }
    // Live servers over all iterations; records that do not show their
    // server right and servers never reported: both should be 0.
    state.counters["live"] = nLive;
    state.counters["answered"] = nAnswered;
    state.counters["wrong"] = nWrong;
    state.counters["unreported"] = nIncomplete;
    // Live servers the floor prober heard nothing from: 0, or the floor is
    // no floor of the same work.
    state.counters["floor_unanswered"] = nFloorUnanswered;
    state.counters["goal_met"] =
        bTimeMet && bPingMet && nWrong == 0 && nIncomplete == 0 && nAnswered == nLive;
    state.counters["dropped"] = static_cast<double>(servers.Link().Line()->Dropped());
}

// Argument: the number of servers. Places that only wait leave the cap, so
// the link and the send rate, not MaxProbes, set the length at any size.
void BM_DelayedProbePass(benchmark::State& state) {
    FamilyPass(state, static_cast<int>(state.range(0)), bench::PlanShape{});
}

// 1,000 servers, NetQuake, DarkPlaces and QuakeWorld a third each, none of
// known family; with argument 1, the second pass over them, each with the
// family the first found.
void BM_UnknownFamilyPass(benchmark::State& state) {
    bench::PlanShape shape;
    shape.families = kAllFamilies;
    shape.nUnknownEvery = 1;
    shape.bPlayers = true;
    FamilyPass(state, 1000, shape, bench::DefaultProbeOptions(), static_cast<int>(state.range(0)));
}

// The heap in use by the allocator's own count: the small blocks and the
// large ones it maps by themselves (a vector of 5,000 records is one).
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap a pass of the argument's servers of the three families, with
// players, takes per server: at its peak (the records, the probe run's own
// state, the pace) and what the records keep after it.
void BM_PassMemory(benchmark::State& state) {
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    const int kServers = static_cast<int>(state.range(0));
    bench::PlanShape shape;
    shape.families = kAllFamilies;
    shape.nUnknownEvery = 1;
    shape.bPlayers = true;
    bench::LinkedServers servers(bench::MakePlan(kServers, shape), kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    double peak = 0;
    double kept = 0;
    int nWrong = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        std::size_t highest = before;
        std::vector<CServerInfo> records = bench::PlannedRecords(servers);
        const bench::PassResult pass =
            bench::RunPass(servers.Link().Client(), bench::DefaultProbeOptions(), records, [&] {
                highest = std::max(highest, HeapInUse());
                return false;
            });
        state.SetIterationTime(pass.seconds);
        for (int i = 0; i < kServers; ++i)
            nWrong += !bench::RecordFits(servers.Planned(i), records[static_cast<std::size_t>(i)]);
        peak = static_cast<double>(highest - before) / kServers;
        kept = static_cast<double>(HeapInUse() - before) / kServers;
    }
    state.counters["peak_bytes_per_server"] = peak;
    state.counters["kept_bytes_per_server"] = kept;
    state.counters["wrong"] = nWrong;
}

// 1,000 NetQuake servers of unknown family at a send rate of the argument:
// the trial of the default pace.
void BM_PaceTrial(benchmark::State& state) {
    ProbeOptions options = bench::DefaultProbeOptions();
    options.nSendRate = static_cast<int>(state.range(0));
    FamilyPass(state, 1000, bench::PlanShape{}, options);
}

void BM_QuakeWorldPass(benchmark::State& state) {
    bench::PlanShape shape;
    shape.families = {bench::GameFamily::QuakeWorld};
    shape.nUnknownEvery = 0;
    shape.bPlayers = true;
    FamilyPass(state, 200, shape);
}

void BM_MixedFamilyPass(benchmark::State& state) {
    bench::PlanShape shape;
    shape.families = kAllFamilies;
    shape.nUnknownEvery = 3;
    shape.bPlayers = true;
    FamilyPass(state, 300, shape);
}

// The same QuakeWorld servers where no echo socket opens: the pings are
// the game's own "k" and "l".
void BM_QuakeWorldPassWithoutEcho(benchmark::State& state) {
    bench::PlanShape shape;
    shape.families = {bench::GameFamily::QuakeWorld};
    shape.nUnknownEvery = 0;
    shape.bPlayers = true;
    ProbeOptions options = bench::DefaultProbeOptions();
    options.bEchoSocket = false;
    FamilyPass(state, 200, shape, options);
}

void BM_DualStackPass(benchmark::State& state) {
    bench::PlanShape shape;
    shape.families = kAllFamilies;
    shape.bMixIpv6 = true;
    shape.nUnknownEvery = 3;
    shape.bPlayers = true;
    FamilyPass(state, 200, shape);
}
} // namespace

BENCHMARK(BM_DelayedProbePass)
    ->ArgName("servers")
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuakeWorldPass)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuakeWorldPassWithoutEcho)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedFamilyPass)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DualStackPass)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnknownFamilyPass)
    ->ArgName("earlier_passes")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaceTrial)
    ->ArgName("send_rate")
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassMemory)
    ->ArgName("servers")
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
