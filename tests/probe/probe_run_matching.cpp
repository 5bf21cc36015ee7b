// The probe engine takes for each request only its own reply: a reply from
// the wrong address or port, from a stranger, too late, with the wrong
// identifier or sequence, or a second copy, answers nothing.
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeEchoResponder.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/LoopbackSocket.h"
#include "tools/fixtures/NetNamespace.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {
using fixtures::FakeEchoResponder;
using fixtures::FakeQuakeServer;
using probetest::Record;
using probetest::RunToEnd;
using probetest::Unanswered;

// Three of them for a query: long enough for a fixture on a busy machine.
constexpr int kWaitMs = 300;

ProbeOptions QueryOnly() {
    ProbeOptions o;
    o.bPing = false;
    o.nQueryWaitMs = kWaitMs;
    return o;
}

// Sends the datagram from a socket bound to from:0 to 127.0.0.1:port.
void SendFrom(const std::string& from, std::uint16_t port, const std::vector<std::uint8_t>& d) {
    const int fd = fixtures::BindLoopback(from, 0, SOCK_DGRAM);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(fd);
}

class ProbeRunMatching : public ::testing::Test {
protected:
    CPacedClock m_clock{RealClock()};
};
} // namespace

TEST_F(ProbeRunMatching, QueryReplyCountsOnlyFromTheServersOwnAddressAndPort) {
    // Each case's server stays silent itself; what comes instead must not answer it.
    FakeQuakeServer right("127.0.41.1");
    FakeQuakeServer wrongPort("127.0.41.2");
    FakeQuakeServer wrongAddress("127.0.41.3");
    FakeQuakeServer late("127.0.41.4");
    FakeQuakeServer stranger("127.0.41.5");
    ASSERT_TRUE(right.Ok() && wrongPort.Ok() && wrongAddress.Ok() && late.Ok() && stranger.Ok());
    right.SetReply("right", "e1m1", 1, 2);
    wrongPort.SetReply("wrong port", "e1m2", 1, 2);
    ASSERT_TRUE(wrongPort.SetForgedSource("127.0.41.2", 0));
    wrongAddress.SetReply("wrong address", "e1m3", 1, 2);
    ASSERT_TRUE(wrongAddress.SetForgedSource("127.0.41.99", 26000));
    late.SetReply("late", "e1m4", 1, 2);
    late.SetLate(3 * kWaitMs + 150);
    stranger.SetSilent();
    // Its query, held back by the pace, keeps the run going until the late
    // reply has come.
    FakeQuakeServer keeper("127.0.41.6");
    ASSERT_TRUE(keeper.Ok());
    keeper.SetSilent();

    auto rRight = Record("127.0.41.1");
    auto rWrongPort = Record("127.0.41.2");
    auto rWrongAddress = Record("127.0.41.3");
    auto rLate = Record("127.0.41.4");
    auto rStranger = Record("127.0.41.5");
    auto rKeeper = Record("127.0.41.6");
    m_clock.Pace().NoteSent(rKeeper->m_addr, m_clock.Now());
    CProbeRun run(QueryOnly(), m_clock);
    for (CServerInfo* info : {rRight.get(), rWrongPort.get(), rWrongAddress.get(), rLate.get(),
                              rStranger.get(), rKeeper.get()})
        run.Add(info);
    // Once the stranger's fixture has the query, someone not asked answers
    // the engine's port with a reply in the stranger's name.
    bool bSentStranger = false;
    RunToEnd(run, 10000, [&] {
        if (!bSentStranger && !stranger.Received().empty()) {
            SendFrom("127.0.41.98", stranger.LastSenderPort(),
                     FakeQuakeServer::BuildReply("x", "stranger", "e1m5", 1, 2));
            bSentStranger = true;
        }
    });
    ASSERT_TRUE(run.Finished());
    ASSERT_TRUE(bSentStranger);
    EXPECT_EQ(rRight->m_strHostName, "right");
    EXPECT_FALSE(rRight->m_bNoResponse);
    for (const CServerInfo* info :
         {rWrongPort.get(), rWrongAddress.get(), rLate.get(), rStranger.get(), rKeeper.get()}) {
        SCOPED_TRACE(ServerText(info->m_addr));
        EXPECT_TRUE(Unanswered(*info)) << info->m_strHostName;
    }
    // At least: other programs' stray queries to 127/8 may land here too.
    EXPECT_GE(late.WaitQuiet(), 1u);
    EXPECT_GE(keeper.WaitQuiet(), 1u);
}

