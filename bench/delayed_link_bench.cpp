// The delayed link itself, beside the probe pass over it: the kernel's ping
// across the link, to each kind of server, idle and at the pass's pace, and
// one bare query.
#include "bench/LinkedServers.h"
#include "bench/PacedEcho.h"
#include "probe/ServerReply.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kLifetimeMs = 120000;
constexpr int kQueryWaitMs = 1000;

bool NeedRoot(benchmark::State& state) {
    if (geteuid() == 0)
        return true;
    state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
    return false;
}

// One request from the client side over a plain socket: the round trip in
// milliseconds, or a negative value without a reply.
double BareQueryMs(const fixtures::NetNamespace& client, const std::string& address) {
    int fd = -1;
    client.RunInside([&fd] { fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); });
    if (fd < 0)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(26000);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    double ms = -1;
    const Clock::time_point start = Clock::now();
    if (sendto(fd, kServerInfoRequest, kServerInfoRequestSize, 0,
               reinterpret_cast<const sockaddr*>(&to),
               sizeof to) == static_cast<ssize_t>(kServerInfoRequestSize)) {
        pollfd p{fd, POLLIN, 0};
        unsigned char reply[255];
        if (poll(&p, 1, kQueryWaitMs) > 0 && recv(fd, reply, sizeof reply, 0) > 0)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(fd);
    return ms;
}

void BM_DelayedLink(benchmark::State& state) {
    if (!NeedRoot(state))
        return;
    bench::LinkedServers servers(200, kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    const bench::DelayedLink& link = servers.Link();
    const std::string& answer = servers.Address(servers.First(bench::ServerKind::Answer));
    const std::string& silent = servers.Address(servers.First(bench::ServerKind::QuerySilent));
    const std::string& absent = servers.Address(servers.First(bench::ServerKind::Absent));
    double rtt = 0;
    for (auto _ : state)
        rtt = link.PingMs(bench::DelayedLink::kServerEnd, 10);
    state.counters["link_rtt_ms"] = rtt;
    state.counters["answer_ping_ms"] = link.PingMs(answer, 5);
    state.counters["silent_ping_ms"] = link.PingMs(silent, 5);
    state.counters["absent_ping_ms"] = link.PingMs(absent, 2);
    state.counters["answer_query_ms"] = BareQueryMs(link.Client(), answer);
    state.counters["silent_query_ms"] = BareQueryMs(link.Client(), silent);
    state.counters["absent_query_ms"] = BareQueryMs(link.Client(), absent);
    // The pace of the probe pass, 2000 packets a second, for two seconds,
    // over every server that answers echo.
    std::vector<std::string> live;
    for (int i = 0; i < servers.Count(); ++i) {
        if (servers.Kind(i) != bench::ServerKind::Absent)
            live.push_back(servers.Address(i));
    }
    const bench::PacedEchoFigures loaded = bench::PacedEcho(link.Client(), live, 4000, 2000, 500);
    state.counters["paced_rtt_ms"] = loaded.averageMs;
    state.counters["paced_max_ms"] = loaded.maxMs;
    state.counters["paced_lost"] = loaded.nSent - loaded.nReplies;
    state.counters["dropped"] = static_cast<double>(link.Line()->Dropped());
}

} // namespace

BENCHMARK(BM_DelayedLink)->Iterations(1)->Unit(benchmark::kMillisecond);
