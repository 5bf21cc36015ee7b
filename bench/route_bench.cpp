// Routes through qwfwd proxies over the 50 ms link: a pass of 600
// QuakeWorld servers with 80 proxies among them, then each proxy that
// answered asked for its pingstatus table within the pace, and every
// server's best route found. Goal: routes known within 1 s of the pass's end.
#include "app/RunDriver.h"
#include "bench/DelayedPass.h"
#include "bench/ServerPlan.h"
#include "probe/ProxyPingRun.h"
#include "probe/ProxyRoute.h"
#include "probe/QueryPace.h"
#include "servers/ProxyKind.h"
#include "servers/ServerLine.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {
constexpr int kGameServers = 600;
constexpr int kProxies = 80;
constexpr int kLifetimeMs = 5 * 60 * 1000;
constexpr double kRouteGoalS = 1.0;
using Clock = std::chrono::steady_clock;

// A pingstatus reply: a proxy's pings to a share of the servers (some
// fast, most slow) and to a few other proxies, at most 512 entries.
std::vector<std::uint8_t> Table(const std::vector<bench::PlannedServer>& plan,
                                const std::vector<int>& proxies, int nProxy) {
    // Five header bytes, then eight bytes an entry: address, port, ping.
    std::vector<std::uint8_t> out = {0xFF, 0xFF, 0xFF, 0xFF, 'n'};
    const auto add = [&](const bench::PlannedServer& s, int ping) {
        in_addr ip{};
        inet_pton(AF_INET, s.farm.address.c_str(), &ip);
        const auto* b = reinterpret_cast<const std::uint8_t*>(&ip.s_addr);
        // The address is already in network order, so its bytes are copied as they lie, while port
        // and ping go low byte first: port 27500 (0x6B6C) is written 6C 6B.
        out.insert(out.end(), b, b + 4);
        out.push_back(static_cast<std::uint8_t>(s.farm.port & 0xFF));
        out.push_back(static_cast<std::uint8_t>(s.farm.port >> 8));
        out.push_back(static_cast<std::uint8_t>(ping & 0xFF));
        out.push_back(static_cast<std::uint8_t>(ping >> 8));
    };
    int n = 0;
    // Each proxy lists every fourth server, shifted by its number, so any four proxies in a row
    // cover the whole plan. With 680 planned servers that is 170 entries; the cap of 500 leaves
    // room for the five proxies below within 512.
    for (int i = 0; i < static_cast<int>(plan.size()) && n < 500; ++i)
        if ((i + nProxy) % 4 == 0) {
            // For proxy 0, servers 0 and 20 get 5 ms, while server 4 gets 44 ms; the slow pings
            // run from 40 to 99.
            add(plan[static_cast<std::size_t>(i)], (i * 7 + nProxy) % 5 == 0 ? 5 : 40 + i % 60);
            ++n;
        }
    // The next five proxies in a ring, at 4 to 8 ms: proxy 79 lists proxies 0 to 4. The index
    // wraps at kProxies, so the list must be full before the first call.
    for (int k = 1; k <= 5; ++k)
        add(plan[static_cast<std::size_t>(
                proxies[static_cast<std::size_t>((nProxy + k) % kProxies)])],
            3 + k);
    return out;
}

