// A query's three waits on the manual clock: three waits from its send when
// nothing comes, and each datagram that is no answer spends the wait it came
// in and any silent one before it, the next wait starting then.
#include "probe/QueryWaits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

TEST(QueryWaits, EachDatagramThatIsNoAnswerSpendsTheWaitItCameIn) {
    constexpr auto w = 800ms;
    struct Spent {
        TimePoint::duration at; // from the send
        bool bEnds;
        TimePoint::duration deadline; // from the send, when it does not end
    };
    struct Case {
        const char* what;
        std::vector<Spent> datagrams;
    };
    const Case cases[] = {
        {"nothing comes", {}},
        {"three in the first wait",
         {{100ms, false, 100ms + 2 * w}, {200ms, false, 200ms + w}, {300ms, true, {}}}},
        {"one after a silent wait", {{w + 100ms, false, w + 100ms + w}}},
        {"one after two silent waits", {{2 * w + 100ms, true, {}}}},
        {"a silent wait after the first",
         {{100ms, false, 100ms + 2 * w}, {100ms + w + 50ms, true, {}}}},
        {"one at the very end of the first wait", {{w, false, w + w}}},
    };
    const TimePoint t0 = CManualClock().Now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQueryWaits waits;
        waits.Begin(t0, w);
        EXPECT_EQ(waits.Deadline(), t0 + 3 * w);
        for (const Spent& d : c.datagrams) {
            SCOPED_TRACE((d.at / 1ms));
            ASSERT_EQ(waits.Spend(t0 + d.at), d.bEnds);
            if (!d.bEnds) {
                EXPECT_EQ(waits.Deadline(), t0 + d.deadline);
            }
        }
    }
}

TEST(QueryWaits, ADatagramFromBeforeTheWaitStartedCountsFromItsStart) {
    const TimePoint t0 = CManualClock().Now();
    CQueryWaits waits;
    waits.Begin(t0, 800ms);
    ASSERT_FALSE(waits.Spend(t0 + 500ms));
    // Stamped before the current wait began (it sat in the socket meanwhile).
    ASSERT_FALSE(waits.Spend(t0 + 100ms));
    EXPECT_EQ(waits.Deadline(), t0 + 500ms + 800ms);
}

TEST(QueryWaits, AQueryWithNoWaitEndsAtOnce) {
    const TimePoint t0 = CManualClock().Now();
    CQueryWaits waits;
    waits.Begin(t0, 0ms);
    EXPECT_EQ(waits.Deadline(), t0);
    EXPECT_FALSE(waits.Spend(t0));
    EXPECT_FALSE(waits.Spend(t0));
    EXPECT_TRUE(waits.Spend(t0));
}
