// The watch's wait and the alerts it tells, on the injected clock.
#include "app/PeopleAlerts.h"
#include "app/WatchRun.h"
#include "servers/FriendList.h"
#include "servers/PlayerCount.h"
#include "servers/ServerInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;

// Copies the line out of a fixed buffer, so tests can compare it as a string; it is empty while
// the watch is off.
std::string Next(const CWatchRun& run, const CManualClock& clock) {
    char text[64];
    run.FormatNext(text, sizeof text, clock.Now());
    return text;
}

// Follows one round of the watch: SetMinutes plans a wake-up, Process notes that its time has
// come, TakeDue hands that over once, and Refreshed or Deferred plans the next.
TEST(WatchRun, WakesAtItsMinutesOnlyAndWaitsForTheRefreshToBeDone) {
    CManualClock clock;
    CWatchRun run;
    EXPECT_EQ(run.NextDue(), kNeverDue) << "off until the minutes are set";
    EXPECT_EQ(Next(run, clock), "");
    // Values outside 0 to 60 switch the watch off instead of being clamped: 61 gives 0, while 60
    // is accepted further down.
    for (int bad : {-1, 61, 1000}) {
        run.SetMinutes(bad, clock.Now());
        EXPECT_EQ(run.Minutes(), 0) << bad;
        EXPECT_EQ(run.NextDue(), kNeverDue) << bad;
    }

    run.SetMinutes(5, clock.Now());
    EXPECT_EQ(run.NextDue(), clock.Now() + 5min);
    EXPECT_TRUE(run.Fds().empty());
    EXPECT_EQ(Next(run, clock), "Next refresh in 5 minutes.");
    // This leaves 59 seconds, which the text still calls 1 minute, so a started minute is not
    // shown as 0.
    clock.Advance(4min + 1s);
    EXPECT_EQ(Next(run, clock), "Next refresh in 1 minute.");
    run.Process(Ready{}, clock.Now());
    EXPECT_FALSE(run.TakeDue()) << "not yet due";

    // 4 min 1 s plus 59 s is exactly 5 minutes: the wake-up is due at its time, not only after it.
    clock.Advance(59s);
    run.Process(Ready{}, clock.Now());
    EXPECT_TRUE(run.TakeDue());
    EXPECT_FALSE(run.TakeDue()) << "once";
    EXPECT_EQ(run.NextDue(), kNeverDue) << "no wake-up while the refresh is awaited";
    // Twice the interval passes and nothing falls due, because no new time is planned until the
    // refresh is reported as done or put off.
    clock.Advance(10min);
    run.Process(Ready{}, clock.Now());
    EXPECT_FALSE(run.TakeDue());

    // A command ran: the next look comes a little later.
    run.Deferred(clock.Now());
    EXPECT_EQ(run.NextDue(), clock.Now() + CWatchRun::kRetry);
    clock.Advance(CWatchRun::kRetry);
    run.Process(Ready{}, clock.Now());
    EXPECT_TRUE(run.TakeDue());
    // The 5 minutes count from the end of the refresh, so the time spent on the retry is not made
    // up.
    run.Refreshed(clock.Now());
    EXPECT_EQ(run.NextDue(), clock.Now() + 5min);

    run.SetMinutes(0, clock.Now());
    EXPECT_EQ(run.NextDue(), kNeverDue);
    run.SetMinutes(60, clock.Now());
    EXPECT_EQ(Next(run, clock), "Next refresh in 60 minutes.");
    run.Stop();
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.NextDue(), kNeverDue);
}

// Builds a server that has answered, with the given players and 16 places, so it has room unless a
// test changes that.
CServerInfo Server(const char* address, std::initializer_list<const char*> names) {
    CServerInfo info;
    ParseServerText(address, std::strlen(address), info.m_addr);
    info.m_strHostName = "Arena";
    for (const char* name : names) {
        ServerPlayer p;
        p.name = name;
        info.m_players.push_back(p);
    }
    info.m_nPlayers = static_cast<int>(info.m_players.size());
    info.m_nMaxPlayers = 16;
    // An id of its own, from the address's last number.
    info.m_id = static_cast<ServerId>(std::atoi(std::strrchr(address, '.') + 1));
    return info;
}

