// What the probe engine leaves in each record is what probing the servers
// one at a time leaves: over hundreds of loopback servers that answer, stay
// silent, answer late or malformed, or have no port open; with the kernel's
// echo answering or not; and without sockets.
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/NetNamespace.h"
#include "tools/fixtures/ProcessTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;
using fixtures::FakeQuakeServer;
using probetest::kEarlierMaxPlayers;
using probetest::kEarlierPing;
using probetest::kEarlierPlayers;
using probetest::kEarlierTimeouts;
using probetest::Record;
using probetest::RunToEnd;
using probetest::Unanswered;

// Long enough that a fixture slowed by a busy machine still answers within
// the waits its case gives it.
constexpr int kWaitMs = 500;

enum class Kind {
    Answer,
    LateWithin, // after the first wait, within the three
    LateBeyond, // after the three waits
    Silent,
    Malformed,          // one datagram that is no reply, then nothing
    MalformedThenValid, // the bad one spends a wait, the good one comes in the next
    TooLongThenValid,
    ThreeMalformed, // spends all three waits at once
    PortClosed,     // nothing bound: the port is refused
    WrongPort,      // the reply comes from another port of the server's address
};
constexpr Kind kKinds[] = {Kind::Answer,           Kind::LateWithin,     Kind::LateBeyond,
                           Kind::Silent,           Kind::Malformed,      Kind::MalformedThenValid,
                           Kind::TooLongThenValid, Kind::ThreeMalformed, Kind::PortClosed,
                           Kind::WrongPort};

const char* Name(Kind k) {
    switch (k) {
    case Kind::Answer:
        return "answer";
    case Kind::LateWithin:
        return "late within";
    case Kind::LateBeyond:
        return "late beyond";
    case Kind::Silent:
        return "silent";
    case Kind::Malformed:
        return "malformed";
    case Kind::MalformedThenValid:
        return "malformed then valid";
    case Kind::TooLongThenValid:
        return "too long then valid";
    case Kind::ThreeMalformed:
        return "three malformed";
    case Kind::PortClosed:
        return "port closed";
    case Kind::WrongPort:
        return "wrong port";
    }
    return "?";
}

bool IsAnswered(Kind k) {
    return k == Kind::Answer || k == Kind::LateWithin || k == Kind::MalformedThenValid ||
           k == Kind::TooLongThenValid;
}

// A loopback server of the kind, or none for a closed port.
struct Server {
    Kind kind;
    std::string address;
    std::uint16_t port;
    std::string host;
    std::string map;
    int players;
    int maxPlayers;
    std::unique_ptr<FakeQuakeServer> fixture;
};

Server MakeServer(Kind kind, const std::string& address, std::uint16_t port, int n) {
    Server s{kind,   address,    port,   "host" + std::to_string(n), "map" + std::to_string(n % 50),
             n % 16, 16 + n % 8, nullptr};
    if (kind == Kind::PortClosed)
        return s;
    s.fixture = std::make_unique<FakeQuakeServer>(address, port, 30000);
    FakeQuakeServer& f = *s.fixture;
    f.SetReply(s.host, s.map, s.players, s.maxPlayers);
    const Bytes valid =
        FakeQuakeServer::BuildReply(address, s.host, s.map, s.players, s.maxPlayers);
    const Bytes bad = {0x80, 0x00, 0x00, 0x09, 0x83, 'a', 0, 'h', 0};
    const Bytes tooLong = FakeQuakeServer::BuildReply("a", std::string(300, 'h'), "m", 1, 2);
    switch (kind) {
    case Kind::LateWithin:
        f.SetLate(kWaitMs + kWaitMs / 4);
        break;
    case Kind::LateBeyond:
        f.SetLate(3 * kWaitMs + 200);
        break;
    case Kind::Silent:
        f.SetSilent();
        break;
    case Kind::Malformed:
        f.SetRawReply(bad);
        break;
    case Kind::MalformedThenValid:
        f.SetRawReplies({bad, valid}, kWaitMs / 4);
        break;
    case Kind::TooLongThenValid:
        f.SetRawReplies({tooLong, valid}, kWaitMs / 4);
        break;
    case Kind::ThreeMalformed:
        f.SetRawReplies({bad, bad, bad}, 10);
        break;
    case Kind::WrongPort:
        f.SetForgedSource(address, 0);
        break;
    default:
        break;
    }
    return s;
}

// An answer fills names and counts and clears a mark of an earlier probe;
// no answer empties the names, keeps the counts and sets the mark.
void ExpectQueryOutcome(const Server& s, const CServerInfo& info, int bEarlierMark) {
    if (IsAnswered(s.kind)) {
        EXPECT_EQ(info.m_strHostName, s.host);
        EXPECT_EQ(info.m_strMapName, s.map);
        EXPECT_EQ(info.m_nPlayers, s.players);
        EXPECT_EQ(info.m_nMaxPlayers, s.maxPlayers);
        EXPECT_FALSE(info.m_bNoResponse) << "earlier mark " << bEarlierMark;
    } else {
        EXPECT_TRUE(Unanswered(info)) << info.m_strHostName;
    }
}

