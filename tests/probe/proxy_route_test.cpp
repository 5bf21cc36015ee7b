// Routes through qwfwd proxies: the proxies' pingstatus tables as they come
// off the wire, and the fastest way to a server through at most two of
// them, by a table of small scenes.
#include "probe/ProxyPings.h"
#include "probe/ProxyRoute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds 127.0.0.last. The address number holds its first octet in the low byte, so At(2, port)
// passes 0x0200007f, which lies in a little-endian machine's memory as 7f 00 00 02.
ServerAddress At(std::uint8_t last, std::uint16_t port) {
    return ServerAddress::FromIpv4(0x0000007fu | static_cast<std::uint32_t>(last) << 24, port);
}

// Writes a table as a proxy sends it: a five-byte header, then eight bytes an entry, four of
// address, two of port and two of ping. Two entries make 21 bytes.
std::vector<std::uint8_t> Reply(const std::vector<ProxyPing>& entries) {
    std::vector<std::uint8_t> out = {0xFF, 0xFF, 0xFF, 0xFF, 'n'};
    for (const ProxyPing& e : entries) {
        std::uint32_t ip = 0;
        e.server.Ipv4(ip);
        // The address number is already in wire order in memory, so its bytes are copied as they
        // lie; port and ping are split by hand, low byte first, so 300 goes out as 2C 01.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ip);
        out.insert(out.end(), bytes, bytes + 4);
        out.push_back(static_cast<std::uint8_t>(e.server.port & 0xFF));
        out.push_back(static_cast<std::uint8_t>(e.server.port >> 8));
        out.push_back(static_cast<std::uint8_t>(e.nPingMs & 0xFF));
        out.push_back(static_cast<std::uint8_t>(e.nPingMs >> 8));
    }
    return out;
}

// The same result vector serves every read. It holds two entries before the table of cases starts,
// so the refused datagrams also show that a failed read leaves nothing of an earlier table behind.
TEST(ProxyPings, ReadsEachEntryAndRefusesWhatIsNoTable) {
    const std::vector<ProxyPing> told = {{At(1, 27500), 12}, {At(2, 28501), 300}};
    std::vector<ProxyPing> got;
    const std::vector<std::uint8_t> whole = Reply(told);
    ASSERT_TRUE(ReadProxyPings(whole.data(), whole.size(), got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].server, At(2, 28501));
    EXPECT_EQ(got[1].nPingMs, 300) << "little-endian";

    struct Case {
        const char* what;
        std::vector<std::uint8_t> datagram;
        bool bTable;
        std::size_t nEntries;
    };
    std::vector<std::uint8_t> cut = whole;
    // 20 bytes remain: the first entry is whole, yet the datagram is refused outright rather than
    // read as far as it goes.
    cut.pop_back();
    std::vector<std::uint8_t> otherHeader = whole;
    otherHeader[4] = 'm';
    const std::vector<std::uint8_t> empty = Reply({});
    // Each entry lacks one thing, the port or the address. Such entries are skipped without
    // refusing the datagram.
    const std::vector<std::uint8_t> holes =
        Reply({{At(1, 0), 5}, {ServerAddress::FromIpv4(0, 1), 5}});
    // The ports run from 27000 to 27599, so no two entries name the same server and only the limit
    // can shorten the result.
    std::vector<ProxyPing> many;
    for (int i = 0; i < 600; ++i)
        many.push_back(
            {At(static_cast<std::uint8_t>(1 + i % 200), static_cast<std::uint16_t>(27000 + i)), i});
    const Case cases[] = {
        {"an entry cut short", cut, false, 0},
        {"another answer", otherHeader, false, 0},
        {"the header alone", empty, true, 0},
        {"no server at port or address 0", holes, true, 0},
        {"more than a table holds", Reply(many), true, kMaxProxyPings},
        {"four bytes", {0xFF, 0xFF, 0xFF, 0xFF}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadProxyPings(c.datagram.data(), c.datagram.size(), got), c.bTable);
        EXPECT_EQ(got.size(), c.nEntries);
    }
}

// A total adds the player's ping to the first proxy, the ping between proxies and the last proxy's
// ping to the server. For two hops beating one that is 10 + 15 + 20 = 45, against 100 through p1
// alone and 90 through p2 alone.
TEST(ProxyRoute, TheLowestTotalThroughOneOrTwoProxies) {
    const ServerAddress server = At(100, 27500);
    const ServerAddress p1 = At(1, 30000), p2 = At(2, 30000), p3 = At(3, 30000);
    struct Case {
        const char* what;
        std::vector<ProxyTable> proxies;
        std::vector<ServerAddress> hops; // empty: no route
        int nTotal;
    };
    // Several scenes hold a tempting wrong total: counting the -1 ping would give 9 instead of 45,
    // and passing through the server itself 5 + 1 + 30 = 36 instead of 40.
    const Case cases[] = {
        {"no proxy", {}, {}, 0},
        {"no proxy knows the server", {{p1, 20, {{p2, 5}}}, {p2, 30, {}}}, {}, 0},
        {"one proxy", {{p1, 20, {{server, 15}}}}, {p1}, 35},
        {"the nearer proxy is not the faster way",
         {{p1, 5, {{server, 80}}}, {p2, 30, {{server, 10}}}},
         {p2},
         40},
        {"two hops beat one",
         {{p1, 10, {{server, 90}, {p2, 15}}}, {p2, 70, {{server, 20}}}},
         {p1, p2},
         45},
        {"an unknown ping is never used",
         {{p1, 10, {{server, -1}}}, {p2, 40, {{server, 5}}}},
         {p2},
         45},
        {"a proxy the player cannot reach",
         {{p1, -1, {{server, 1}}}, {p2, 50, {{server, 5}}}},
         {p2},
         55},
        {"three hops are not taken", // p1, p2, p3 would make 20
         {{p1, 5, {{p2, 5}}}, {p2, 100, {{p3, 5}}}, {p3, 200, {{server, 5}}}},
         {p2, p3},
         110},
        {"the server itself is no proxy on its way",
         {{p1, 10, {{server, 30}}}, {server, 5, {{p1, 1}}}},
         {p1},
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ProxyRoute> route = BestProxyRoute(c.proxies, server);
        // Stops the test on a mismatch, so the route is read below only where one was expected and
        // found.
        ASSERT_EQ(route.has_value(), !c.hops.empty());
        if (!route)
            continue;
        EXPECT_EQ(route->hops, c.hops);
        EXPECT_EQ(route->nTotalMs, c.nTotal);
    }
}

// Both limits must be met, and meeting them exactly is enough: 52 against 62 saves just 10 ms, 170
// against 200 just 15 %. 171 against 200 saves 29 ms but fails on the share. A direct ping of -1
// means none is known, so any saving reckoned from it would be negative, and the route is still
// offered.
TEST(ProxyRoute, IsOfferedOnlyWhenTenMillisecondsAndFifteenPercentBetter) {
    struct Case {
        int nRoute;
        int nDirect;
        bool bBetter;
    };
    const Case cases[] = {
        {38, 62, true},                                        // 24 ms, 39 %
        {52, 62, true},                                        // 10 ms, 16 %
        {53, 62, false},                                       // 9 ms
        {170, 200, true},                                      // 30 ms, 15 %
        {171, 200, false},                                     // 29 ms, 14.5 %
        {80, 80, false},   {90, 80, false}, {500, 9999, true}, // no direct ping at all
        {500, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nRoute) + " against " + std::to_string(c.nDirect));
        EXPECT_EQ(RouteIsBetter(ProxyRoute{{}, c.nRoute}, c.nDirect), c.bBetter);
    }
}

} // namespace