void BM_ProxyRoutesAfterPass(benchmark::State& state) {
    if (geteuid() != 0) {
        state.SkipWithError("skipped: needs root to make network namespaces and tun devices");
        return;
    }
    bench::PlanShape shape;
    shape.families = {bench::GameFamily::QuakeWorld};
    shape.nUnknownEvery = 0;
    std::vector<bench::PlannedServer> plan = bench::MakePlan(kGameServers + kProxies, shape);
    // The proxies spread over the list, each one that answers.
    std::vector<int> proxies;
    // Among 680 indices only 85 leave remainder 3, so more than five that do not answer leave this
    // loop short of 80.
    for (int i = 0;
         i < static_cast<int>(plan.size()) && static_cast<int>(proxies.size()) < kProxies; i += 1)
        if (plan[static_cast<std::size_t>(i)].kind == bench::ServerKind::Answer && i % 8 == 3)
            proxies.push_back(i);
    // Fills the rest from the end, skipping remainder 3 so that no server is picked twice.
    for (int i = static_cast<int>(plan.size()) - 1;
         static_cast<int>(proxies.size()) < kProxies && i >= 0; --i)
        if (plan[static_cast<std::size_t>(i)].kind == bench::ServerKind::Answer && i % 8 != 3)
            proxies.push_back(i);
    // Runs once all proxies are picked, since each table names others, and before the servers are
    // built from the plan.
    for (int p = 0; p < kProxies; ++p)
        plan[static_cast<std::size_t>(proxies[static_cast<std::size_t>(p)])].farm.pingStatus =
            Table(plan, proxies, p);
    bench::LinkedServers servers(plan, kLifetimeMs);
    if (!servers.Ok()) {
        state.SkipWithError(servers.Error().c_str());
        return;
    }
    const ProbeOptions options = bench::DefaultProbeOptions();
    double passS = 0;
    double routeS = 0;
    double worstRouteS = 0;
    int nFound = 0;
    int nTables = 0;
    int nRoutes = 0;
    bool bBounded = true;
    for (auto _ : state) {
        // Fresh records each round, so no answer or ping carries over from the last one.
        std::vector<CServerInfo> records = bench::PlannedRecords(servers);
        servers.Link().Client().RunInside([&] {
            // One clock for both the pass and the pingstatus asks, so the asks are paced against
            // the queries just sent; a new one each round forgets the round before.
            CPacedClock clock(RealClock());
            CProbeRun run(options, clock);
            for (CServerInfo& record : records)
                run.Add(&record);
            CRunDriver driver(clock);
            driver.Add(run);
            const Clock::time_point start = Clock::now();
            // The time limit keeps a stuck pass from hanging the benchmark; bBounded then fails
            // the goal.
            while (!run.Finished() && Clock::now() - start < std::chrono::minutes(2))
                driver.Turn();
            bBounded = bBounded && run.Finished();
            driver.Remove(run);
            // Route time starts here, so it covers gathering the proxies, asking them and the
            // search below.
            const Clock::time_point passEnd = Clock::now();
            std::vector<ProxyAsk> asks;
            for (const CServerInfo& r : records)
                if (!r.m_bNoResponse && IsQwfwdProxy(r))
                    asks.push_back({r.m_addr, r.m_nPing == kUnmeasuredPing ? -1 : r.m_nPing});
            CProxyPingRun pings(asks, options.nQueryWaitMs, clock);
            driver.Add(pings);
            while (!pings.Finished() && Clock::now() - passEnd < std::chrono::minutes(1))
                driver.Turn();
            // The driver is declared before pings and outlives it, so the run is taken out first.
            driver.Remove(pings);
            int nWithRoute = 0;
            for (const CServerInfo& r : records) {
                if (IsQwfwdProxy(r) || r.m_family != ProtocolFamily::QuakeWorld)
                    continue;
                const std::optional<ProxyRoute> best = BestProxyRoute(pings.Tables(), r.m_addr);
                // Counts a server only when a route exists and beats its direct ping.
                nWithRoute += best && RouteIsBetter(*best, r.m_nPing);
            }
            const double s = std::chrono::duration<double>(Clock::now() - passEnd).count();
            passS += std::chrono::duration<double>(passEnd - start).count();
            routeS += s;
            worstRouteS = std::max(worstRouteS, s);
            // These counts are overwritten each round, so the counters show the last one; the
            // times are summed.
            nFound = static_cast<int>(asks.size());
            nTables = static_cast<int>(pings.Tables().size());
            nRoutes = nWithRoute;
            // Only the route phase is reported as the benchmark's time; the pass has its own
            // counter.
            state.SetIterationTime(s);
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pass_s"] = passS / n;
    state.counters["routes_s"] = routeS / n;
    state.counters["worst_routes_s"] = worstRouteS;
    state.counters["proxies_found"] = nFound;
    state.counters["tables"] = nTables;
    state.counters["routes"] = nRoutes;
    // Judged by the slowest round, not the mean: 0.6, 0.7 and 1.2 s average 0.83 s but miss the
    // goal.
    state.counters["goal_met"] =
        bBounded && worstRouteS <= kRouteGoalS && nFound == kProxies && nTables == kProxies;
}
} // namespace

BENCHMARK(BM_ProxyRoutesAfterPass)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
