// Start as one run: the servers of a master that answers are probed and
// shown while another still waits, yet the store, the status lines and the
// end read as when the parts ran one after another.
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/TextServer.h"

#include <algorithm>

namespace {

using fixtures::FakeMaster;
using fixtures::FakeQuakeServer;
using fixtures::TextServer;
using Clock = std::chrono::steady_clock;

class UpdateRunOverlapTest : public ViewsTest {
protected:
    std::vector<std::string> ListOrder() const {
        std::vector<std::string> order;
        for (CServerList::POSITION pos = m_ctx.servers.GetHeadPosition(); pos;)
            order.emplace_back(ServerText(m_ctx.servers.GetNext(pos)->m_addr));
        return order;
    }
    // The status texts that begin with this host, in order.
    std::vector<std::string> StatusesOf(const std::string& host) const {
        std::vector<std::string> found;
        for (const std::string& text : m_views.m_statuses)
            if (text.rfind(host + ":", 0) == 0)
                found.push_back(text);
        return found;
    }
    void UseMaster(int n, const FakeMaster& master) {
        int Settings::*const on[] = {&Settings::Master1, &Settings::Master2, &Settings::Master3};
        char* const hosts[] = {m_ctx.settings.MasterHost1, m_ctx.settings.MasterHost2,
                               m_ctx.settings.MasterHost3};
        m_ctx.settings.*on[n - 1] = 1;
        CopyText(hosts[n - 1], sizeof m_ctx.settings.MasterHost1, master.HostText().c_str());
        static_assert(sizeof m_ctx.settings.MasterHost1 == sizeof m_ctx.settings.MasterHost3);
        CopyText(m_ctx.settings.MasterGames, "DarkPlaces-Quake");
    }
};

// Master 1 answers late, master 2 at once, a source lists one of both; the
// first line shows before master 1 has sent anything, and in the end the
// store holds the source's server, then master 1's, then master 2's.
TEST_F(UpdateRunOverlapTest, ASlowMasterDelaysNeitherTheFirstLineNorTheOrder) {
    const auto H = [](int n) { return TestHost(n); };
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    http.SetReply(H(4) + "\n" + H(1) + "\n");
    std::vector<std::unique_ptr<FakeQuakeServer>> servers;
    for (int n = 1; n <= 5; ++n) {
        servers.push_back(std::make_unique<FakeQuakeServer>(H(n), 26000, 20000));
        ASSERT_TRUE(servers.back()->Ok());
        servers.back()->SetReply("Server" + std::to_string(n), "e1m1", n, 8);
    }
    FakeMaster slow(H(100));
    FakeMaster fast(H(101));
    ASSERT_TRUE(slow.Ok() && fast.Ok());
    slow.SetMode(FakeMaster::Mode::Answer, 600);
    slow.SetList("DarkPlaces-Quake", {{H(2), 26000}, {H(3), 26000}, {H(5), 26000}});
    fast.SetList("DarkPlaces-Quake", {{H(5), 26000}, {H(1), 26000}, {H(3), 26000}});
    m_ctx.settings.QueryResp = 1500;
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1,
             ("http://127.0.0.1:" + std::to_string(http.Port()) + "/list").c_str());
    UseMaster(1, slow);
    UseMaster(2, fast);
    // A record of an earlier run stays behind the new ones and is probed.
    m_ctx.servers.AddServer(H(6).c_str());
    FakeQuakeServer old(H(6), 26000, 20000);
    ASSERT_TRUE(old.Ok());

    long slowSentAtFirstLine = -1;
    auto first = WhenThen([&] { return m_views.LineCount() > 0; },
                          [&] { slowSentAtFirstLine = slow.DatagramsSent(); });
    StartUpdateRun(m_ctx);

