// The places of a probe run: never more held than there are, each counted
// once however often it is taken or left, and free by time only once one
// wait has passed since its last send.
#include "probe/ProbePlaces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

TEST(ProbePlaces, NeverMoreHeldThanThereAreAndEachCountedOnce) {
    struct Case {
        int nPlaces;
        int nRoom; // what a run that fills while there is room gets
    };
    const Case cases[] = {{1, 1}, {3, 3}, {0, 1}, {-5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPlaces);
        CProbePlaces places(c.nPlaces);
        std::vector<ProbePlace> servers(10);
        int n = 0;
        while (places.HasRoom())
            places.Hold(servers[n++]);
        EXPECT_EQ(n, c.nRoom);
        places.Hold(servers[0]);
        EXPECT_EQ(places.Holding(), c.nRoom) << "held twice counts once";
        places.Leave(servers[0]);
        places.Leave(servers[0]);
        EXPECT_EQ(places.Holding(), c.nRoom - 1) << "left twice counts once";
        places.Leave(servers[9]);
        EXPECT_EQ(places.Holding(), c.nRoom - 1) << "one never held leaves nothing";
        EXPECT_TRUE(places.HasRoom());
        places.Clear();
        EXPECT_EQ(places.Holding(), 0);
    }
}

TEST(ProbePlaces, APlaceFreesOneWaitAfterItsLastSend) {
    CProbePlaces places(2);
    const TimePoint t0 = CManualClock().Now();
    ProbePlace place;
    EXPECT_FALSE(CProbePlaces::Due(place, t0 + 1h)) << "not held";
    places.Hold(place);
    CProbePlaces::NoteSend(place, t0, 800ms);
    EXPECT_FALSE(CProbePlaces::Due(place, t0 + 799ms));
    EXPECT_TRUE(CProbePlaces::Due(place, t0 + 800ms));

    CProbePlaces::NoteSend(place, t0 + 500ms, 800ms);
    EXPECT_FALSE(CProbePlaces::Due(place, t0 + 1299ms)) << "a later send keeps it longer";
    CProbePlaces::NoteSend(place, t0 + 600ms, 100ms);
    EXPECT_FALSE(CProbePlaces::Due(place, t0 + 1299ms)) << "a shorter wait does not pull it in";
    EXPECT_TRUE(CProbePlaces::Due(place, t0 + 1300ms));
    places.Leave(place);
    EXPECT_FALSE(CProbePlaces::Due(place, t0 + 1300ms));
}
