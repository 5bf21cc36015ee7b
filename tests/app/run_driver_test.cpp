// The command loop's driver: several runs polled together, woken by their
// sockets or their due time, all stopped by the run's stop state or a
// deadline, and the one place that pumps the window's events.
#include "app/Context.h"
#include "app/RunDriver.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Reads what arrives on one socket until it has seen the word "end".
class ReaderRun final : public IRun {
public:
    explicit ReaderRun(int fd) : m_fd(fd) {}
    std::vector<Wait> Fds() const override { return {{m_fd, false}}; }
    TimePoint NextDue() const override { return kNeverDue; }
    void Process(const Ready& ready, TimePoint) override {
        ++m_nProcessed;
        if (!ready.Readable(m_fd))
            return;
        char buffer[64];
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0)
            m_text.append(buffer, static_cast<std::size_t>(n));
        m_bDone = m_text.find("end") != std::string::npos;
    }
    bool Finished() const override { return m_bDone || m_bStopped; }
    void Stop() override { m_bStopped = true; }

    std::string m_text;
    int m_nProcessed = 0;
    bool m_bDone = false;
    bool m_bStopped = false;

private:
    int m_fd;
};

// Waits on no socket: only its due time wakes it.
class TimerRun final : public IRun {
public:
    explicit TimerRun(TimePoint due) : m_due(due) {}
    std::vector<Wait> Fds() const override { return {}; }
    TimePoint NextDue() const override { return m_due; }
    void Process(const Ready&, TimePoint now) override { m_bDone = now >= m_due; }
    bool Finished() const override { return m_bDone || m_bStopped; }
    void Stop() override { m_bStopped = true; }

    bool m_bDone = false;
    bool m_bStopped = false;

private:
    TimePoint m_due;
};

class RunDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, m_pair), 0);
    }
    void TearDown() override {
        close(m_pair[0]);
        close(m_pair[1]);
        ResetProgramState();
    }
    void Send(const char* text) const {
        ASSERT_EQ(write(m_pair[1], text, std::char_traits<char>::length(text)),
                  static_cast<ssize_t>(std::char_traits<char>::length(text)));
    }
    int m_pair[2] = {-1, -1};
};

TEST_F(RunDriverTest, RunsOnOneDriverAreWokenBySocketsAndByTheirDueTime) {
    ReaderRun reader(m_pair[0]);
    TimerRun timer(RealClock().Now() + std::chrono::milliseconds(30));
    CRunDriver driver(RealClock());
    driver.Add(reader);
    driver.Add(timer);
    driver.Add(reader); // once only
    int nTurns = 0;
    const bool bEnded = driver.RunToEnd([&] {
        if (++nTurns == 2)
            Send("first ");
        if (timer.m_bDone && reader.m_text == "first ")
            Send("end");
    });
    EXPECT_TRUE(bEnded);
    EXPECT_TRUE(timer.m_bDone);
    EXPECT_EQ(reader.m_text, "first end");
    EXPECT_FALSE(reader.m_bStopped);
}

TEST_F(RunDriverTest, TheStopStateStopsEveryUnfinishedRunAtOnce) {
    ReaderRun reader(m_pair[0]);
    TimerRun timer(kNeverDue);
    int bStop = 0;
    CRunDriver driver(RealClock(), &bStop);
    driver.Add(reader);
    driver.Add(timer);
    int nTurns = 0;
    const bool bEnded = driver.RunToEnd([&] {
        if (++nTurns == 3)
            bStop = 1;
    });
    EXPECT_FALSE(bEnded);
    EXPECT_TRUE(reader.m_bStopped);
    EXPECT_TRUE(timer.m_bStopped);
    // One more turn after the stop's, for the caller to take what came.
    EXPECT_EQ(nTurns, 4);
}

