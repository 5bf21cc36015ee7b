// The wait for a slot on a full server, on the manual clock against a fake
// server on loopback: one query at a time, each kInterval after the last
// answer, never more than the pace allows, until the count the list shows
// is below the slots; a record deleted meanwhile ends the wait untouched.
#include "app/Context.h"
#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "app/SlotWaitRun.h"
#include "platform/os/PollWait.h"
#include "servers/PlayerCount.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using fixtures::FakeQuakeServer;
using namespace std::chrono_literals;

class SlotWaitTest : public ::testing::Test {
protected:
    CVarnContext m_ctx;
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_ctx.settings.QueryResp = 150;
    }
    void TearDown() override { ResetProgramState(m_ctx); }
    // A turn as the command's driver gives it, then the clock moves on.
    void Step(CSlotWaitRun& run, std::chrono::milliseconds by) {
        Ready ready;
        // Between queries there is nothing to wait on but the clock.
        if (!run.Fds().empty())
            PollWaits(run.Fds(), 30, ready);
        run.Process(ready, m_clock.Now());
        m_clock.Advance(by);
    }
    CServerInfo* FullRecord(const std::string& address) {
        CServerInfo* info = m_ctx.servers.AddServer(address.c_str());
        info->m_nPlayers = info->m_nMaxPlayers = 8;
        return info;
    }

    CManualPacedClock m_clock;
};

TEST_F(SlotWaitTest, QueriesAtTheIntervalWithinThePaceUntilASlotIsFree) {
    const std::string address = TestHost(1);
    FakeQuakeServer server(address, 26000, 60000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Full", "e1m1", 8, 8);
    const CServerInfo* record = FullRecord(address);
    CSlotWaitRun run(m_ctx, record->m_id, ProbeOptionsFromSettings(m_ctx.settings, true), m_clock);

    // Forty seconds of the clock in 50 ms steps (each reply of a full server
    // is followed by a walk of its eight players): the times queries went.
    const TimePoint start = m_clock.Now();
    std::vector<TimePoint> sent;
    while (m_clock.Now() - start < 40s) {
        const int before = run.Queries();
        const TimePoint now = m_clock.Now();
        Step(run, 50ms);
        if (run.Queries() > before)
            sent.push_back(now);
        ASSERT_FALSE(run.Finished());
    }
    ASSERT_GE(sent.size(), 12u);
    EXPECT_EQ(sent.front(), start) << "the first query goes at once";
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(sent[i] - sent[i - 1], CSlotWaitRun::kInterval) << i;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto inWindow = std::count_if(sent.begin() + static_cast<long>(i), sent.end(),
                                            [&](TimePoint t) { return t - sent[i] < 30s; });
        EXPECT_LE(inWindow, 12) << "twelve in thirty seconds at most";
        EXPECT_LE(inWindow, 10) << "the interval leaves room to spare";
    }
    EXPECT_EQ(server.WaitQuiet(), sent.size())
        << "one request an exchange, once the family is known";
    EXPECT_TRUE(run.TakeAnswered());
    EXPECT_EQ(record->m_strHostName, "Full");

    // Someone leaves: the next answer ends the wait.
    server.SetReply("Full", "e1m1", 7, 8);
    for (int i = 0; i < 40 && !run.Finished(); ++i)
        Step(run, 250ms);
    EXPECT_EQ(run.Ended(), CSlotWaitRun::End::SlotFree);
    EXPECT_EQ(record->m_nPlayers, 7);
}

TEST_F(SlotWaitTest, NoAnswerKeepsWaitingAndADeletedRecordEndsItUntouched) {
    const std::string address = TestHost(1);
    FakeQuakeServer server(address, 26000, 60000);
    ASSERT_TRUE(server.Ok());
    server.SetSilent();
    const ServerId id = FullRecord(address)->m_id;
    CSlotWaitRun run(m_ctx, id, ProbeOptionsFromSettings(m_ctx.settings, false), m_clock);
    for (int i = 0; i < 12; ++i)
        Step(run, 250ms);
    EXPECT_FALSE(run.Finished()) << "a server that does not answer may come back";
    EXPECT_EQ(m_ctx.servers.GetServer(id)->m_bNoResponse, 1);

    // Deleted while a query is out: its answer, or its silence, goes nowhere.
    for (int i = 0; i < 40 && server.WaitQuiet(20) < 2; ++i)
        Step(run, 250ms);
    m_ctx.servers.RemoveServer(address.c_str());
    for (int i = 0; i < 40 && !run.Finished(); ++i)
        Step(run, 250ms);
    EXPECT_EQ(run.Ended(), CSlotWaitRun::End::Gone);
}

TEST(SlotWaitSlots, EveryClientHoldsASlotBotsTooWhateverTheListCounts) {
    struct Case {
        const char* name;
        int players, maxPlayers, bots;
        bool bNoResponse, bFree;
    };
    const Case cases[] = {
        {"one left", 7, 8, 0, false, true},      {"full", 8, 8, 0, false, false},
        {"full of bots", 8, 8, 3, false, false}, {"bots and a slot left", 7, 8, 3, false, true},
        {"no answer", 0, 8, 0, true, false},     {"no slots told", 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CServerInfo info;
        info.m_nPlayers = c.players;
        info.m_nMaxPlayers = c.maxPlayers;
        info.m_bNoResponse = c.bNoResponse ? 1 : 0;
        for (int i = 0; i < c.players; ++i) {
            ServerPlayer p;
            p.name = "p" + std::to_string(i);
            p.bBot = i < c.bots;
            info.m_players.push_back(p);
        }
        EXPECT_EQ(CSlotWaitRun::HasFreeSlot(info), c.bFree);
    }
}

} // namespace
