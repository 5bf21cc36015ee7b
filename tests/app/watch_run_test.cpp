// The watch's wait and the alerts it tells, on the injected clock.
#include "app/PeopleAlerts.h"
#include "app/WatchRun.h"
#include "servers/FriendList.h"
#include "servers/PlayerCount.h"
#include "servers/ServerInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {
using namespace std::chrono_literals;

// The result is read up to the first NUL, so FormatNext must end its text within the 64 bytes
// given, also when there is nothing to tell: the first call below expects an empty string.
std::string Next(const CWatchRun& run, const CManualClock& clock) {
    char text[64];
    run.FormatNext(text, sizeof text, clock.Now());
    return text;
}

// Time moves only through clock.Advance, and each block starts from the state the one before it
// left, so the order of the steps matters. Process with an empty Ready plays the wake-up, and
// TakeDue then collects what it found.
TEST(WatchRun, WakesAtItsMinutesOnlyAndWaitsForTheRefreshToBeDone) {
    CManualClock clock;
    CWatchRun run;
    EXPECT_EQ(run.NextDue(), kNeverDue) << "off until the minutes are set";
    EXPECT_EQ(Next(run, clock), "");
    // -1 and 61 lie just outside the accepted range of 0 to 60. A bad value leaves the watch off
    // and is not moved to the nearest bound.
    for (int bad : {-1, 61, 1000}) {
        run.SetMinutes(bad, clock.Now());
        EXPECT_EQ(run.Minutes(), 0) << bad;
        EXPECT_EQ(run.NextDue(), kNeverDue) << bad;
    }

    run.SetMinutes(5, clock.Now());
    EXPECT_EQ(run.NextDue(), clock.Now() + 5min);
    EXPECT_TRUE(run.Fds().empty());
    EXPECT_EQ(Next(run, clock), "Next refresh in 5 minutes.");
    // 59 seconds are left, and they are told as 1 minute: the text rounds up and uses the
    // singular.
    clock.Advance(4min + 1s);
    EXPECT_EQ(Next(run, clock), "Next refresh in 1 minute.");
    run.Process(Ready{}, clock.Now());
    EXPECT_FALSE(run.TakeDue()) << "not yet due";

    // 4min + 1s + 59s is exactly 5 minutes, so the watch must be due at the deadline itself and
    // not only after it.
    clock.Advance(59s);
    run.Process(Ready{}, clock.Now());
    EXPECT_TRUE(run.TakeDue());
    EXPECT_FALSE(run.TakeDue()) << "once";
    EXPECT_EQ(run.NextDue(), kNeverDue) << "no wake-up while the refresh is awaited";
    // Twice the interval passes without a new wake-up, because the next wait starts only with
    // Deferred or Refreshed.
    clock.Advance(10min);
    run.Process(Ready{}, clock.Now());
    EXPECT_FALSE(run.TakeDue());

    // A command ran: the next look comes a little later.
    run.Deferred(clock.Now());
    EXPECT_EQ(run.NextDue(), clock.Now() + CWatchRun::kRetry);
    clock.Advance(CWatchRun::kRetry);
    run.Process(Ready{}, clock.Now());
    EXPECT_TRUE(run.TakeDue());
    // A finished refresh starts a full wait, counted from this call and not from the time the last
    // one was due.
    run.Refreshed(clock.Now());
    EXPECT_EQ(run.NextDue(), clock.Now() + 5min);

    run.SetMinutes(0, clock.Now());
    EXPECT_EQ(run.NextDue(), kNeverDue);
    run.SetMinutes(60, clock.Now());
    EXPECT_EQ(Next(run, clock), "Next refresh in 60 minutes.");
    // A wait of 60 minutes is still pending here, so Stop has to clear it as well as finish the
    // run.
    run.Stop();
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.NextDue(), kNeverDue);
}

CServerInfo Server(const char* address, std::initializer_list<const char*> names) {
    CServerInfo info;
    ParseServerText(address, std::strlen(address), info.m_addr);
    info.m_strHostName = "Arena";
    for (const char* name : names) {
        ServerPlayer p;
        p.name = name;
        info.m_players.push_back(p);
    }
    // The count follows the names by default; the favourite test overwrites it afterwards.
    info.m_nPlayers = static_cast<int>(info.m_players.size());
    return info;
}