    EXPECT_EQ(slowSentAtFirstLine, 0);
    // The order received one part after another, read from the head.
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{H(5), H(3), H(2), H(1), H(4), H(6)}));
    EXPECT_EQ(Lines().size(), 6u);
    for (const auto& server : servers)
        EXPECT_EQ(server->WaitQuiet(), 1u);
    EXPECT_EQ(old.WaitQuiet(), 1u);
    // Each master's lines in its turn, and the masters after the source.
    EXPECT_EQ(StatusesOf(H(100)), (std::vector<std::string>{H(100) + ": waiting for response ...",
                                                            H(100) + ": 3 servers"}));
    EXPECT_EQ(StatusesOf(H(101)), (std::vector<std::string>{H(101) + ": waiting for response ...",
                                                            H(101) + ": 3 servers"}));
    const auto& all = m_views.m_statuses;
    const auto at = [&](const std::string& text) {
        return std::find(all.begin(), all.end(), text) - all.begin();
    };
    EXPECT_LT(at(H(100) + ": 3 servers"), at(H(101) + ": waiting for response ..."));
    EXPECT_LT(at("127.0.0.1: connecting ..."), at(H(100) + ": waiting for response ..."));
    EXPECT_EQ(Status(), "6 servers, 6 pass the filters.");
    ExpectIdle();
}

// A master that never answers holds its wait; the others' servers are
// probed and shown meanwhile, and its line still comes first.
TEST_F(UpdateRunOverlapTest, ASilentMasterDoesNotHoldTheOthersProbing) {
    const auto H = [](int n) { return TestHost(n); };
    FakeQuakeServer a(H(1), 26000, 20000);
    FakeQuakeServer b(H(2), 26000, 20000);
    ASSERT_TRUE(a.Ok() && b.Ok());
    a.SetReply("Alpha", "e1m1", 1, 8);
    b.SetReply("Beta", "e1m2", 2, 8);
    FakeMaster silent(H(100));
    FakeMaster answers(H(101));
    ASSERT_TRUE(silent.Ok() && answers.Ok());
    silent.SetMode(FakeMaster::Mode::Silent);
    answers.SetList("DarkPlaces-Quake", {{H(1), 26000}, {H(2), 26000}});
    m_ctx.settings.QueryResp = 1200;
    UseMaster(1, silent);
    UseMaster(2, answers);

    std::vector<std::string> whileSilent{"not reached"};
    auto both = WhenThen([&] { return m_views.LineCount() == 2; },
                         [&] { whileSilent = StatusesOf(H(100)); });
    StartUpdateRun(m_ctx);

    // Both lines showed while the silent master was still waited for.
    EXPECT_EQ(whileSilent, std::vector<std::string>{H(100) + ": waiting for response ..."});
    EXPECT_EQ(StatusesOf(H(100)), (std::vector<std::string>{H(100) + ": waiting for response ...",
                                                            H(100) + ": no response"}));
    EXPECT_EQ(StatusesOf(H(101)).back(), H(101) + ": 2 servers");
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{H(2), H(1)}));
    EXPECT_EQ(Status(), "1 of 2 masters did not answer: " + H(100) +
                            ": no response. 2 servers, 2 pass the filters.");
    ExpectIdle();
}

// A master that answers with an empty list has still been read: the
// records the store had are probed, and with none the run says so.
TEST_F(UpdateRunOverlapTest, AnEmptyAnswerCountsAsRead) {
    const auto H = [](int n) { return TestHost(n); };
    for (const bool bOldRecord : {true, false}) {
        SCOPED_TRACE(bOldRecord ? "a record from before" : "an empty store");
        m_views.m_statuses.clear();
        FakeMaster empty(H(100));
        ASSERT_TRUE(empty.Ok());
        empty.SetList("DarkPlaces-Quake", {});
        UseMaster(1, empty);
        FakeQuakeServer old(H(1), 26000, 20000);
        ASSERT_TRUE(old.Ok());
        if (bOldRecord)
            m_ctx.servers.AddServer(H(1).c_str());
        StartUpdateRun(m_ctx);
        EXPECT_EQ(StatusesOf(H(100)).back(), H(100) + ": 0 servers");
        EXPECT_EQ(old.WaitQuiet(), bOldRecord ? 1u : 0u);
        EXPECT_EQ(HasStatus("No servers were found!"), !bOldRecord);
        EXPECT_EQ(Status(), bOldRecord ? "1 server, 1 passes the filters."
                                       : "0 servers, 0 pass the filters.");
        ExpectIdle();
        m_ctx.servers.RemoveAll();
    }
}

