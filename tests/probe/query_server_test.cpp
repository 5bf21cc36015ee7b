// The server-information query against fake Quake servers on loopback.
#include "app/Context.h"
#include "app/OneServerProbes.h"
#include "platform/os/BoundedText.h"
#include "probe/QueryPace.h"
#include "probe/ServerReply.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;
using fixtures::FakeQuakeServer;

// Runs QueryServer against fake servers on loopback and checks what it leaves in the server's
// record. Record puts known old values in place, Query runs one probe, and ExpectNoAnswer tells a
// failed probe from an answered or skipped one. Each test uses a loopback host number of its own,
// and m_clock, new for each test, carries the memory of when servers were asked. The fake server's
// reply mode has to be set before Query is called, because the probe has finished when Query
// returns.
class QueryServerTest : public ::testing::Test {
protected:
    CVarnContext m_ctx;
    void SetUp() override { ResetProgramState(m_ctx); }
    // AbortBeforeTheCallProbesNothing leaves the flag at 1, and a set flag makes QueryServer skip
    // its probe.
    void TearDown() override { m_ctx.bStop = 0; }

    // A record that earlier probes filled.
    CServerInfo* Record(const std::string& address) {
        // May be called again for an address already listed: the four fields are then put back to
        // their old values. The no-response mark is not among them, so a test that depends on its
        // start sets it itself.
        m_ctx.servers.AddServer(address.c_str());
        CServerInfo* info = m_ctx.servers.FindServer(address.c_str());
        info->m_strHostName = "old host";
        info->m_strMapName = "old map";
        info->m_nPlayers = 3;
        info->m_nMaxPlayers = 8;
        return info;
    }

    void Query(CServerInfo* info, int nWaitMs) {
        QueryServer(m_ctx.settings, info, nWaitMs, m_clock, nullptr, &m_ctx.bStop);
    }
    // Takes the caller's clock, and with it a separate pace memory, but passes no stop flag, so
    // bStop has no effect on queries made this way.
    void Query(CServerInfo* info, int nWaitMs, CPacedClock& clock) {
        QueryServer(m_ctx.settings, info, nWaitMs, clock);
    }

    CPacedClock m_clock{RealClock()};

    // A failed probe empties both names and leaves the counts alone. The 3 and 8 are the counts
    // Record wrote, so a test whose server answered first must have been told those same counts.
    static void ExpectNoAnswer(const CServerInfo* info) {
        EXPECT_EQ(info->m_strHostName, "");
        EXPECT_EQ(info->m_strMapName, "");
        EXPECT_EQ(info->m_nPlayers, 3);
        EXPECT_EQ(info->m_nMaxPlayers, 8);
        EXPECT_TRUE(info->m_bNoResponse);
    }

    // Polls up to 100 times at 10 ms, so it gives up after about a second. Expecting false
    // therefore costs that whole second.
    static bool WaitForDatagrams(const FakeQuakeServer& server, std::size_t count) {
        for (int i = 0; i < 100 && server.Received().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Counts again, since the loop also ends when its turns run out.
        return server.Received().size() >= count;
    }
};
} // namespace

TEST_F(QueryServerTest, AnswerFillsNamesAndCountsAndClearsAnEarlierMark) {
    for (int bEarlierMark : {0, 1}) {
        SCOPED_TRACE(bEarlierMark);
        // A server of its own each time: one server is asked once a second.
        const std::string address = TestHost(1 + 10 * bEarlierMark);
        FakeQuakeServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetReply("Ten chars!", "e1m1", 5, 16);
        CServerInfo* info = Record(address.c_str());
        info->m_bNoResponse = bEarlierMark;
        Query(info, 2000);
        EXPECT_EQ(info->m_strHostName, "Ten chars!");
        EXPECT_EQ(info->m_strMapName, "e1m1");
        EXPECT_EQ(info->m_nPlayers, 5);
        EXPECT_EQ(info->m_nMaxPlayers, 16);
        EXPECT_FALSE(info->m_bNoResponse) << "the mark tells of this probe alone";
    }
}

TEST_F(QueryServerTest, SendsTheTwelveByteRequestOnceFromAPortOfItsOwn) {
    FakeQuakeServer server(TestHost(2));
    ASSERT_TRUE(server.Ok());
    server.SetSilent();
    Query(Record(TestHost(2)), 100);
    ASSERT_TRUE(WaitForDatagrams(server, 1));
    const std::vector<Bytes> received = server.Received();
    // Query has already sat through its three waits of 100 ms, so a request repeated at each wait
    // would make this count larger than one.
    ASSERT_EQ(received.size(), 1u) << "the waits do not repeat the request";
    EXPECT_EQ(received[0], Bytes(std::begin(kServerInfoRequest), std::end(kServerInfoRequest)));
    EXPECT_EQ(received[0].size(), 12u);
    // Not the game's port: a local server bound there with address reuse
    // would otherwise take the replies.
    EXPECT_NE(server.LastSenderPort(), 26000);
    // A port of 0 would let the check above pass without telling anything.
    EXPECT_NE(server.LastSenderPort(), 0);
}

TEST_F(QueryServerTest, SilentServerCostsThreeWaitsThenTheMark) {
    FakeQuakeServer server(TestHost(3));
    ASSERT_TRUE(server.Ok());
    server.SetSilent();
    CServerInfo* info = Record(TestHost(3));
    // Three waits of 200 ms end about 600 ms after the send. Only the outcome is checked here, not
    // the time.
    Query(info, 200);
    ExpectNoAnswer(info);
}

