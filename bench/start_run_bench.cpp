// Start over the 50 ms link with three masters, one answering at once, one
// after half a second and one never, that list 200 servers between them
// (70 % live, 15 % query-silent, 15 % absent), with the default waits: the
// time from Start to the first line and to the end. Beside it the same
// Start with its parts one after another (the list sources, the masters,
// then the probe pass), as it ran before it became one run. The probe's
// floor is measured by the floor prober over the same link before each
// Start: the listed servers, of unknown family as a dpmaster lists them.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/FetchMasters.h"
#include "app/FetchSources.h"
#include "app/ListTotals.h"
#include "app/RunDriver.h"
#include "app/Settings.h"
#include "bench/BenchSupport.h"
#include "bench/FloorProber.h"
#include "bench/LinkedServers.h"
#include "bench/TimedView.h"
#include "platform/os/BoundedText.h"
#include "probe/ProbeRun.h"
#include "servers/ServerList.h"
#include "sources/MasterQuery.h"
#include "tools/fixtures/FakeMaster.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using fixtures::FakeMaster;
using fixtures::MasterEntry;

constexpr int kLifetimeMs = 5 * 60 * 1000;
constexpr int kServers = 200;
constexpr int kLateMs = 500;
constexpr const char* kGame = "DarkPlaces-Quake";

// Every source off but the three masters; the probe settings as shipped.
void UseMasters(Settings& settings, const std::vector<std::string>& hosts) {
    bench::UseNoSources(settings);
    CopyText(settings.MasterGames, kGame);
    settings.Master1 = settings.Master2 = settings.Master3 = 1;
    CopyText(settings.MasterHost1, hosts[0].c_str());
    CopyText(settings.MasterHost2, hosts[1].c_str());
    CopyText(settings.MasterHost3, hosts[2].c_str());
}

// Start as it ran before: each part once the one before had ended, each on
// a driver of its own.
void StartOneAfterAnother(CVarnContext& ctx) {
    ctx.bStop = 0;
    ctx.pView->ClearLines();
    IClock& clock = ctx.pView->Clock();
    bool bRead = false;
    {
        CRunDriver driver(clock, &ctx.bStop);
        CSourceSet sources(*ctx.pView, driver, ctx.runFailures, ctx.settings);
        const auto update = [&] { sources.Update([](const std::vector<ServerAddress>&) {}); };
        update();
        driver.RunToEnd(update);
        for (const ServerAddress& address : sources.AddressesInOrder())
            ctx.servers.AddServer(address);
        bRead = sources.AnyFetched();
    }
    if (!ctx.bStop) {
        CRunDriver driver(clock, &ctx.bStop);
        const std::vector<std::unique_ptr<CMasterQuery>> owned =
            MakeEnabledMasterQueries(ctx.settings, clock);
        std::vector<CMasterQuery*> queries;
        for (const auto& query : owned) {
            queries.push_back(query.get());
            driver.Add(*query);
        }
        CMasterReport report(*ctx.pView, queries, true, ctx.runFailures);
        const auto update = [&] {
            if (ctx.bStop)
                return;
            report.Update([&](CMasterQuery& query) {
                for (const ServerAddress& address : query.Servers())
                    NoteListedFamily(ctx.servers.AddServer(address), query.Family());
                bRead = bRead || query.Answered();
            });
        };
        update();
        driver.RunToEnd(update);
    }
    if (bRead && !ctx.bStop)
        ProbeAll(ctx, 1);
    char szText[256];
    FormatListTotals(szText, sizeof szText, ctx.servers.GetCount(), ctx.pView->LineCount());
    ShowStatus(ctx, szText);
}

