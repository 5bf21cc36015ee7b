// QuakeWorld masters: asked once with "c\n\0", their list read over several
// datagrams from their own address and port, ended by silence (the whole
// list then) or by the limits, and their servers added to the list as
// QuakeWorld servers beside those of the other masters.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/FetchMasters.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Clock.h"
#include "platform/os/PollWait.h"
#include "servers/ServerList.h"
#include "sources/MasterQuery.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/FakeQwMaster.h"
#include "tools/fixtures/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;
using fixtures::FakeMaster;
using fixtures::FakeQwMaster;
using fixtures::MasterEntry;
using Outcome = CMasterQuery::Outcome;

// The total cap is 20 waits, 4,000 ms by default, so that a test about silence does not run into
// it.
MasterQueryOptions QwOptions(int nWaitMs = 200) {
    MasterQueryOptions options;
    options.protocol = MasterProtocol::QuakeWorld;
    options.nWaitMs = nWaitMs;
    options.nMaxTotalMs = 20 * nWaitMs;
    return options;
}

std::vector<std::string> Texts(const std::vector<ServerAddress>& servers) {
    std::vector<std::string> out;
    for (const ServerAddress& a : servers)
        out.push_back(ServerText(a));
    return out;
}

// Drives the query on the real clock until it ends.
void RunQuery(CMasterQuery& query) {
    // At most 1,000 turns of up to 10 ms bound the loop to about ten seconds of waiting. A query
    // that hangs comes back unfinished, and the caller has to check Finished().
    for (int i = 0; i < 1000 && !query.Finished(); ++i) {
        Ready ready;
        PollWaits(query.Fds(), 10, ready);
        // Process is called even when no socket is ready, since the passing of time alone can end
        // the query.
        query.Process(ready, query.Clock().Now());
    }
}
} // namespace

TEST(QwMasterQuery, ReadsTheListOverDatagramsFromTheMastersOwnPortOnly) {
    const std::vector<MasterEntry> list = {
        {TestHost(11), 27500}, {TestHost(12), 27501}, {TestHost(11), 27500}, {TestHost(13), 28000},
        {"0.0.0.0", 27500},    {TestHost(14), 0},     {TestHost(15), 27500}};
    const std::vector<std::string> usable = {TestHost(11) + ":27500", TestHost(12) + ":27501",
                                             TestHost(13) + ":28000", TestHost(15) + ":27500"};
    struct Case {
        const char* what;
        int nPerDatagram;
        bool bForeign, bSilent;
        int nMaxServers;
        Outcome outcome;
        std::size_t nServers;
    };
    // Replies from another port end as Silent with no servers, just as if nothing had come. With a
    // limit of 2 and one entry a datagram, the first two servers are kept and the outcome is
    // Limited.
    const Case cases[] = {
        {"one datagram", 100, false, false, 5000, Outcome::Complete, 4},
        {"one entry a datagram", 1, false, false, 5000, Outcome::Complete, 4},
        {"from another port", 2, true, false, 5000, Outcome::Silent, 0},
        {"silent", 2, false, true, 5000, Outcome::Silent, 0},
        {"more servers than taken", 1, false, false, 2, Outcome::Limited, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a master on an address of its own, 1 to 5, apart from the listed hosts 11
        // to 15.
        FakeQwMaster master(TestHost(++n));
        ASSERT_TRUE(master.Ok());
        master.SetExtra(list);
        master.SetEntriesPerDatagram(c.nPerDatagram);
        master.SetForeign(c.bForeign);
        master.SetSilent(c.bSilent);
        MasterQueryOptions options = QwOptions();
        options.limits.nMaxServers = c.nMaxServers;
        // The games are not the QuakeWorld master's business: one request.
        CMasterQuery query(master.HostText().c_str(), {"DarkPlaces-Quake", "FTE-Quake"}, options,
                           RealClock());
        RunQuery(query);
        ASSERT_TRUE(query.Finished());
        EXPECT_EQ(query.GetOutcome(), c.outcome);
        EXPECT_EQ(master.ListRequests(), 1);
        EXPECT_EQ(query.Family(), ProtocolFamily::QuakeWorld);
        const std::vector<std::string> got = Texts(query.Servers());
        // The expected list is the first nServers of usable, so the order of arrival is checked as
        // well as the number; 0 gives an empty list.
        EXPECT_EQ(got, std::vector<std::string>(usable.begin(), usable.begin() + c.nServers));
    }
}

TEST(QwMasterQuery, TheListEndsOneWaitAfterItsLastDatagramOrAtTheTotalCap) {
    // Each number gives a different server, so the servers counted at the end equal the datagrams
    // sent.
    const auto datagram = [](int n) {
        return FakeQwMaster::BuildReplies({{"10.0.0." + std::to_string(n), 27500}}, 1)[0];
    };
    struct Case {
        const char* what;
        std::vector<std::chrono::milliseconds> at; // the list datagrams
        // The end is the last arrival, or the start if there was none, plus 300 ms, but no later
        // than the cap. Arrivals at 100 and 350 ms give 650 ms; after one at 750 ms the silence
        // would last until 1,050 ms, so the cap of 1,000 ms comes first and the outcome is
        // Partial.
        std::chrono::milliseconds end;
        Outcome outcome;
    };
    // A silence of 300 ms, at most 1,000 ms in all.
    const Case cases[] = {
        {"silent", {}, 300ms, Outcome::Silent},
        {"one datagram", {{100ms}}, 400ms, Outcome::Complete},
        {"each datagram starts the silence anew", {{100ms}, {350ms}}, 650ms, Outcome::Complete},
        {"cut at the cap", {{250ms}, {500ms}, {750ms}}, 1000ms, Outcome::Partial},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare socket plays the master, so that the test decides when each datagram is sent.
        // Port 0 lets the system choose one, which getsockname then tells.
        const int fd = fixtures::BindLoopback(TestHost(++n), 0, SOCK_DGRAM);
        ASSERT_GE(fd, 0);
        sockaddr_in local{};
        socklen_t length = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
        const std::string host = TestHost(n) + ":" + std::to_string(ntohs(local.sin_port));
        CManualClock clock;
        const TimePoint t0 = clock.Now();
        MasterQueryOptions options = QwOptions(300);
        options.nMaxTotalMs = 1000;
        CMasterQuery query(host.c_str(), {}, options, clock);
        // The host is a numeric address, so there is no lookup to wait for. Process has not been
        // called yet, so the request read below is one that the constructor sent.
        ASSERT_FALSE(query.Resolving());
        // The buffer is larger than the request, so a request with extra bytes would show in the
        // length instead of being cut to fit.
        std::uint8_t request[16];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        Ready ready;
        PollWaits({Wait{fd, false}}, 1000, ready);
        ASSERT_EQ(recvfrom(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from),
                           &fromLength),
                  3);
        // The zero byte is part of the request, hence the explicit lengths; without them both
        // strings would stop before it.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(request), 3), std::string("c\n\0", 3));
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            const std::vector<std::uint8_t> d = datagram(int(i) + 1);
            // The answer leaves from the socket that was asked, so it comes from the master's own
            // address and port and is accepted.
            sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            Ready got;
            PollWaits(query.Fds(), 1000, got);
            // The wait above runs in real time and does not move the manual clock. The clock has
            // to be set before Process, so that the arrival is dated at[i] and the silence is
            // counted from there.
            clock.Set(t0 + c.at[i]);
            query.Process(got, clock.Now());
            ASSERT_FALSE(query.Finished());
        }
        EXPECT_EQ(query.NextDue(), t0 + c.end);
        // With an empty Ready just the time can end the query: one nanosecond before the end it
        // must still run, and at the end it must be finished.
        clock.Set(t0 + c.end - 1ns);
        query.Process(Ready{}, clock.Now());
        EXPECT_FALSE(query.Finished());
        clock.Set(t0 + c.end);
        query.Process(Ready{}, clock.Now());
        EXPECT_TRUE(query.Finished());
        EXPECT_EQ(query.GetOutcome(), c.outcome);
        // A list cut at the cap keeps what had arrived, three servers in the last case.
        EXPECT_EQ(query.Servers().size(), c.at.size());
        close(fd);
    }
}