TEST_F(ProbeRunMatching, EachServerGetsOnlyItsOwnReply) {
    // Replies come back in an order of their own, so each must find its server.
    constexpr int kServers = 40;
    std::vector<std::unique_ptr<FakeQuakeServer>> fixtures;
    std::vector<std::unique_ptr<CServerInfo>> records;
    CProbeRun run(QueryOnly(), m_clock);
    for (int i = 0; i < kServers; ++i) {
        const std::string address = "127.0.42." + std::to_string(i + 1);
        const std::uint16_t port = static_cast<std::uint16_t>(i % 3 == 0 ? 27001 : 26000);
        fixtures.push_back(std::make_unique<FakeQuakeServer>(address, port));
        ASSERT_TRUE(fixtures.back()->Ok());
        fixtures.back()->SetReply("host " + std::to_string(i), "map" + std::to_string(i), i % 17,
                                  20 + i % 5);
        fixtures.back()->SetLate((kServers - i) * 3 % 70);
        records.push_back(Record(address, port));
        run.Add(records.back().get());
    }
    const std::vector<CServerInfo*> done = RunToEnd(run);
    ASSERT_EQ(done.size(), static_cast<std::size_t>(kServers));
    for (int i = 0; i < kServers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i]->m_strHostName, "host " + std::to_string(i));
        EXPECT_EQ(records[i]->m_strMapName, "map" + std::to_string(i));
        EXPECT_EQ(records[i]->m_nPlayers, i % 17);
        EXPECT_EQ(records[i]->m_nMaxPlayers, 20 + i % 5);
        EXPECT_FALSE(records[i]->m_bNoResponse);
        EXPECT_GE(fixtures[i]->Received().size(), 1u);
    }
}

TEST_F(ProbeRunMatching, EchoReplyCountsOnlyWithItsIdentifierSequenceAndSource) {
    SKIP_UNLESS_ROOT("a network namespace and a raw-socket echo responder");
    fixtures::NetNamespace ns("probe-match");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    // The kernel stays quiet, so that only the responder's replies come.
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    constexpr int kPings = 3;
    constexpr int kPingWaitMs = 150;
    struct Case {
        const char* address;
        FakeEchoResponder::Rule rule;
        int nAnswered;
    };
    using Rule = FakeEchoResponder::Rule;
    const Case cases[] = {
        {"127.0.43.1", Rule::Answer, kPings},   {"127.0.43.2", Rule::WrongIdentifier, 0},
        {"127.0.43.3", Rule::WrongSequence, 0}, {"127.0.43.4", Rule::WrongSource, 0},
        {"127.0.43.5", Rule::Late, 0},          {"127.0.43.6", Rule::DuplicateFirst, 1},
        {"127.0.43.7", Rule::Silent, 0},
    };
    std::unique_ptr<FakeEchoResponder> responder;
    std::vector<std::unique_ptr<FakeQuakeServer>> quake;
    std::unique_ptr<FakeQuakeServer> keeper;
    ProbeOptions options;
    options.nPings = kPings;
    options.nPingWaitMs = kPingWaitMs;
    options.nQueryWaitMs = kPingWaitMs;
    CProbeRun run(options, m_clock);
    std::vector<std::unique_ptr<CServerInfo>> records;
    bool bOpened = false;
    ASSERT_TRUE(ns.RunInside([&] {
        responder = std::make_unique<FakeEchoResponder>();
        for (const Case& c : cases) {
            responder->SetRule(c.address, c.rule, 2 * kPingWaitMs);
            quake.push_back(std::make_unique<FakeQuakeServer>(c.address));
            records.push_back(Record(c.address));
            run.Add(records.back().get());
        }
        // Its silent query keeps the run going until the late replies have come.
        keeper = std::make_unique<FakeQuakeServer>("127.0.43.50");
        keeper->SetSilent();
        responder->SetRule("127.0.43.50", Rule::Answer);
        records.push_back(Record("127.0.43.50"));
        run.Add(records.back().get());
        probetest::Turn(run, 0); // the engine's sockets open in the namespace
        bOpened = true;
    }));
    ASSERT_TRUE(bOpened && responder->Ok());
    RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    if (records[0]->m_nPing == probetest::kEarlierPing)
        GTEST_SKIP() << "no echo socket could be opened";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CServerInfo& info = *records[i];
        SCOPED_TRACE(c.address);
        EXPECT_EQ(responder->Requests(c.address), kPings);
        EXPECT_EQ(info.m_nTimeouts, kPings - c.nAnswered);
        if (c.nAnswered == 0) {
            // The query answered: the server is up and its ping is the
            // query's own round trip; the unanswered echoes still count.
            EXPECT_GE(info.m_nPing, 0);
            EXPECT_LT(info.m_nPing, kPingWaitMs);
            EXPECT_FALSE(info.m_bNoResponse);
        } else {
            EXPECT_GE(info.m_nPing, 0);
            EXPECT_LE(info.m_nPing, kPingWaitMs);
            EXPECT_FALSE(info.m_bNoResponse) << "the query was answered";
        }
        EXPECT_EQ(info.m_strHostName, "Varn fixture");
    }
}