TEST(PeopleAlerts, EachAppearanceOfAFriendIsToldOnce) {
    CFriendList friends;
    // Commas part the entries, case does not count, and the star stands for any rest, so the
    // second entry matches both <b>x</b> and <B>X</b>.
    friends.SetText("bob, <b>*");
    CPeopleAlerts alerts;
    struct Step {
        std::initializer_list<const char*> players;
        std::size_t nAlerts;
    };
    const Step steps[] = {
        {{"carl"}, 0},
        {{"carl", "BOB"}, 1}, // appears
        {{"bob", "carl"}, 0}, // stays
        {{"carl"}, 0},        // leaves
        {{"Bob"}, 1},         // comes back
        // A name made of markup is told as it is: the notifier escapes it.
        {{"Bob", "<b>x</b>", "<B>X</b>"}, 1},
    };
    // One alerts object lives through all the rows, so each row is compared with the players of
    // the row before. In the last row Bob merely stays, and the two markup names differ only in
    // case, which makes them one appearance: 1 alert.
    for (const Step& step : steps) {
        alerts.Look(Server("10.0.0.1", step.players), friends, 0);
        EXPECT_EQ(alerts.TakeAlerts().size(), step.nAlerts);
    }
    alerts.Look(Server("10.0.0.1", {"Bob"}), friends, 0);
    alerts.TakeAlerts();
    // The same friend on another server is another appearance.
    alerts.Look(Server("10.0.0.2", {"bob"}), friends, 0);
    const auto told = alerts.TakeAlerts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].summary, "A friend is playing");
    EXPECT_EQ(told[0].body, "bob is on Arena (10.0.0.2)");

    // A silent server shows nobody; its friends appear again once it answers.
    CServerInfo silent = Server("10.0.0.2", {"bob"});
    // The player list still holds bob, so the flag alone must make Look treat the server as empty.
    silent.m_bNoResponse = 1;
    alerts.Look(silent, friends, 0);
    EXPECT_TRUE(alerts.TakeAlerts().empty());
    alerts.Look(Server("10.0.0.2", {"bob"}), friends, 0);
    EXPECT_EQ(alerts.TakeAlerts().size(), 1u);
}

TEST(PeopleAlerts, AFavouriteIsToldWhenItReachesTheCountAndAgainOnlyAfterFallingBelow) {
    CFriendList none;
    CPeopleAlerts alerts;
    // The setting lives outside the objects of this test, so it is set here rather than taken as
    // another test left it.
    SetBotsCounted(false);
    struct Step {
        int nPlayers;
        int nBots;
        bool bFavourite;
        std::size_t nAlerts;
    };
    // With a threshold of 3, the row of 3 players that is no favourite must not use up the alert,
    // so the next one tells it. 4 stays silent; 2 falls below and arms it again. 5 with 3 bots is
    // 2 people, still below, and the last 3 tells it a second time.
    const Step steps[] = {
        {1, 0, true, 0}, {3, 0, false, 0},                                   // not a favourite
        {3, 0, true, 1}, {4, 0, true, 0},  {2, 0, true, 0}, {5, 3, true, 0}, // bots do not count
        {3, 0, true, 1},
    };
    for (const Step& step : steps) {
        CServerInfo info = Server("10.0.0.3", {});
        info.m_nPlayers = step.nPlayers;
        for (int i = 0; i < step.nBots; ++i) {
            ServerPlayer bot;
            bot.bBot = true;
            info.m_players.push_back(bot);
        }
        info.m_bFavourite = step.bFavourite;
        alerts.Look(info, none, 3);
        const auto told = alerts.TakeAlerts();
        EXPECT_EQ(told.size(), step.nAlerts) << step.nPlayers;
        if (!told.empty()) {
            EXPECT_EQ(told[0].body, "Arena (10.0.0.3) has 3 players");
        }
    }
    // A count of 0 tells nothing.
    CServerInfo busy = Server("10.0.0.4", {"a", "b"});
    // Two players are more than 0, so 0 has to mean that the alert is off and not that every count
    // reaches it.
    busy.m_bFavourite = true;
    alerts.Look(busy, none, 0);
    EXPECT_TRUE(alerts.TakeAlerts().empty());
}

TEST(PeopleAlerts, AFloodIsCutShort) {
    CFriendList friends;
    friends.SetText("*");
    CPeopleAlerts alerts;
    CServerInfo crowd = Server("10.0.0.5", {});
    // The names must differ, since equal ones would be one appearance. All 64 match the star, and
    // a single Look keeps 32 of them.
    for (int i = 0; i < 64; ++i) {
        ServerPlayer p;
        p.name = "p" + std::to_string(i);
        crowd.m_players.push_back(p);
    }
    alerts.Look(crowd, friends, 0);
    EXPECT_EQ(alerts.TakeAlerts().size(), 32u);
}

} // namespace
