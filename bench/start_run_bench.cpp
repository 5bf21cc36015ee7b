// Start over the 50 ms link with three masters, one answering at once, one
// after half a second and one never, that list 200 servers between them
// (70 % live, 15 % query-silent, 15 % absent), with the default waits: the
// time from Start to the first line and to the end. Beside it the same
// Start with its parts one after another (the list sources, the masters,
// then the probe pass), as it ran before it became one run.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/FetchMasters.h"
#include "app/FetchSources.h"
#include "app/ListTotals.h"
#include "app/Settings.h"
#include "bench/BenchSupport.h"
#include "bench/LinkedServers.h"
#include "bench/TimedView.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "probe/ProbeRun.h"
#include "servers/ServerList.h"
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

// Start as it ran before: each part once the one before had ended.
void StartOneAfterAnother(CVarnContext& ctx) {
    ctx.bStop = 0;
    ctx.pView->ClearLines();
    const int bListed = FetchSources(ctx, ctx.pView->Clock());
    const int bMastered = ctx.bStop ? 0 : FetchMasters(ctx, ctx.pView->Clock());
    if ((bListed || bMastered) && !ctx.bStop)
        ProbeAll(ctx, 1);
    char szText[256];
    FormatListTotals(szText, sizeof szText, ctx.servers.GetCount(), ctx.pView->LineCount());
    SetStatus(szText);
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

    // The echoes and the three query datagrams of a server of unknown
    // family, as a dpmaster lists them.
    const double packets = kServers * (ctx.settings.NbrPings + 3.0);
    const double floor = 3.0 * ctx.settings.QueryResp / 1000.0 + packets / ctx.settings.SendRate;
    const double silentWait = ctx.settings.QueryResp / 1000.0;
    const double longest = std::max(floor, silentWait);
    const std::string expected =
        std::to_string(kServers) + " servers, " + std::to_string(kServers) + " pass the filters.";

    double firstTotal = 0, endTotal = 0;
    int nWrong = 0;
    for (auto _ : state) {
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