TEST_F(RunDriverTest, ARunDueAlreadyIsProcessedWithoutWaitingAndARemovedRunNotAtAll) {
    CManualClock clock;
    TimerRun due(clock.Now() - std::chrono::milliseconds(1));
    ReaderRun removed(m_pair[0]);
    CRunDriver driver(clock);
    driver.Add(due);
    driver.Add(removed);
    driver.Remove(removed);
    Send("end");
    // A manual clock does not move while poll waits: a driver that waited
    // for a due time in the past would still see it in the past, so only a
    // wait of zero is right, and nothing but the due run is processed.
    const TimePoint before = RealClock().Now();
    driver.Turn(60000);
    EXPECT_LT(RealClock().Now() - before, std::chrono::seconds(30));
    EXPECT_TRUE(due.m_bDone);
    EXPECT_EQ(removed.m_nProcessed, 0);
    EXPECT_TRUE(driver.AllFinished());
}

TEST_F(RunDriverTest, ADeadlineOrTheStopStateEndsTheRunsUnlessTheDriverIgnoresTheStop) {
    using std::chrono::seconds;
    struct Case {
        const char* what;
        bool bIgnoreStop;
        bool bAbort;      // the stop state is set before the run
        int nAdvanceTurn; // the turn after which the clock passes both times
        bool bWhole;
        int nTurns;
    };
    const Case cases[] = {
        // The deadline comes before the run's due time: what is left stops.
        {"the deadline", false, false, 2, false, 3},
        {"the stop state", false, true, 2, false, 1},
        // The game's wait: Stop does not end it, its own end does.
        {"the stop state ignored", true, true, 3, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int bStop = c.bAbort ? 1 : 0;
        CManualClock clock;
        const TimePoint start = clock.Now();
        TimerRun timer(start + seconds(c.bIgnoreStop ? 2 : 20));
        CRunDriver driver(clock, &bStop);
        if (c.bIgnoreStop)
            driver.IgnoreStopState();
        driver.Add(timer);
        int nTurns = 0;
        const bool bWhole = driver.RunToEnd(
            [&] {
                if (++nTurns == c.nAdvanceTurn)
                    clock.Advance(seconds(c.bIgnoreStop ? 2 : 10));
            },
            c.bIgnoreStop ? kNeverDue : start + seconds(10));
        EXPECT_EQ(bWhole, c.bWhole);
        EXPECT_EQ(timer.m_bStopped, !c.bWhole);
        EXPECT_EQ(timer.m_bDone, c.bWhole);
        EXPECT_EQ(nTurns, c.nTurns);
    }
}

TEST_F(RunDriverTest, EventsArePumpedAtEachTurnAndADriverIsNeverEnteredFromItsOwnTurn) {
    ReaderRun reader(m_pair[0]);
    CRunDriver driver(RealClock());
    driver.Add(reader);
    int nEvents = 0;
    bool bInnerWhole = true;
    bool bRunningInside = false;
    // Queued events come only from the driver's pump, between its turns.
    QTimer::singleShot(0, [&] {
        ++nEvents;
        bRunningInside = driver.Running();
        bInnerWhole = driver.RunToEnd();
        Send("end");
    });
    // The status line only takes its text: nothing is delivered there.
    {
        CVarnContext ctx;
        CFakeViews views(ctx);
        ShowStatus(ctx, "working");
        EXPECT_EQ(views.m_statuses, std::vector<std::string>{"working"});
    }
    EXPECT_EQ(nEvents, 0);
    int nTurnsAtEvent = -1;
    int nTurns = 0;
    const bool bEnded = driver.RunToEnd([&] {
        ++nTurns;
        if (nEvents == 0)
            nTurnsAtEvent = nTurns;
    });
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(nEvents, 1);
    EXPECT_EQ(nTurnsAtEvent, 1) << "the first turn's pump delivered it";
    EXPECT_TRUE(bRunningInside);
    EXPECT_FALSE(bInnerWhole) << "entered from inside its own turn, it refuses";
    EXPECT_EQ(reader.m_text, "end");
    EXPECT_FALSE(driver.Running());
}

} // namespace