// One refresh over the servers; what it tells.
std::vector<PeopleAlert> Refresh(CPeopleAlerts& alerts, const CFriendList& friends,
                                 std::initializer_list<CServerInfo> servers, bool bWhole = true) {
    // The 0 switches off favourite alerts, so only friends are told of here.
    for (const CServerInfo& info : servers)
        alerts.Look(info, friends, 0, false);
    // EndLook must follow the last server, as arrivals on several servers are told together. With
    // bWhole false, friends not met in this refresh still count as seen.
    alerts.EndLook(bWhole);
    return alerts.TakeAlerts();
}

TEST(PeopleAlerts, EachFriendIsToldOnceOnArrivingAndTheArrivalsOfARefreshTogether) {
    CFriendList friends;
    // The steps rely on three matching rules: commas part the names, case is ignored ("bob" finds
    // "BOB"), and a final * matches any ending, so "<b>*" finds "<b>x</b>".
    friends.SetText("bob, eve, <b>*");
    CPeopleAlerts alerts;
    struct Step {
        const char* what;
        // The list does not own its servers. They live as long as the steps array because it is
        // initialised in place; a Step built elsewhere and copied in would point at servers
        // already gone.
        std::initializer_list<CServerInfo> servers;
        const char* summary; // nullptr: nothing told
        const char* body;
        ServerId join;
    };
    // The order matters: all steps share one CPeopleAlerts, and each result depends on who was
    // seen in the step before.
    const Step steps[] = {
        {"nobody", {Server("10.0.0.1", {"carl"})}, nullptr, nullptr, kNoServer},
        {"one arrives",
         {Server("10.0.0.1", {"carl", "BOB"})},
         "A friend is playing",
         "BOB is on Arena (10.0.0.1)",
         1},
        {"he stays", {Server("10.0.0.1", {"bob", "carl"})}, nullptr, nullptr, kNoServer},
        // Playing elsewhere is no arrival: he was seen in the last refresh.
        {"he moves", {Server("10.0.0.2", {"bob"})}, nullptr, nullptr, kNoServer},
        {"he leaves", {Server("10.0.0.2", {"carl"})}, nullptr, nullptr, kNoServer},
        // Several in one refresh, one server: one alert naming them, Join there.
        {"two come to one server",
         {Server("10.0.0.1", {"Bob", "carl", "Eve"})},
         "2 friends are playing",
         "Bob, Eve are on Arena (10.0.0.1)",
         1},
        {"they stay", {Server("10.0.0.1", {"Bob", "Eve"})}, nullptr, nullptr, kNoServer},
        {"both leave", {Server("10.0.0.1", {})}, nullptr, nullptr, kNoServer},
        // On two servers: one alert, each with his server, and no one Join.
        {"two come to two servers",
         {Server("10.0.0.1", {"Bob"}), Server("10.0.0.2", {"eve", "<b>x</b>"})},
         "3 friends are playing",
         "Bob is on Arena (10.0.0.1); eve is on Arena (10.0.0.2); <b>x</b> is on Arena "
         "(10.0.0.2)",
         kNoServer},
    };
    for (const Step& step : steps) {
        const auto told = Refresh(alerts, friends, step.servers);
        if (!step.summary) {
            EXPECT_TRUE(told.empty()) << step.what;
            // With nothing told there is no first alert to look into.
            continue;
        }
        ASSERT_EQ(told.size(), 1u) << step.what;
        EXPECT_TRUE(told[0].bFriends) << step.what;
        EXPECT_EQ(told[0].summary, step.summary) << step.what;
        EXPECT_EQ(told[0].body, step.body) << step.what;
        EXPECT_EQ(told[0].join, step.join) << step.what;
    }

    // A full server offers no Join.
    Refresh(alerts, friends, {});
    CServerInfo full = Server("10.0.0.3", {"bob"});
    // One player on one place makes the server full. The empty refresh before it made bob count as
    // gone, so he arrives anew and the alert still comes, only without a server to join.
    full.m_nMaxPlayers = 1;
    const auto told = Refresh(alerts, friends, {full});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].join, kNoServer);

    // A silent server shows nobody; its friends arrive again once it answers.
    CServerInfo silent = Server("10.0.0.3", {"bob"});
    // Bob stays in the player list, so it is this flag alone that hides him.
    silent.m_bNoResponse = 1;
    EXPECT_TRUE(Refresh(alerts, friends, {silent}).empty());
    EXPECT_EQ(Refresh(alerts, friends, {Server("10.0.0.3", {"bob"})}).size(), 1u);

    // A refresh that was stopped before it reached a friend's server does
    // not forget him.
    EXPECT_TRUE(Refresh(alerts, friends, {Server("10.0.0.4", {})}, false).empty());
    // Bob was last seen before the stopped refresh, and as that one did not forget him, finding
    // him again is no arrival.
    EXPECT_TRUE(Refresh(alerts, friends, {Server("10.0.0.3", {"bob"})}).empty());
}

