// The players of every server over the 50 ms link: 200 NetQuake and
// DarkPlaces servers (a third of unknown family), the live ones with 0 to 16
// players. The time from the pass's start until every live server's record
// holds the players the farm serves, beside the pass alone: the same list's
// servers with nobody on them, so that nothing is walked. Goal: at most a
// second over it. A pass that brings no players says so and ends when the
// pass ends.
#include "bench/DelayedPass.h"
#include "bench/FloorProber.h"
#include "bench/ServerPlan.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {
constexpr int kLifetimeMs = 5 * 60 * 1000;
constexpr int kServers = 200;
constexpr double kGoalOverPassS = 1.0;
constexpr int kIterations = 3;

// The same list's servers with nobody on them, so with nothing to walk:
// the pass alone, seconds a pass.
std::vector<double> PassesAlone(const bench::PlanShape& shape, int nPasses, std::string& error) {
    bench::PlanShape empty = shape;
    empty.bPlayers = false;
    bench::LinkedServers servers(bench::MakePlan(kServers, empty), kLifetimeMs);
    if (!servers.Ok()) {
        error = servers.Error();
        return {};
    }
    std::vector<double> seconds;
    for (int i = 0; i < nPasses; ++i) {
        std::vector<CServerInfo> records = bench::PlannedRecords(servers);
        const bench::PassResult pass =
            bench::RunPass(servers.Link().Client(), bench::DefaultProbeOptions(), records);
        if (!pass.bBounded) {
            error = "the pass of empty servers did not finish within its bound";
            return {};
        }
        seconds.push_back(pass.seconds);
    }
    return seconds;
}

void BM_PlayersPass(benchmark::State& state) {
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    bench::PlanShape shape;
    shape.families = {bench::GameFamily::NetQuake, bench::GameFamily::DarkPlaces};
    shape.nUnknownEvery = 3;
    shape.bPlayers = true;
    std::string error;
    // One link at a time: the empty servers' passes go first.
    const std::vector<double> alone = PassesAlone(shape, kIterations, error);
    if (alone.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double aloneTotal = 0;
    for (const double seconds : alone)
        aloneTotal += seconds;
    const double aloneMean = aloneTotal / static_cast<double>(alone.size());
    bench::LinkedServers servers(bench::MakePlan(kServers, shape), kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    if (servers.Link().PingMs(bench::DelayedLink::kServerEnd, 5) < 0) {
        state.SkipWithError("no echo across the link (is ping installed?)");
        return;
    }
    std::vector<int> live;
    int nWithPlayers = 0;
    for (int i = 0; i < servers.Count(); ++i) {
        if (servers.Kind(i) == bench::ServerKind::Answer) {
            live.push_back(i);
            nWithPlayers += !servers.Planned(i).farm.players.empty();
        }
    }
    const ProbeOptions options = bench::DefaultProbeOptions();
    double passTotal = 0;
    double playersTotal = 0;
    double floorTotal = 0;
    bool bAlwaysKnown = true;
    int nKnownAtEnd = 0;
    int nWrong = 0;
    for (auto _ : state) {
        std::vector<CServerInfo> records = bench::PlannedRecords(servers);
        const bench::FloorResult bare =
            bench::MeasureFloor(servers.Link().Client(), options, records);
        if (!bare.bSocketsOpen) {
            state.SkipWithError("the floor prober opened no socket");
            return;
        }
        floorTotal += bare.seconds;
        // Asked after every turn: cheap beside a turn's wait, and it sees the
        // players the moment the last of them lands.
        const auto allKnown = [&] {
            for (const int i : live) {
                if (!bench::PlayersKnown(servers.Planned(i), records[static_cast<std::size_t>(i)]))
                    return false;
            }
            return true;
        };
        const bench::PassResult pass =
            bench::RunPass(servers.Link().Client(), options, records, allKnown);
        if (!pass.bBounded) {
            state.SkipWithError("the pass did not finish within its bound");
            return;
        }
        state.SetIterationTime(pass.watchSeconds >= 0 ? pass.watchSeconds : pass.seconds);
        passTotal += pass.seconds;
        playersTotal += pass.watchSeconds;
        bAlwaysKnown = bAlwaysKnown && pass.watchSeconds >= 0;
        for (const int i : live)
            nKnownAtEnd +=
                bench::PlayersKnown(servers.Planned(i), records[static_cast<std::size_t>(i)]);
        for (int i = 0; i < servers.Count(); ++i)
            nWrong += !bench::RecordFits(servers.Planned(i), records[static_cast<std::size_t>(i)]);
    }
    const double n = static_cast<double>(state.iterations());
    const double players = bAlwaysKnown ? playersTotal / n : -1;
    const double floor = floorTotal / n;
    state.counters["alone_s"] = aloneMean;
    state.counters["pass_s"] = passTotal / n;
    state.counters["more_s"] = passTotal / n - aloneMean;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = passTotal / n / floor;
    state.counters["walk_s"] = bench::WalkSeconds(options, servers);
    // -1: in some pass the players of a live server never became known.
    state.counters["players_s"] = players;
    state.counters["players_over_alone_s"] = bAlwaysKnown ? players - aloneMean : -1;
    state.counters["live"] = static_cast<double>(live.size());
    state.counters["live_with_players"] = nWithPlayers;
    // Per pass: live servers whose players were known when it ended.
    state.counters["players_known"] = nKnownAtEnd / n;
    state.counters["wrong"] = nWrong;
    state.counters["goal_met"] =
        bAlwaysKnown && players <= aloneMean + kGoalOverPassS && nWrong == 0;
    state.counters["dropped"] = static_cast<double>(servers.Link().Line()->Dropped());
    if (!bAlwaysKnown)
        state.SetLabel("players not known when the pass ended: " +
                       std::to_string(static_cast<int>(nKnownAtEnd / n)) + " of " +
                       std::to_string(live.size()) + " live servers (those with none)");
}
} // namespace

BENCHMARK(BM_PlayersPass)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);
