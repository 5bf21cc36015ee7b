// A master query against fake masters on loopback: the lists it gathers, the
// entries it drops, and that no master can hold it or grow it without bound.
#include "app/RunDriver.h"
#include "servers/ServerAddress.h"
#include "sources/MasterQuery.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeMaster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using fixtures::FakeMaster;
using fixtures::MasterEntry;
using Clock = std::chrono::steady_clock;

// The order matters: the tests compare it with the requests as the master received them, and with
// the result of SplitGames.
const std::vector<std::string> kGames = {"DarkPlaces-Quake", "FTE-Quake"};

std::vector<std::string> Texts(const std::vector<ServerAddress>& servers) {
    std::vector<std::string> texts;
    for (const ServerAddress& a : servers) {
        char text[kServerTextSize];
        FormatServerText(a, text, sizeof text);
        texts.emplace_back(text);
    }
    return texts;
}

// One turn of a driver, as the command's loop has it.
void Turn(CMasterQuery& query) {
    // A new driver for every turn works because the progress of the query lives in the query
    // itself and not in the driver.
    CRunDriver driver(RealClock());
    driver.Add(query);
    driver.Turn();
}

// Drives the query as the command's loop does, for at most limitMs.
void Drive(CMasterQuery& query, int limitMs = 10000) {
    // The limit is looked at between turns only, so one long turn can overrun it. Running out of
    // time is not reported here; a caller has to check Finished or the outcome.
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!query.Finished() && Clock::now() < end)
        Turn(query);
}

// Short waits keep the silent cases quick. The query's own total of 6000 ms lies below the 10000
// ms of Drive, so the query should end by its own limit before the loop gives up on it.
MasterQueryOptions Quick() {
    MasterQueryOptions options;
    options.nWaitMs = 300;
    options.nMaxTotalMs = 6000;
    return options;
}

TEST(MasterQuery, GathersEachGamesListInOrderAndDropsWhatCannotBeProbed) {
    // dpmaster's end marker carries three zero bytes, other masters' none.
    for (const bool bPadding : {true, false}) {
        SCOPED_TRACE(bPadding ? "end marker with zero bytes" : "bare end marker");
        FakeMaster master("127.0.6.1");
        ASSERT_TRUE(master.Ok());
        master.SetEndPadding(bPadding);
        // Two entries to a datagram spread the first game's nine entries over several, so the
        // query has to go on reading until the end marker and cannot stop at the first reply.
        master.SetEntriesPerDatagram(2);
        master.SetList("DarkPlaces-Quake", {{"127.0.6.10", 26000},
                                            {"127.0.6.11", 26001},
                                            {"127.0.6.12", 0},
                                            {"0.0.0.0", 26000},
                                            {"255.255.255.255", 26000},
                                            {"224.1.2.3", 26000},
                                            {"239.255.0.1", 26000},
                                            {"127.0.6.10", 26000},
                                            {"127.0.6.13", 26000}});
        master.SetList("FTE-Quake", {{"127.0.6.11", 26001}, {"127.0.6.14", 27500}});
        master.SetList("OtherGame", {{"127.0.6.99", 26000}});
        CMasterQuery query(master.HostText().c_str(), kGames, Quick(), RealClock());
        Drive(query);
        EXPECT_EQ(query.GetOutcome(), CMasterQuery::Outcome::Complete);
        EXPECT_EQ(master.Requests(), kGames);
        // Servers stay in the order in which they were first seen, the first game's before the
        // second's.
        EXPECT_EQ(Texts(query.Servers()),
                  (std::vector<std::string>{"127.0.6.10", "127.0.6.11:26001", "127.0.6.13",
                                            "127.0.6.14:27500"}));
        EXPECT_GT(master.DatagramsSent(), 2);
    }
}

