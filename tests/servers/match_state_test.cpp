// A KTX server's mode, match status and teams.
#include "servers/MatchState.h"

#include <gtest/gtest.h>

TEST(MatchState, OnlyARunningClockOrOvertimeIsAMatchInProgress) {
    struct Case {
        const char* status; // nullptr: no such rule
        bool bInProgress;
    };
    // A clock needs its digits in front and nothing behind: "12 min left" counts, "min left" and
    // "12 min left?" do not. The overtime texts count without a clock.
    const Case cases[] = {
        {nullptr, false},
        {"Standby", false},
        {"Countdown", false},
        {"12 min left", true},
        {"1 min left", true},
        {"30 sec left", true},
        {"Overtime", true},
        {"Sudden death", true},
        {"Game over", false},
        {"min left", false},
        {"12 min left?", false},
        {"", false},
        {"\x8c\x32 min left", false}, // a red digit is no digit of the clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "(none)");
        CServerInfo info;
        // The mode is there in every row, so its check below also shows that a missing or odd
        // status does not disturb it.
        info.m_rules.push_back({"mode", "4on4"});
        if (c.status)
            info.m_rules.push_back({"status", c.status});
        EXPECT_EQ(MatchInProgress(info), c.bInProgress);
        EXPECT_EQ(MatchModeOf(info), "4on4");
    }
}

TEST(MatchState, ModeAndStatusAreShownInTheirPlainForm) {
    CServerInfo info;
    // 0xb2 is '2' (0x32) with the high bit set, so the plain form of the mode is "2on2".
    info.m_rules = {{"mode", "\xb2on\xb2"}, {"status", "Standby"}};
    EXPECT_EQ(MatchModeOf(info), "2on2");
    EXPECT_EQ(MatchStatusOf(info), "Standby");
    EXPECT_EQ(MatchModeOf(CServerInfo{}), "");
}

namespace {
ServerPlayer Player(const char* name, const char* team, int frags) {
    ServerPlayer p;
    p.name = name;
    p.team = team;
    p.nFrags = frags;
    return p;
}
} // namespace

// Blue has 10 + 20 = 30 and red 25 + 1 = 26. The spectator's 500 would put red first, and the
// player without a team must not form a team of his own.
TEST(MatchState, TeamsSumTheirPlayersFragsHighestFirstWithoutSpectators) {
    std::vector<ServerPlayer> players(6);
    players[0] = Player("a", "blue", 10);
    players[1] = Player("b", "red", 25);
    players[2] = Player("c", "blue", 20);
    players[3] = Player("d", "red", 1);
    players[4] = Player("watcher", "red", 500);
    players[4].bSpectator = true;
    players[5] = Player("loner", "", 99);
    const std::vector<TeamTotal> teams = TeamTotals(players);
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0].team, "blue");
    EXPECT_EQ(teams[0].nFrags, 30);
    EXPECT_EQ(teams[0].nPlayers, 2);
    EXPECT_EQ(teams[1].team, "red");
    EXPECT_EQ(teams[1].nFrags, 26);
    EXPECT_EQ(teams[1].nPlayers, 2);

    // A tie goes by name; a game without teams has none.
    players[3].nFrags = 5;
    EXPECT_EQ(TeamTotals(players)[0].team, "blue");
    // Red still has 30, now as 30 + 0, so the tie rests on the sums and not on single players.
    players[1].nFrags = 30;
    players[3].nFrags = 0;
    EXPECT_EQ(TeamTotals(players)[0].team, "blue");
    EXPECT_TRUE(TeamTotals({players[5]}).empty());
}
