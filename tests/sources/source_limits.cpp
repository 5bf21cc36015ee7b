// The time bounds of a list source, on a clock the test moves: the whole
// fetch ends at its overall limit even while bytes keep trickling in, and a
// wait that brings nothing ends at the idle limit, to the millisecond. The
// fixtures are real; only the time is the test's.
#include "platform/os/Clock.h"
#include "platform/os/PollWait.h"
#include "sources/PlainSource.h"
#include "tools/fixtures/TextServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {
using fixtures::TextServer;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char kRequest[] = "Servers\r\n";

// One turn by hand: the run's sockets waited on in real time, then handed
// over with the manual clock's time. True when the run said it received.
bool Turn(CSourceRun& run, const CManualClock& clock, int waitMs) {
    Ready ready;
    PollWaits(run.Fds(), waitMs, ready);
    run.Process(ready, clock.Now());
    bool bReceived = false;
    for (const std::string& text : run.TakeStatuses())
        bReceived = bReceived || text.rfind("Receiving ", 0) == 0;
    return bReceived;
}

TEST(SourceLimits, ASourceThatTricklesEndsAtTheOverallLimit) {
    TextServer server("127.0.2.60", 0);
    ASSERT_TRUE(server.Ok());
    // A byte at a time, far within the idle limit however the clock is read.
    server.SetEndless("", "7", 5);
    CManualClock clock;
    const TimePoint start = clock.Now();
    CPlainSource run("127.0.2.60", server.Port(), kRequest, "trickle");
    TimePoint lastOpen = start;
    for (int turns = 0; !run.Finished() && turns < 5000; ++turns) {
        const bool bReceived = Turn(run, clock, 100);
        if (run.Finished())
            break;
        lastOpen = clock.Now();
        EXPECT_LE(run.NextDue(), start + seconds(60)) << "the limit is shown to the driver";
        // Each arrival stands for a second of the source's time.
        if (bReceived)
            clock.Advance(seconds(1));
    }
    ASSERT_TRUE(run.Finished());
    EXPECT_FALSE(run.Fetched());
    EXPECT_EQ(run.Failure(), "127.0.2.60: not done after 60 s");
    EXPECT_EQ(clock.Now() - start, seconds(60));
    EXPECT_EQ(lastOpen - start, seconds(59));
    EXPECT_GE(run.Text().size(), 59u) << "what came is kept";
    EXPECT_EQ(run.Text().find_first_not_of('7'), std::string::npos);
}

TEST(SourceLimits, AWaitThatBringsNothingEndsAtTheIdleLimit) {
    TextServer server("127.0.2.61", 0);
    ASSERT_TRUE(server.Ok());
    server.SetHold(5000);
    CManualClock clock;
    const TimePoint start = clock.Now();
    SourceOptions options;
    options.nIdleLimitMs = 20000;
    CPlainSource run("127.0.2.61", server.Port(), kRequest, "silent", options);
    // Connected and asked, all at the clock's first instant.
    for (int turns = 0; turns < 50 && server.Requests().empty(); ++turns)
        Turn(run, clock, 20);
    ASSERT_EQ(server.Requests().size(), 1u);
    ASSERT_FALSE(run.Finished());
    EXPECT_EQ(run.NextDue(), start + seconds(20));
    clock.Set(start + seconds(20) - milliseconds(1));
    Turn(run, clock, 0);
    EXPECT_FALSE(run.Finished()) << "a millisecond early";
    clock.Set(start + seconds(20));
    Turn(run, clock, 0);
    ASSERT_TRUE(run.Finished());
    EXPECT_FALSE(run.Fetched());
    EXPECT_EQ(run.Failure(), "127.0.2.61: no data for 20 s");
}

TEST(SourceLimits, EachArrivalRestartsTheIdleWaitButNotTheOverallOne) {
    TextServer server("127.0.2.62", 0);
    ASSERT_TRUE(server.Ok());
    server.SetEndless("", "x", 5);
    CManualClock clock;
    const TimePoint start = clock.Now();
    SourceOptions options;
    options.nIdleLimitMs = 2000;
    options.nTotalLimitMs = 10000;
    CPlainSource run("127.0.2.62", server.Port(), kRequest, "steady", options);
    // Arrivals 1.5 s apart on the clock: each within the idle limit.
    for (int turns = 0; !run.Finished() && turns < 5000; ++turns)
        if (Turn(run, clock, 100) && !run.Finished())
            clock.Advance(milliseconds(1500));
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(run.Failure(), "127.0.2.62: not done after 10 s");
    EXPECT_EQ(clock.Now() - start, milliseconds(10500));
}

} // namespace