TEST(MasterQuery, AMasterThatMisbehavesEndsTheQueryInBoundedTimeAndSize) {
    struct Case {
        const char* name;
        FakeMaster::Mode mode;
        bool bDistinct;
        CMasterQuery::Outcome outcome;
        std::size_t servers;
    };
    // What was gathered before the trouble is kept: a list without its end still yields its two
    // servers as Partial. A flood of one repeated server ends as Limited though only one was
    // gathered, so the limit cannot rest on the number of different servers alone; with new
    // servers the list stops at 5000.
    const Case cases[] = {
        {"silent", FakeMaster::Mode::Silent, false, CMasterQuery::Outcome::Silent, 0},
        // Only the master's own port speaks for it.
        {"answers from another port", FakeMaster::Mode::Foreign, false,
         CMasterQuery::Outcome::Silent, 0},
        {"never ends its list", FakeMaster::Mode::NoEnd, false, CMasterQuery::Outcome::Partial, 2},
        {"floods with the same server", FakeMaster::Mode::Flood, false,
         CMasterQuery::Outcome::Limited, 1},
        {"floods with new servers", FakeMaster::Mode::Flood, true, CMasterQuery::Outcome::Limited,
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMaster master("127.0.6.2");
        ASSERT_TRUE(master.Ok());
        master.SetMode(c.mode);
        master.SetFloodDistinct(c.bDistinct);
        master.SetList("DarkPlaces-Quake", {{"127.0.6.20", 26000}, {"127.0.6.21", 26000}});
        CMasterQuery query(master.HostText().c_str(), {"DarkPlaces-Quake"}, Quick(), RealClock());
        // The loop gets far more time than the query's own 6000 ms, so that a slow flood is ended
        // by the query and not by the test.
        Drive(query, 20000);
        // Tells a query that ended by itself from one that Drive merely stopped turning.
        EXPECT_TRUE(query.Finished());
        EXPECT_EQ(query.GetOutcome(), c.outcome);
        EXPECT_EQ(query.Servers().size(), c.servers);
    }
}

TEST(MasterQuery, HostsThatCannotBeAskedFailAtOnce) {
    struct Case {
        std::string host;
        std::vector<std::string> games;
        CMasterQuery::Outcome outcome;
    };
    // 255 bytes is the longest name a master may have.
    const std::string longest = std::string(247, 'm') + ".invalid";
    // The bound covers the name without its port: 247 + 8 makes 255 bytes, which still reaches the
    // lookup with ":27950" behind it, while one more m makes 256 and is refused before it. Names
    // under .invalid are reserved never to resolve, so the lookup must fail. An empty list of
    // games also counts as BadHost.
    const Case cases[] = {
        {longest, kGames, CMasterQuery::Outcome::LookupFailed},
        {longest + ":27950", kGames, CMasterQuery::Outcome::LookupFailed},
        {"m" + longest, kGames, CMasterQuery::Outcome::BadHost},
        {"master.invalid", kGames, CMasterQuery::Outcome::LookupFailed},
        {"master.invalid:27950", kGames, CMasterQuery::Outcome::LookupFailed},
        {"127.0.6.5:0", kGames, CMasterQuery::Outcome::BadHost},
        {"127.0.6.5:65536", kGames, CMasterQuery::Outcome::BadHost},
        {":27950", kGames, CMasterQuery::Outcome::BadHost},
        {"", kGames, CMasterQuery::Outcome::BadHost},
        {"127.0.6.5", {}, CMasterQuery::Outcome::BadHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        CMasterQuery query(c.host.c_str(), c.games, Quick(), RealClock());
        // No turn has been driven yet: these failures must be settled by the constructor alone.
        EXPECT_TRUE(query.Finished());
        EXPECT_EQ(query.GetOutcome(), c.outcome);
    }
    // Nothing listens there: the kernel's refusal ends the wait.
    CMasterQuery refused("127.0.6.6:27950", kGames, Quick(), RealClock());
    // This host is well formed, so the query does start, and the refusal only shows once it is
    // driven.
    Drive(refused);
    EXPECT_EQ(refused.GetOutcome(), CMasterQuery::Outcome::Refused);
}

TEST(MasterQuery, ARequestOfTheLongestDatagramGoesOutAndOneLongerDoesNot) {
    // getservers with a game of 99 characters fills the 127 bytes a request
    // may have.
    struct Case {
        std::size_t gameLength;
        bool bSent;
    };
    // The sum for 99: four FF bytes and "getservers" make 14, a blank 1, the game 99 and " 3 empty
    // full" 13, together 127. With 100 it would be 128.
    for (const Case& c : {Case{99, true}, Case{100, false}}) {
        SCOPED_TRACE(c.gameLength);
        // Each row has a master on a host of its own, so a datagram of one row cannot be counted
        // in the other.
        FakeMaster master(TestHost(c.bSent ? 1 : 2));
        ASSERT_TRUE(master.Ok());
        const std::string game(c.gameLength, 'g');
        CMasterQuery query(master.HostText().c_str(), {game}, Quick(), RealClock());
        Drive(query);
        EXPECT_TRUE(query.Finished());
        // A request too long to send ends as Refused as well. For the one that fits, any other
        // outcome will do, since the master was given no list for this game.
        EXPECT_EQ(query.GetOutcome() == CMasterQuery::Outcome::Refused, !c.bSent);
        // Counting at the master proves that the long request was not sent at all, not even cut
        // short.
        EXPECT_EQ(master.WaitQuiet(), c.bSent ? 1u : 0u);
        EXPECT_EQ(master.Requests(),
                  c.bSent ? std::vector<std::string>{game} : std::vector<std::string>{});
    }
}

TEST(MasterQuery, LocalhostIsLookedUpAndAsked) {
    SKIP_UNLESS_LOCALHOST_RESOLVES();
    FakeMaster master("127.0.0.1");
    ASSERT_TRUE(master.Ok());
    master.SetList("DarkPlaces-Quake", {{"127.0.6.30", 26000}});
    // The fake master's port is known only once it is bound, so the host text is put together
    // afterwards.
    const std::string host = "localhost:" + std::to_string(master.Port());
    CMasterQuery query(host.c_str(), {"DarkPlaces-Quake"}, Quick(), RealClock());
    Drive(query);
    EXPECT_EQ(query.GetOutcome(), CMasterQuery::Outcome::Complete);
    // Host gives the name as it was typed, without the port and not replaced by the address found.
    EXPECT_STREQ(query.Host(), "localhost");
    EXPECT_EQ(Texts(query.Servers()), std::vector<std::string>{"127.0.6.30"});
}

TEST(MasterQuery, GameNamesAreSplitAtBlanksAndOddOnesLeftOut) {
    // Blanks and tabs both separate, runs of them count as one, and a repeated game is kept only
    // where it first stood.
    EXPECT_EQ(CMasterQuery::SplitGames("  DarkPlaces-Quake\tFTE-Quake  DarkPlaces-Quake "), kGames);
    // Names with a backslash or a quote are left out, and so is one of 64 characters; 63 is the
    // longest kept.
    const std::string odd = "a\\b quo\"te ok " + std::string(64, 'x') + " " + std::string(63, 'y');
    EXPECT_EQ(CMasterQuery::SplitGames(odd.c_str()),
              (std::vector<std::string>{"ok", std::string(63, 'y')}));
    // Ten names go in and eight come out: the number of games is capped.
    EXPECT_EQ(CMasterQuery::SplitGames("1 2 3 4 5 6 7 8 9 10").size(), 8u);
    EXPECT_TRUE(CMasterQuery::SplitGames("").empty());
}

} // namespace