// Argument: 1 for Start as it is, 0 for its parts one after another.
void BM_StartWithThreeMasters(benchmark::State& state) {
    CVarnContext ctx;
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    const bool bOverlapped = state.range(0) != 0;
    bench::LinkedServers servers(kServers, kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    if (servers.Link().PingMs(bench::DelayedLink::kServerEnd, 5) < 0) {
        state.SkipWithError("no echo across the link (is ping installed?)");
        return;
    }
    // The masters live on the server side's own end, one port each.
    std::unique_ptr<FakeMaster> now, late, silent;
    servers.Link().Server().RunInside([&] {
        now = std::make_unique<FakeMaster>(bench::DelayedLink::kServerEnd, 0, kLifetimeMs);
        late = std::make_unique<FakeMaster>(bench::DelayedLink::kServerEnd, 0, kLifetimeMs);
        silent = std::make_unique<FakeMaster>(bench::DelayedLink::kServerEnd, 0, kLifetimeMs);
    });
    if (!now || !now->Ok() || !late->Ok() || !silent->Ok()) {
        state.SkipWithError("no master socket on the server side");
        return;
    }
    std::vector<MasterEntry> first, second;
    for (int i = 0; i < servers.Count(); ++i)
        (i < servers.Count() / 2 ? first : second).push_back({servers.Address(i), 26000});
    now->SetList(kGame, first);
    late->SetList(kGame, second);
    late->SetMode(FakeMaster::Mode::Answer, kLateMs);
    silent->SetMode(FakeMaster::Mode::Silent);
    UseMasters(ctx.settings, {now->HostText(), late->HostText(), silent->HostText()});

    ProbeOptions options;
    options.nPings = ctx.settings.NbrPings;
    options.nPingWaitMs = ctx.settings.PingResp;
    options.nQueryWaitMs = ctx.settings.QueryResp;
    options.nMaxInFlight = ctx.settings.MaxProbes;
    options.nSendRate = ctx.settings.SendRate;
    std::vector<bench::FloorTarget> targets;
    for (int i = 0; i < servers.Count(); ++i) {
        const std::string text = servers.Address(i);
        bench::FloorTarget target;
        ParseServerText(text.c_str(), text.size(), target.address);
        targets.push_back(target);
    }
    const double silentWait = ctx.settings.QueryResp / 1000.0;
    const std::string expected =
        std::to_string(kServers) + " servers, " + std::to_string(kServers) + " pass the filters.";

    double firstTotal = 0, endTotal = 0, floorTotal = 0;
    int nWrong = 0;
    for (auto _ : state) {
        bench::FloorResult bare;
        servers.Link().Client().RunInside([&] { bare = bench::RunFloor(options, targets); });
        if (!bare.bSocketsOpen) {
            state.SkipWithError("the floor prober opened no socket");
            return;
        }
        floorTotal += bare.seconds;
        bench::ClearServers(ctx.servers);
        bench::TimedView view(ctx);
        Clock::time_point start{}, end{};
        servers.Link().Client().RunInside([&] {
            start = Clock::now();
            if (bOverlapped)
                StartUpdateRun(ctx);
            else
                StartOneAfterAnother(ctx);
            end = Clock::now();
        });
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        endTotal += seconds;
        firstTotal += std::chrono::duration<double>(view.FirstLine() - start).count();
        // The line may first name the silent master.
        const std::string status = view.Status();
        nWrong += status.size() < expected.size() ||
                  status.compare(status.size() - expected.size(), expected.size(), expected) != 0;
    }
    const auto n = static_cast<double>(state.iterations());
    const double firstLine = firstTotal / n;
    const double wall = endTotal / n;
    const double floor = floorTotal / n;
    const double longest = std::max(floor, silentWait);
    state.counters["first_line_s"] = firstLine;
    state.counters["end_s"] = wall;
    state.counters["floor_s"] = floor;
    state.counters["longest_wait_s"] = longest;
    state.counters["sum_of_waits_s"] = floor + silentWait;
    state.counters["end_ratio"] = wall / longest;
    // Runs that did not end with every server in the list and shown.
    state.counters["wrong"] = nWrong;
    state.counters["goal_met"] = firstLine <= 0.3 && wall <= 1.25 * longest && nWrong == 0;
    bench::ClearServers(ctx.servers);
}

} // namespace

BENCHMARK(BM_StartWithThreeMasters)
    ->ArgName("overlapped")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
