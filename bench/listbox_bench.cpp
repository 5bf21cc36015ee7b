// The sorted server list on the real widget offscreen: lines added one at a
// time in random ping order, and the list rebuilt from memory by the filter.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "bench/BenchSupport.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kServers = 5000;

void BM_ListBox_AddString(benchmark::State& state) {
    CVarnContext ctx;
    const std::unique_ptr<CBrowserDlg> window = bench::OpenWindow(ctx);
    CBrowserDlg& dlg = *window;
    bench::ClearServers(ctx.servers);
    bench::AddMeasuredServers(ctx.servers, kServers, 1);
    const std::vector<std::string> lines = bench::DisplayLines(ctx.servers);
    bench::ClearServers(ctx.servers);
    for (auto _ : state) {
        state.PauseTiming();
        dlg.m_ctlServerList.ResetContent();
        state.ResumeTiming();
        for (const std::string& line : lines)
            dlg.m_ctlServerList.AddString(line.c_str());
    }
    if (dlg.m_ctlServerList.GetCount() != kServers)
        state.SkipWithError("lines lost");
    state.SetItemsProcessed(state.iterations() * kServers);
    dlg.m_ctlServerList.ResetContent();
}

// As the probe pass shows servers: each line added, then the queue pumped.
// Argument: the number of servers, to show how the cost of a line grows.
void BM_ListBox_ShowServer(benchmark::State& state) {
    CVarnContext ctx;
    const std::unique_ptr<CBrowserDlg> window = bench::OpenWindow(ctx);
    CBrowserDlg& dlg = *window;
    const int nServers = static_cast<int>(state.range(0));
    bench::ClearServers(ctx.servers);
    bench::AddMeasuredServers(ctx.servers, nServers, 2);
    for (auto _ : state) {
        state.PauseTiming();
        dlg.m_ctlServerList.ResetContent();
        state.ResumeTiming();
        for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;)
            ShowServer(ctx, ctx.servers.GetNext(pos));
    }
    state.SetItemsProcessed(state.iterations() * nServers);
    dlg.m_ctlServerList.ResetContent();
    bench::ClearServers(ctx.servers);
}

// Argument: the ping limit; 0 leaves every filter off.
void BM_RefilterList(benchmark::State& state) {
    CVarnContext ctx;
    const std::unique_ptr<CBrowserDlg> window = bench::OpenWindow(ctx);
    CBrowserDlg& dlg = *window;
    bench::ClearServers(ctx.servers);
    bench::AddMeasuredServers(ctx.servers, kServers, 3);
    const Settings saved = ctx.settings;
    ctx.settings.ServPing = state.range(0) > 0;
    ctx.settings.PingTime = static_cast<int>(state.range(0));
    for (auto _ : state)
        RefilterList(ctx);
    state.counters["shown"] = dlg.m_ctlServerList.GetCount();
    state.SetItemsProcessed(state.iterations() * kServers);
    ctx.settings = saved;
    dlg.m_ctlServerList.ResetContent();
    bench::ClearServers(ctx.servers);
}

} // namespace

BENCHMARK(BM_ListBox_AddString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBox_ShowServer)->Arg(500)->Arg(kServers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefilterList)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);