TEST_F(QueryServerTest, AnsweredBeforeAndSilentNowEmptiesNamesKeepsCounts) {
    FakeQuakeServer server(TestHost(4));
    ASSERT_TRUE(server.Ok());
    // The counts match those Record writes, so ExpectNoAnswer can check after the second query
    // that they were kept.
    server.SetReply("Alive", "dm3", 3, 8);
    CServerInfo* info = Record(TestHost(4));
    Query(info, 1000);
    ASSERT_EQ(info->m_strHostName, "Alive");
    ASSERT_FALSE(info->m_bNoResponse);
    server.SetSilent();
    Query(info, 100);
    ExpectNoAnswer(info);
}

TEST_F(QueryServerTest, LateReplyIsTakenInALaterWait) {
    FakeQuakeServer server(TestHost(5));
    ASSERT_TRUE(server.Ok());
    server.SetReply("Slowpoke", "e2m2", 1, 4);
    // With waits of 200 ms, a reply 300 ms late misses the first wait and falls in the second,
    // which runs from 200 to 400 ms.
    server.SetLate(300);
    CServerInfo* info = Record(TestHost(5));
    Query(info, 200);
    EXPECT_EQ(info->m_strHostName, "Slowpoke");
    EXPECT_EQ(info->m_nMaxPlayers, 4);
    EXPECT_FALSE(info->m_bNoResponse);
    // One request in all: going on to the second wait sent nothing new.
    EXPECT_EQ(server.WaitQuiet(), 1u);
}

TEST_F(QueryServerTest, AbortBeforeTheCallProbesNothing) {
    FakeQuakeServer server(TestHost(6));
    ASSERT_TRUE(server.Ok());
    server.SetReply("Never read", "e1m1", 5, 16);
    CServerInfo* info = Record(TestHost(6));
    info->m_strHostName = "old host";
    m_ctx.bStop = 1;
    Query(info, 3000);
    // A stopped run starts nothing: the record stays as it was.
    EXPECT_EQ(info->m_strHostName, "old host");
    EXPECT_FALSE(info->m_bNoResponse);
    EXPECT_FALSE(WaitForDatagrams(server, 1));
}

TEST_F(QueryServerTest, MalformedDatagramsLeaveTheRecordSafe) {
    FakeQuakeServer server(TestHost(7));
    ASSERT_TRUE(server.Ok());
    // Put unchanged in front of each tail, so these bytes do not follow the tail's real length.
    const Bytes head = {0x80, 0x00, 0x00, 0x20, 0x83};
    auto with = [&](const std::string& tail) {
        Bytes b = head;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // Valid in shape, but longer than the 255-byte receive buffer.
    const Bytes tooLong = FakeQuakeServer::BuildReply("a", std::string(300, 'h'), "m", 1, 2);
    ASSERT_GT(tooLong.size(), 255u);
    struct Case {
        const char* what;
        Bytes datagram;
    };
    // The texts with NULs inside are given their lengths, 7 and 8, since a plain literal would end
    // at its first NUL. In the last case the parts around the host name take 13 bytes, so 243
    // letters make 256, one more than the buffer holds.
    const Case cases[] = {
        {"empty", {}},
        {"short", {0x80, 0x00}},
        {"address without NUL", with(TestHost(7) + ":26000")},
        {"two texts and bytes", with(std::string("a\0h\0\x05\x10\x03", 7))},
        {"three texts, two bytes", with(std::string("a\0h\0m\0\x05\x10", 8))},
        {"longer than 255 bytes", tooLong},
        {"one byte too long",
         FakeQuakeServer::BuildReply("a", std::string(256 - 13, 'h'), "m", 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetRawReply(c.datagram);
        CServerInfo* info = Record(TestHost(7));
        // The case before left the mark set and Record does not clear it. Without this line a
        // probe that forgot to set it would still pass.
        info->m_bNoResponse = 0;
        // The same server asked again at once: a clock, and pace, of its own.
        CPacedClock clock(RealClock());
        Query(info, 100, clock);
        ExpectNoAnswer(info);
    }
}

TEST_F(QueryServerTest, ReplyOfExactly255BytesIsRead) {
    FakeQuakeServer server(TestHost(8));
    ASSERT_TRUE(server.Ok());
    // The 13 bytes besides the host name are the 5 of the head, "a" and "m" with their NULs, the
    // host name's own NUL and three number bytes. So 242 letters fill the 255 bytes exactly.
    const Bytes full = FakeQuakeServer::BuildReply("a", std::string(255 - 13, 'h'), "m", 6, 12);
    ASSERT_EQ(full.size(), 255u);
    server.SetRawReply(full);
    CServerInfo* info = Record(TestHost(8));
    Query(info, 1000);
    EXPECT_EQ(info->m_strHostName, std::string(255 - 13, 'h'));
    EXPECT_EQ(info->m_strMapName, "m");
    EXPECT_EQ(info->m_nPlayers, 6);
    EXPECT_EQ(info->m_nMaxPlayers, 12);
    EXPECT_FALSE(info->m_bNoResponse);
}

TEST_F(QueryServerTest, NoServerBehindTheAddressGetsTheMark) {
    // Nothing listens there: the kernel's refusal counts as failed waits.
    CServerInfo* info = Record(TestHost(9));
    Query(info, 100);
    ExpectNoAnswer(info);
}
