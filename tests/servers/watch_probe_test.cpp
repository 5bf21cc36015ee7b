// The watch's refresh beside the window, through the fake views: results
// reach the records and lines as servers finish, selection and caret stay on
// their records, a record deleted mid-run is never touched and a stopped
// run leaves its unfinished servers as they were. Real fake servers on
// loopback; the run's time is the manual clock, so a silent server stays in
// flight until the test moves it.
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "app/ProbeLoop.h"
#include "app/WatchProbe.h"
#include "platform/os/PollWait.h"
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <chrono>
#include <functional>

namespace {

using fixtures::FakeQuakeServer;
using namespace std::chrono_literals;

class WatchProbeTest : public ViewsTest {
protected:
    // One turn as the idle adapter gives it: what became ready, then the
    // finished servers to their records and lines. A turn moves the clock
    // a little, so the player walks that follow a reply go on, while 200
    // turns stay well inside a silent server's wait.
    void Turn(CWatchProbe& run, int waitMs = 20) {
        Ready ready;
        PollWaits(run.Fds(), waitMs, ready);
        run.Process(ready, m_clock.Now());
        run.ApplyFinished(m_views, false);
        m_clock.Advance(5ms);
    }
    bool TurnUntil(CWatchProbe& run, const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i)
            Turn(run);
        return done();
    }
    CServerInfo* Record(const std::string& address) const {
        return m_ctx.servers.FindServer(address.c_str());
    }
    // A record as an earlier pass left it.
    void Known(const std::string& address, const char* hostName) {
        CServerInfo* info = Record(address);
        info->m_strHostName = hostName;
        info->m_nPing = 42;
        info->m_nPlayers = 1;
        info->m_nMaxPlayers = 8;
    }

    CManualPacedClock m_clock;
};

TEST_F(WatchProbeTest, LinesFollowTheirRecordsInPlaceAndKeepSelectionAndCaret) {
    const std::string a = TestHost(1), b = TestHost(2), c = TestHost(3);
    FakeQuakeServer sa(a, 26000, 20000), sb(b, 26000, 20000), sc(c, 26000, 20000);
    ASSERT_TRUE(sa.Ok() && sb.Ok() && sc.Ok());
    sa.SetReply("Alpha", "e1m1", 1, 8);
    sb.SetReply("Bravo", "e1m2", 2, 8);
    sc.SetReply("Charlie", "e1m3", 3, 8);
    ShowUnprobed({a, b, c});
    Select(b);
    m_views.SetCaret(LineOf(b));
    const CServerInfo* bRecord = Record(b);

    CWatchProbe run(m_ctx, m_views, ProbeOptionsFromSettings(m_ctx.settings, true), m_clock);
    EXPECT_EQ(run.Total(), 3);
    ASSERT_TRUE(TurnUntil(run, [&] { return run.Finished(); }));
    EXPECT_EQ(run.Applied(), 3);
    ASSERT_EQ(Lines().size(), 3u) << "each line updated, none added";
    for (const auto& [address, name] : {std::pair{a, "Alpha"}, {b, "Bravo"}, {c, "Charlie"}}) {
        SCOPED_TRACE(address);
        ASSERT_GE(LineOf(address), 0);
        EXPECT_NE(Lines()[std::size_t(LineOf(address))].find(name), std::string::npos);
        EXPECT_EQ(Record(address)->m_bNoResponse, 0);
    }
    ASSERT_EQ(m_views.SelectedLines(), std::vector<int>{LineOf(b)});
    EXPECT_EQ(m_views.RecordOfLine(m_views.CaretLine()), bRecord);
    EXPECT_EQ(Record(b)->m_nPlayers, 2);
}

TEST_F(WatchProbeTest, ADeletedRecordIsNeverTouchedAndAStopLeavesTheUnfinishedAsTheyWere) {
    const std::string live = TestHost(1), gone = TestHost(2), slow = TestHost(3);
    FakeQuakeServer sLive(live, 26000, 20000), sGone(gone, 26000, 20000), sSlow(slow, 26000, 20000);
    ASSERT_TRUE(sLive.Ok() && sGone.Ok() && sSlow.Ok());
    sLive.SetReply("Live", "e1m1", 1, 8);
    sGone.SetSilent();
    sSlow.SetSilent();
    ShowUnprobed({live, gone, slow});
    Known(gone, "Gone before");
    Known(slow, "Slow before");

    {
        CWatchProbe run(m_ctx, m_views, ProbeOptionsFromSettings(m_ctx.settings, true), m_clock);
        ASSERT_TRUE(TurnUntil(run, [&] { return run.Applied() == 1; }));
        ASSERT_NE(Lines()[std::size_t(LineOf(live))].find("Live"), std::string::npos);

        // Deleted while its query waits; a record of the same address comes
        // back with an id of its own.
        Select(gone);
        DeleteSelected(m_ctx);
        ASSERT_EQ(Record(gone), nullptr);
        CServerInfo* again = m_ctx.servers.AddServer(gone.c_str());
        again->m_strHostName = "Added again";
        // Every wait of the silent ones runs out.
        m_clock.Advance(10s);
        ASSERT_TRUE(TurnUntil(run, [&] { return run.Finished(); }));
        EXPECT_EQ(run.Applied(), 2) << "the live one and the slow one; the deleted one passed over";
        EXPECT_EQ(again->m_strHostName, "Added again");
        EXPECT_EQ(again->m_bNoResponse, 0);
        EXPECT_EQ(LineOf(gone), -1) << "no line comes back for the deleted record";
        EXPECT_EQ(Record(slow)->m_bNoResponse, 1) << "its wait ran out: that is a result";
    }

    // A run stopped mid-way: what had not finished keeps its last values.
    Known(slow, "Slow before");
    Record(slow)->m_bNoResponse = 0;
    const std::string slowLine = Lines()[std::size_t(LineOf(slow))];
    CWatchProbe run(m_ctx, m_views, ProbeOptionsFromSettings(m_ctx.settings, true), m_clock);
    ASSERT_TRUE(TurnUntil(run, [&] { return run.Applied() == 1; }));
    run.Stop();
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.ApplyFinished(m_views, false), 0);
    const CServerInfo* kept = Record(slow);
    EXPECT_EQ(kept->m_strHostName, "Slow before");
    EXPECT_EQ(kept->m_bNoResponse, 0);
    EXPECT_EQ(kept->m_nPing, 42);
    EXPECT_EQ(kept->m_nPlayers, 1);
    EXPECT_EQ(Lines()[std::size_t(LineOf(slow))], slowLine);
}

} // namespace