TEST(QwMasterQuery, StartAsksThemWithTheOtherMastersAndTheirServersAreQuakeWorlds) {
    CVarnContext ctx;
    ResetProgramState(ctx);
    ScopedProfile profile;
    CFakeViews views(ctx);
    FakeMaster dp(TestHost(1));
    FakeQwMaster qw(TestHost(2));
    FakeQwMaster off(TestHost(3));
    ASSERT_TRUE(dp.Ok() && qw.Ok() && off.Ok());
    // TestHost(22) is in both lists with the same port, so the two masters' answers meet in one
    // list entry.
    dp.SetList("DarkPlaces-Quake", {{TestHost(20), 26000}, {TestHost(22), 27500}});
    qw.SetExtra({{TestHost(21), 27500}, {TestHost(22), 27500}});
    ctx.settings.QueryResp = 300;
    CopyText(ctx.settings.MasterGames, "DarkPlaces-Quake");
    ctx.settings.Master1 = 1;
    CopyText(ctx.settings.MasterHost1, dp.HostText().c_str());
    ctx.settings.Master2 = ctx.settings.Master3 = 0;
    ctx.settings.QWMaster1 = 1;
    CopyText(ctx.settings.QWMasterHost1, qw.HostText().c_str());
    ctx.settings.QWMaster2 = 0;
    CopyText(ctx.settings.QWMasterHost2, "");
    ctx.settings.QWMaster3 = 0;
    // The third master is switched off but has a working host, so its request count shows that the
    // switch decides and not the text.
    CopyText(ctx.settings.QWMasterHost3, off.HostText().c_str());
    EXPECT_TRUE(AnyMasterEnabled(ctx.settings));
    // One query for the DarkPlaces master and one for the QuakeWorld master that is switched on.
    EXPECT_EQ(MakeEnabledMasterQueries(ctx.settings, RealClock()).size(), 2u);

    ctx.settings.NbrPings = 1;
    ctx.settings.PingResp = 150;
    // The checks below read the list straight away, so they rely on the run having ended when this
    // returns.
    StartUpdateRun(ctx);
    EXPECT_EQ(off.ListRequests(), 0) << "a master switched off is not asked";
    // A server missing from the list comes back as -1, so the check fails with a value instead of
    // going through a null pointer.
    const auto familyOf = [&ctx](const std::string& text) {
        const CServerInfo* info = ctx.servers.FindServer(text.c_str());
        return info ? static_cast<int>(info->m_family) : -1;
    };
    // The other master's list does not say which family a server speaks, so one known from there
    // alone stays Unknown.
    EXPECT_EQ(familyOf(TestHost(20) + ":26000"), static_cast<int>(ProtocolFamily::Unknown));
    EXPECT_EQ(familyOf(TestHost(21) + ":27500"), static_cast<int>(ProtocolFamily::QuakeWorld));
    // Listed by both: the QuakeWorld master tells what it speaks.
    EXPECT_EQ(familyOf(TestHost(22) + ":27500"), static_cast<int>(ProtocolFamily::QuakeWorld));
    ResetProgramState(ctx);
}