class ProbeRunOutcome : public ::testing::Test {
protected:
    CPacedClock m_clock{RealClock()};
    void SetUp() override { ResetProgramState(); }
};
} // namespace

TEST_F(ProbeRunOutcome, HundredsOfLoopbackServersGetWhatOneAtATimeProbingGives) {
    constexpr int kServers = 320;
    constexpr int kMaxInFlight = 64;
    constexpr int kPings = 2;
    std::vector<Server> servers;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options;
    options.nPings = kPings;
    options.nPingWaitMs = 2 * kWaitMs;
    options.nQueryWaitMs = kWaitMs;
    options.nMaxInFlight = kMaxInFlight;
    CProbeRun run(options, m_clock);
    int nClosed = 0;
    for (int i = 0; i < kServers; ++i) {
        Kind kind = kKinds[i % std::size(kKinds)];
        // Refusals are rate-limited by the kernel; a few dozen stay within its burst.
        if (kind == Kind::PortClosed && ++nClosed > 20)
            kind = Kind::Answer;
        const std::string address =
            "127.0." + std::to_string(44 + i / 200) + "." + std::to_string(1 + i % 200);
        const std::uint16_t port = static_cast<std::uint16_t>(i % 7 == 0 ? 27001 : 26000);
        servers.push_back(MakeServer(kind, address, port, i));
        if (servers.back().fixture) {
            ASSERT_TRUE(servers.back().fixture->Ok()) << address;
        }
        records.push_back(Record(address, port, i % 2));
        run.Add(records.back().get());
    }
    EXPECT_EQ(run.Total(), kServers);
    int nMostInFlight = 0; // of the servers holding a place
    std::vector<CServerInfo*> done =
        RunToEnd(run, 30000, [&] { nMostInFlight = std::max(nMostInFlight, run.Holding()); });
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(run.Done(), kServers);
    EXPECT_EQ(run.InFlight(), 0);
    EXPECT_LE(nMostInFlight, kMaxInFlight);
    ASSERT_EQ(done.size(), static_cast<std::size_t>(kServers));
    std::sort(done.begin(), done.end());
    EXPECT_EQ(std::unique(done.begin(), done.end()), done.end()) << "each reported once";

    const bool bEcho = probetest::EchoSocketOpens();
    if (!bEcho)
        std::printf("no echo socket here: an answered query's round trip is the ping\n");
    for (int i = 0; i < kServers; ++i) {
        const Server& s = servers[i];
        const CServerInfo& info = *records[i];
        SCOPED_TRACE(s.address + ":" + std::to_string(s.port) + " " + Name(s.kind));
        ExpectQueryOutcome(s, info, i % 2);
        if (s.fixture) {
            // One query, sent once; another program's stray query may add one.
            EXPECT_GE(s.fixture->Received().size(), 1u);
            EXPECT_LE(s.fixture->Received().size(), 2u);
        }
        if (bEcho) {
            // Loopback answers every echo.
            EXPECT_EQ(info.m_nTimeouts, 0);
            EXPECT_GE(info.m_nPing, 0);
            EXPECT_LE(info.m_nPing, options.nPingWaitMs);
        } else if (IsAnswered(s.kind)) {
            // The reply came within the query's three waits.
            EXPECT_EQ(info.m_nTimeouts, 0);
            EXPECT_GE(info.m_nPing, 0);
            EXPECT_LE(info.m_nPing, 3 * options.nQueryWaitMs);
        } else {
            EXPECT_EQ(info.m_nPing, kEarlierPing);
            EXPECT_EQ(info.m_nTimeouts, kEarlierTimeouts);
        }
    }
}

TEST_F(ProbeRunOutcome, OneInFlightProbesTheServersOneAfterAnotherInListOrder) {
    constexpr int kServers = 8;
    std::vector<std::unique_ptr<FakeQuakeServer>> fixtures;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options;
    options.nPings = 2;
    options.nPingWaitMs = kWaitMs;
    options.nQueryWaitMs = kWaitMs;
    options.nMaxInFlight = 1;
    CProbeRun run(options, m_clock);
    // Added in an order unlike the addresses', so that no other order passes.
    const int order[kServers] = {5, 2, 7, 0, 3, 6, 1, 4};
    for (int i : order) {
        const std::string address = "127.0.47." + std::to_string(i + 1);
        fixtures.push_back(std::make_unique<FakeQuakeServer>(address));
        ASSERT_TRUE(fixtures.back()->Ok());
        fixtures.back()->SetLate(20);
        records.push_back(Record(address));
        run.Add(records.back().get());
    }
    const std::vector<CServerInfo*> done =
        RunToEnd(run, 20000, [&] { EXPECT_LE(run.InFlight(), 1); });
    ASSERT_EQ(done.size(), static_cast<std::size_t>(kServers));
    long last = -1;
    for (int i = 0; i < kServers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(done[i], records[i].get()) << "finished in list order";
        const std::vector<long> arrivals = fixtures[i]->ArrivalNumbers();
        ASSERT_EQ(arrivals.size(), 1u);
        EXPECT_GT(arrivals[0], last) << "queried after the server before it";
        last = arrivals[0];
        EXPECT_FALSE(records[i]->m_bNoResponse);
    }
}

