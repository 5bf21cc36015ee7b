// The window's Start with one QuakeWorld master that lists 1,000 servers on
// the far side of the 50 ms link (70 % live, 15 % query-silent, 15 %
// absent), with the default settings: the servers come with the family the
// master tells, so each is asked status 183 alone. Beside its floor, measured
// by the floor prober over the same link before each Start: the master
// asked once, then the echoes and one query a server at the send rate with
// the same waits.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Settings.h"
#include "bench/BenchSupport.h"
#include "bench/FloorProber.h"
#include "bench/LinkedServers.h"
#include "bench/ServerPlan.h"
#include "bench/TimedView.h"
#include "platform/os/BoundedText.h"
#include "probe/ProbeRun.h"
#include "servers/ServerList.h"
#include "tools/fixtures/FakeQwMaster.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kLifetimeMs = 5 * 60 * 1000;
constexpr int kServers = 1000;

void UseQwMaster(Settings& settings, const std::string& host) {
    bench::UseNoSources(settings);
    settings.QWMaster1 = 1;
    CopyText(settings.QWMasterHost1, host.c_str());
}

void BM_QuakeWorldStart(benchmark::State& state) {
    CVarnContext ctx;
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    bench::PlanShape shape;
    shape.families = {bench::GameFamily::QuakeWorld};
    shape.bPlayers = true;
    bench::LinkedServers servers(bench::MakePlan(kServers, shape), kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    std::unique_ptr<fixtures::FakeQwMaster> master;
    servers.Link().Server().RunInside([&] {
        master = std::make_unique<fixtures::FakeQwMaster>(bench::DelayedLink::kServerEnd, 0,
                                                          kLifetimeMs);
    });
    if (!master || !master->Ok()) {
        state.SkipWithError("no master socket on the server side");
        return;
    }
    std::vector<fixtures::MasterEntry> entries;
    for (int i = 0; i < servers.Count(); ++i)
        entries.push_back({servers.Planned(i).farm.address, servers.Planned(i).farm.port});
    master->SetExtra(entries);
    // As many as a master's datagram carries.
    master->SetEntriesPerDatagram(200);
    UseQwMaster(ctx.settings, master->HostText());

    ProbeOptions options;
    options.nPings = ctx.settings.NbrPings;
    options.nPingWaitMs = ctx.settings.PingResp;
    options.nQueryWaitMs = ctx.settings.QueryResp;
    options.nMaxInFlight = ctx.settings.MaxProbes;
    options.nSendRate = ctx.settings.SendRate;
    ServerAddress masterAddress;
    const std::string masterText = master->HostText();
    if (!ParseServerText(masterText.c_str(), masterText.size(), masterAddress)) {
        state.SkipWithError("the master's address does not read");
        return;
    }
    int nLive = 0;
    for (int i = 0; i < servers.Count(); ++i)
        nLive += servers.Planned(i).kind == bench::ServerKind::Answer;
    double floorTotal = 0;
    int nFloorUnanswered = 0;
    const std::string expected =
        std::to_string(kServers) + " servers, " + std::to_string(kServers) + " pass the filters.";
    double total = 0;
    int nWrong = 0;
    for (auto _ : state) {
        bench::FloorResult bare;
        servers.Link().Client().RunInside(
            [&] { bare = bench::RunMasterFloor(options, masterAddress, kServers); });
        if (!bare.bSocketsOpen) {
            state.SkipWithError("the floor prober opened no socket");
            return;
        }
        floorTotal += bare.seconds;
        nFloorUnanswered += std::max(0, nLive - bare.nAnswered);
        bench::ClearServers(ctx.servers);
        bench::TimedView view(ctx);
        Clock::time_point start{}, end{};
        servers.Link().Client().RunInside([&] {
            start = Clock::now();
            StartUpdateRun(ctx);
            end = Clock::now();
        });
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        const std::string status = view.Status();
        nWrong += status.size() < expected.size() ||
                  status.compare(status.size() - expected.size(), expected.size(), expected) != 0;
    }
    const double wall = total / static_cast<double>(state.iterations());
    const double floor = floorTotal / static_cast<double>(state.iterations());
    int nAnswered = 0;
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;)
        nAnswered += !ctx.servers.GetNext(pos)->m_bNoResponse;
    state.counters["end_s"] = wall;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = wall / floor;
    state.counters["wrong"] = nWrong;
    // The last Start's answered servers against the live ones; live servers
    // the floor prober heard nothing from (0, or it is no floor).
    state.counters["live"] = nLive;
    state.counters["answered"] = nAnswered;
    state.counters["floor_unanswered"] = nFloorUnanswered;
    state.counters["goal_met"] = wall <= 1.25 * floor && nWrong == 0 && nAnswered == nLive;
    bench::ClearServers(ctx.servers);
}
} // namespace

BENCHMARK(BM_QuakeWorldStart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