// The limit is 3 players. Reaching it tells once, 4 adds nothing, and falling to 2 makes the alert
// ready again. The row with 5 players and 3 bots counts as 2, so it stays silent, and the last
// row, back at 3, tells again.
TEST(PeopleAlerts, AFavouriteIsToldWhenItReachesTheCountAndAgainOnlyAfterFallingBelow) {
    CFriendList none;
    CPeopleAlerts alerts;
    struct Step {
        int nPlayers;
        int nBots;
        // The second step has 3 players while this is false, and the third still tells, so a
        // server that is no favourite does not use up its alert.
        bool bFavourite;
        std::size_t nAlerts;
    };
    const Step steps[] = {
        {1, 0, true, 0}, {3, 0, false, 0},                                   // not a favourite
        {3, 0, true, 1}, {4, 0, true, 0},  {2, 0, true, 0}, {5, 3, true, 0}, // bots do not count
        {3, 0, true, 1},
    };
    for (const Step& step : steps) {
        CServerInfo info = Server("10.0.0.3", {});
        // Replaces the 0 that Server took from its empty list. The number includes the bots, which
        // are added to the player list below so they can be subtracted.
        info.m_nPlayers = step.nPlayers;
        for (int i = 0; i < step.nBots; ++i) {
            ServerPlayer bot;
            bot.bBot = true;
            info.m_players.push_back(bot);
        }
        info.m_bFavourite = step.bFavourite;
        // No EndLook is needed: a favourite's alert can be taken right after the look at its
        // server.
        alerts.Look(info, none, 3, false);
        const auto told = alerts.TakeAlerts();
        EXPECT_EQ(told.size(), step.nAlerts) << step.nPlayers;
        if (!told.empty()) {
            EXPECT_EQ(told[0].body, "Arena (10.0.0.3) has 3 players");
        }
    }
    // A count of 0 tells nothing.
    CServerInfo busy = Server("10.0.0.4", {"a", "b"});
    // Two players would pass a limit of 0 if it were compared like the others, so 0 has to mean
    // off.
    busy.m_bFavourite = true;
    alerts.Look(busy, none, 0, false);
    EXPECT_TRUE(alerts.TakeAlerts().empty());
}

TEST(PeopleAlerts, ACrowdOfFriendsIsOneAlertThatNamesTheFirstAndCountsTheRest) {
    CFriendList friends;
    // A lone * matches every name, which makes all 64 players friends.
    friends.SetText("*");
    CPeopleAlerts alerts;
    CServerInfo crowd = Server("10.0.0.5", {});
    for (int i = 0; i < 64; ++i) {
        ServerPlayer p;
        p.name = "p" + std::to_string(i);
        crowd.m_players.push_back(p);
    }
    // Set by hand, as Server counted its empty list before the players were added. With 64 places
    // as well, the server is full.
    crowd.m_nPlayers = 64;
    crowd.m_nMaxPlayers = 64;
    const auto told = Refresh(alerts, friends, {crowd});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].summary, "64 friends are playing");
    // The first six are named in list order and the rest counted: 64 - 6 = 58.
    EXPECT_EQ(told[0].body, "p0, p1, p2, p3, p4, p5 and 58 more are on Arena (10.0.0.5)");
    EXPECT_EQ(told[0].join, kNoServer) << "full";
}

} // namespace
