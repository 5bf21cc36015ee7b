// A probe pass over 200 fake Quake servers on loopback, per server, beside
// the floor: one bare request and its reply per server over a plain socket.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/OneServerProbes.h"
#include "app/Settings.h"
#include "bench/BenchSupport.h"
#include "platform/os/IcmpEcho.h"
#include "probe/QueryPace.h"
#include "probe/ServerReply.h"
#include "servers/ServerList.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "ui/BrowserDlg.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kServers = 200;
constexpr int kWaitMs = 200;

std::string ServerAddress(int i) {
    return "127.0.6." + std::to_string(i + 1);
}

// The fake servers, started once and kept for the whole run.
const std::vector<std::unique_ptr<fixtures::FakeQuakeServer>>& Servers() {
    // The lambda runs on the first call only. Later benchmarks get the same servers, which stay
    // bound to their addresses until the program exits.
    static std::vector<std::unique_ptr<fixtures::FakeQuakeServer>> servers = [] {
        std::vector<std::unique_ptr<fixtures::FakeQuakeServer>> s;
        for (int i = 0; i < kServers; ++i) {
            s.push_back(std::make_unique<fixtures::FakeQuakeServer>(ServerAddress(i), 26000,
                                                                    30 * 60 * 1000));
            // Empty: a reply here is the whole exchange, as the bare query's
            // is; the players' walk has a benchmark of its own.
            s.back()->SetReply("Bench " + std::to_string(i), "e1m1", 0, 16);
        }
        return s;
    }();
    return servers;
}

// Each benchmark calls this first and must return on false, because SkipWithError only marks the
// run as failed and does not leave the function.
bool ServersReady(benchmark::State& state) {
    for (const auto& s : Servers()) {
        if (!s->Ok()) {
            state.SkipWithError("a fake server could not bind its address");
            return false;
        }
    }
    return true;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Argument: the ping switch of the pass.
void BM_ProbeAll(benchmark::State& state) {
    if (!ServersReady(state))
        return;
    const bool bPing = state.range(0) != 0;
    if (bPing && !LoadIcmpLibrary()) {
        state.SkipWithError("no ICMP echo socket: needs root or net.ipv4.ping_group_range");
        return;
    }
    CVarnContext ctx;
    const std::unique_ptr<CBrowserDlg> window = bench::OpenWindow(ctx);
    CBrowserDlg& dlg = *window;
    bench::ClearServers(ctx.servers);
    for (int i = 0; i < kServers; ++i)
        ctx.servers.AddServer(ServerAddress(i).c_str());
    const Settings saved = ctx.settings;
    ctx.settings.NbrPings = 4;
    ctx.settings.PingResp = kWaitMs;
    ctx.settings.QueryResp = kWaitMs;
    ctx.bStop = 0;
    double total = 0;
    int nShown = 0;
    for (auto _ : state) {
        dlg.m_ctlServerList.ResetContent();
        // The same servers every round, asked by the one window (the rounds
        // of the benchmark before this one too): the one-query-a-second rule
        // is waited out before the round, not in it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const auto start = std::chrono::steady_clock::now();
        ProbeAll(ctx, bPing);
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        nShown = dlg.m_ctlServerList.GetCount();
    }
    int nAnswered = 0;
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;)
        nAnswered += !ctx.servers.GetNext(pos)->m_bNoResponse;
    state.counters["ms_per_server"] =
        1000.0 * total / (static_cast<double>(state.iterations()) * kServers);
    state.counters["shown"] = nShown;
    state.counters["answered"] = nAnswered;
    ctx.settings = saved;
    dlg.m_ctlServerList.ResetContent();
    bench::ClearServers(ctx.servers);
}

// The query alone over every record, without the window's line and pumps.
void BM_QueryServer(benchmark::State& state) {
    CVarnContext ctx;
    if (!ServersReady(state))
        return;
    bench::ClearServers(ctx.servers);
    for (int i = 0; i < kServers; ++i)
        ctx.servers.AddServer(ServerAddress(i).c_str());
    ctx.bStop = 0;
    double total = 0;
    for (auto _ : state) {
        // A pace of its own: every round is a first round of these servers.
        CPacedClock clock(RealClock());
        const auto start = std::chrono::steady_clock::now();
        for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;)
            QueryServer(ctx.settings, ctx.servers.GetNext(pos), kWaitMs, clock);
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    int nAnswered = 0;
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;)
        nAnswered += !ctx.servers.GetNext(pos)->m_bNoResponse;
    state.counters["ms_per_server"] =
        1000.0 * total / (static_cast<double>(state.iterations()) * kServers);
    state.counters["answered"] = nAnswered;
    bench::ClearServers(ctx.servers);
}

// One plain datagram socket per server: send the request, wait for the reply.
bool BareQuery(const std::string& address) {
    // A new socket for each server, so opening and closing it is part of the measured floor.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(26000);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    bool bAnswered = false;
    // Connecting a datagram socket sends nothing. It fixes the peer, so send needs no address and
    // recv takes datagrams from this server only. A short send counts as no answer.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        send(fd, kServerInfoRequest, kServerInfoRequestSize, 0) ==
            static_cast<ssize_t>(kServerInfoRequestSize)) {
        // The wait ends after kWaitMs, so a silent server costs 200 ms and 200 of them would cost
        // 40 s a round. Any datagram with at least one byte counts as an answer; its content is
        // not checked.
        pollfd p{fd, POLLIN, 0};
        unsigned char reply[255];
        bAnswered = poll(&p, 1, kWaitMs) > 0 && recv(fd, reply, sizeof reply, 0) > 0;
    }
    close(fd);
    return bAnswered;
}

void BM_BareQuery(benchmark::State& state) {
    if (!ServersReady(state))
        return;
    double total = 0;
    int nAnswered = 0;
    for (auto _ : state) {
        // Reset each round, so the counter shows the last round's answers, out of 200, and not a
        // sum over rounds.
        nAnswered = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kServers; ++i)
            nAnswered += BareQuery(ServerAddress(i));
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    state.counters["ms_per_server"] =
        1000.0 * total / (static_cast<double>(state.iterations()) * kServers);
    state.counters["answered"] = nAnswered;
}

} // namespace

// UseManualTime makes the library take the times given to SetIterationTime. The fixed iteration
// count keeps it from repeating the pass until a minimum time is reached.
BENCHMARK(BM_ProbeAll)
    ->ArgName("ping")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryServer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuery)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