// Stop while a master is waited for and servers are in flight: everything
// ends at once, what was shown stays, and nothing more is asked.
TEST_F(UpdateRunOverlapTest, StopEndsTheMastersTheSourcesAndTheProbingAtOnce) {
    const auto H = [](int n) { return TestHost(n); };
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    // The source's second piece would come long after the stop.
    http.SetReply({{H(3) + "\n", 0}, {H(4) + "\n", 8000}});
    FakeQuakeServer a(H(1), 26000, 20000);
    FakeQuakeServer late(H(2), 26000, 20000);
    ASSERT_TRUE(a.Ok() && late.Ok());
    a.SetReply("Alpha", "e1m1", 1, 8);
    late.SetLate(3000);
    FakeMaster silent(H(100));
    FakeMaster answers(H(101));
    ASSERT_TRUE(silent.Ok() && answers.Ok());
    silent.SetMode(FakeMaster::Mode::Silent);
    answers.SetList("DarkPlaces-Quake", {{H(2), 26000}, {H(1), 26000}});
    m_ctx.settings.QueryResp = 5000;
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1,
             ("http://127.0.0.1:" + std::to_string(http.Port()) + "/list").c_str());
    UseMaster(1, silent);
    UseMaster(2, answers);

    Clock::time_point stopped{};
    auto stop = WhenThen([&] { return m_views.LineCount() > 0; },
                         [&] {
                             stopped = Clock::now();
                             RequestStop(m_ctx);
                         });
    const auto start = Clock::now();
    StartUpdateRun(m_ctx);
    ASSERT_NE(stopped, Clock::time_point{});
    // Far less than any of the waits still running at the stop.
    EXPECT_LT(SecondsSince(start), 4.0);
    EXPECT_EQ(Status(), "Aborted!");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(LineOf(H(1)), 0);
    EXPECT_EQ(silent.WaitQuiet(), 1u);
    EXPECT_EQ(http.Connections(), 1);
    // The late server was asked once and never again.
    EXPECT_LE(late.WaitQuiet(), 1u);
    // The masters' lines wait for the sources' to end, as they always came
    // after them.
    EXPECT_TRUE(StatusesOf(H(100)).empty());
    EXPECT_TRUE(StatusesOf(H(101)).empty());
    ExpectIdle();
}

} // namespace

namespace {

// Two list sources, the first slow: both are asked at once, the fast one's
// server is shown before the slow one has answered, and the store and the
// status lines still follow the sources' fixed order.
TEST_F(UpdateRunOverlapTest, ListSourcesAreAskedAtOnceAndKeepTheirOrder) {
    const std::string slowServer = TestHost(11), fastServer = TestHost(12);
    TextServer slow("127.0.0.1", 0, 20000);
    TextServer fast("127.0.0.1", 0, 20000);
    ASSERT_TRUE(slow.Ok() && fast.Ok());
    slow.SetReply({{"", 0}, {slowServer + "\n", 1500}});
    fast.SetReply(fastServer + "\n");
    FakeQuakeServer a(slowServer, 26000, 20000), b(fastServer, 26000, 20000);
    ASSERT_TRUE(a.Ok() && b.Ok());
    const std::string slowUrl = "http://127.0.0.1:" + std::to_string(slow.Port()) + "/slow";
    const std::string fastUrl = "http://127.0.0.1:" + std::to_string(fast.Port()) + "/fast";
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1, slowUrl.c_str());
    m_ctx.settings.Http2 = 1;
    CopyText(m_ctx.settings.UserHttp2, fastUrl.c_str());

    bool bSlowKnownAtFirstLine = true;
    auto first = WhenThen(
        [&] { return m_views.LineCount() > 0; },
        [&] { bSlowKnownAtFirstLine = m_ctx.servers.FindServer(slowServer.c_str()) != nullptr; });
    StartUpdateRun(m_ctx);
    EXPECT_FALSE(bSlowKnownAtFirstLine) << "the fast source waited for the slow one";
    EXPECT_EQ(m_views.LineCount(), 2);
    // Added as one after another would have: the slow source's, then the fast one's.
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{fastServer, slowServer}));
    std::vector<std::size_t> receiving;
    for (const std::string& url : {slowUrl, fastUrl}) {
        const auto at = std::find_if(
            m_views.m_statuses.begin(), m_views.m_statuses.end(),
            [&](const std::string& text) { return text.rfind("Receiving " + url, 0) == 0; });
        ASSERT_NE(at, m_views.m_statuses.end()) << url;
        receiving.push_back(static_cast<std::size_t>(at - m_views.m_statuses.begin()));
    }
    EXPECT_LT(receiving[0], receiving[1]) << "the status lines keep the sources' order";
}

} // namespace