TEST_F(ProbeRunOutcome, WithoutSocketsTheRecordKeepsWhatItHad) {
    FakeQuakeServer server("127.0.48.2");
    ASSERT_TRUE(server.Ok());
    struct Case {
        bool bPing;
        bool bQuery;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::to_string(c.bPing) + std::to_string(c.bQuery));
        ProbeOptions options;
        options.bPing = c.bPing;
        options.bQuery = c.bQuery;
        options.nQueryWaitMs = kWaitMs;
        auto info = Record("127.0.48.2");
        CProbeRun run(options, m_clock);
        run.Add(info.get());
        {
            fixtures::ScopedNoFreeDescriptors full;
            ASSERT_TRUE(full.Ok());
            // Called on the run itself: the sanitizer's check of a call
            // through the interface needs a descriptor of its own.
            run.Process(Ready{}, SteadyClock::now());
        }
        RunToEnd(run);
        ASSERT_TRUE(run.Finished());
        EXPECT_EQ(run.Done(), 1);
        EXPECT_EQ(info->m_nPing, kEarlierPing);
        EXPECT_EQ(info->m_nTimeouts, kEarlierTimeouts);
        EXPECT_FALSE(info->m_bNoResponse);
        EXPECT_EQ(info->m_nPlayers, kEarlierPlayers);
        EXPECT_EQ(info->m_nMaxPlayers, kEarlierMaxPlayers);
        EXPECT_EQ(info->m_strHostName, c.bQuery ? "" : "old host");
    }
    EXPECT_TRUE(server.Received().empty());
}

namespace {
// Runs the echo series alone over the addresses, the sockets opened inside
// ns when it is given.
void EchoRun(const fixtures::NetNamespace* ns, int nPings, int nWaitMs,
             const std::vector<CServerInfo*>& records) {
    ProbeOptions options;
    options.bQuery = false;
    options.nPings = nPings;
    options.nPingWaitMs = nWaitMs;
    CPacedClock clock(RealClock());
    CProbeRun run(options, clock);
    for (CServerInfo* info : records)
        run.Add(info);
    if (ns) {
        ASSERT_TRUE(ns->RunInside([&] { probetest::Turn(run, 0); }));
    }
    RunToEnd(run);
    ASSERT_TRUE(run.Finished());
}
} // namespace

TEST_F(ProbeRunOutcome, LoopbackEchoAnswersWithEitherKindOfSocket) {
    // The default namespace, and one whose ping sockets admit everybody.
    std::unique_ptr<fixtures::NetNamespace> ns;
    if (RunningAsRoot()) {
        ns = std::make_unique<fixtures::NetNamespace>("probe-pingsock");
        if (!ns->Ok() || !ns->SetSysctl("net/ipv4/ping_group_range", "0 2147483647"))
            ns.reset();
    }
    if (!ns)
        std::printf("ping sockets in a namespace need root; the default socket alone is tried\n");
    std::vector<const fixtures::NetNamespace*> places = {nullptr};
    if (ns)
        places.push_back(ns.get());
    for (const fixtures::NetNamespace* where : places) {
        SCOPED_TRACE(where ? "ping socket" : "default");
        auto a = Record("127.0.49.1");
        auto b = Record("127.0.49.2", 26000, 1);
        EchoRun(where, 3, 500, {a.get(), b.get()});
        if (a->m_nPing == kEarlierPing) {
            std::printf("no echo socket could be opened here\n");
            continue;
        }
        for (const CServerInfo* info : {a.get(), b.get()}) {
            EXPECT_EQ(info->m_nTimeouts, 0);
            EXPECT_GE(info->m_nPing, 0);
            EXPECT_LE(info->m_nPing, 500);
            EXPECT_EQ(info->m_strHostName, "old host") << "no query";
        }
        // The mark is the query's: an echo series alone leaves it be.
        EXPECT_FALSE(a->m_bNoResponse);
        EXPECT_TRUE(b->m_bNoResponse);
        // No request: no timeouts, and no ping.
        auto none = Record("127.0.49.3");
        EchoRun(where, 0, 500, {none.get()});
        EXPECT_EQ(none->m_nPing, 9999);
        EXPECT_EQ(none->m_nTimeouts, 0);
        EXPECT_FALSE(none->m_bNoResponse);
    }
}

TEST_F(ProbeRunOutcome, UnansweredEchoSeriesTimesOutEveryRequest) {
    SKIP_UNLESS_ROOT("a network namespace whose kernel ignores echo requests");
    fixtures::NetNamespace ns("probe-mute");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    auto info = Record("127.0.49.4");
    info->m_nPing = 5; // as an earlier series left it
    EchoRun(&ns, 3, kWaitMs, {info.get()});
    if (info->m_nTimeouts == kEarlierTimeouts)
        GTEST_SKIP() << "no echo socket could be opened";
    EXPECT_EQ(info->m_nPing, 9999);
    EXPECT_EQ(info->m_nTimeouts, 3);
    EXPECT_FALSE(info->m_bNoResponse) << "no query ran";
}
