// The details walk against fake servers on loopback: the details show
// exactly the players and rules the server told, however its lists end and
// whatever its replies carry behind them.
#include "probe/QueryPace.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/DetailsSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using namespace detailstest;
using fixtures::FakeDetailsServer;
using RuleEnd = FakeDetailsServer::RuleEnd;
using Form = FakeDetailsServer::StatusForm;

class DetailsRunTest : public ::testing::Test {
protected:
    CPacedClock m_clock{RealClock()};
};

// One fake server and what it is told to say. The counts are what the server holds, not what the
// details must show: a walk over 130 rules is expected to keep 100.
struct Case {
    const char* name;
    bool bStatus;
    int players;
    int rules;
    RuleEnd end;
    Form form;
    int nameLength; // 0: the fixture's own names
};

TEST_F(DetailsRunTest, ShowsExactlyThePlayersAndRulesTold) {
    const Case cases[] = {
        {"walk, coloured names", false, 3, 5, RuleEnd::NoName, Form::Plain, 0},
        {"walk, nobody on", false, 0, 4, RuleEnd::EmptyName, Form::Plain, 0},
        {"walk, 16 players, rules past the cap", false, 16, 130, RuleEnd::NoName, Form::Plain, 0},
        {"walk, rule list ends in silence", false, 2, 3, RuleEnd::Silent, Form::Plain, 0},
        {"walk, names longer than their field", false, 2, 1, RuleEnd::NoName, Form::Plain, 45},
        {"status, plain lines", true, 3, 6, RuleEnd::NoName, Form::Plain, 0},
        {"status, colours", true, 4, 2, RuleEnd::NoName, Form::Colours, 0},
        {"status, teams", true, 5, 2, RuleEnd::NoName, Form::Team, 0},
        {"status, 16 players", true, 16, 10, RuleEnd::NoName, Form::Plain, 0},
        {"status, nobody on", true, 0, 3, RuleEnd::NoName, Form::Plain, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = TestHost(++n);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        std::vector<Player> players = Players(c.players);
        for (Player& p : players)
            if (c.nameLength)
                p.name = std::string(static_cast<std::size_t>(c.nameLength), '\xE1');
        server.SetPlayers(players);
        server.SetRules(Rules(c.rules), c.end);
        server.SetStatus(c.bStatus, c.form);
        server.SetServer("Fixture \xC4\xCD", "dm4", 16);

        DetailsOptions options;
        // Long enough that a busy machine's late reply is still an answer;
        // only the silent end of a rule list waits it out.
        options.nRequestWaitMs = 1000;
        // The record's count is stale: the walk takes the server's own.
        CDetailsRun run(Record(address, c.bStatus, 1), options, m_clock);
        RunRounds(run, 1);
        ASSERT_EQ(run.RoundsDone(), 1);
        const ServerDetails& d = run.Details();
        EXPECT_FALSE(d.bSilent);
        EXPECT_EQ(d.server.m_strHostName, "Fixture \xC4\xCD");
        EXPECT_EQ(d.server.m_strMapName, "dm4");
        EXPECT_EQ(d.server.m_nPlayers, c.players);
        EXPECT_EQ(d.server.m_nMaxPlayers, 16);

        ASSERT_EQ(d.players.size(), players.size());
        for (std::size_t i = 0; i < players.size(); ++i) {
            const PlayerDetails& got = d.players[i];
            const Player& want = players[i];
            EXPECT_EQ(got.szName, Kept(want.name, sizeof got.szName)) << i;
            EXPECT_EQ(got.nFrags, want.frags) << i;
            const bool bColours = !c.bStatus || c.form == Form::Colours;
            EXPECT_EQ(got.nShirt, bColours ? want.shirt : -1) << i;
            EXPECT_EQ(got.nPants, bColours ? want.pants : -1) << i;
            EXPECT_EQ(got.nConnectSeconds, c.bStatus ? -1 : want.connectSeconds) << i;
            EXPECT_EQ(got.nPing, c.bStatus ? want.ping : -1) << i;
            EXPECT_EQ(std::string(got.szTeam), c.form == Form::Team ? want.team : "") << i;
        }

        // A status reply's rules carry the header's keys and the challenge
        // too; the walk's are the server's list, at most a hundred.
        std::vector<std::pair<std::string, std::string>> rules;
        for (const RuleDetails& r : d.rules)
            rules.emplace_back(r.szName, r.szValue);
        std::vector<std::pair<std::string, std::string>> want = Rules(c.rules);
        if (c.bStatus) {
            ASSERT_GE(rules.size(), 4u);
            EXPECT_EQ(rules.front(),
                      (std::pair<std::string, std::string>{"sv_hostname", "Fixture \xC4\xCD"}));
            EXPECT_EQ(rules.back().first, "challenge");
            rules.erase(rules.begin(), rules.begin() + 3);
            rules.pop_back();
        } else if (want.size() > 100) {
            want.resize(100);
        }
        EXPECT_EQ(rules, want);
        // One status request a round, or one request for each thing asked.
        const std::size_t expected =
            c.bStatus ? 1
                      : 1 + players.size() + std::min<std::size_t>(Rules(c.rules).size(), 100) +
                            (Rules(c.rules).size() >= 100 ? 0 : 1);
        // The last request may still be on its way to the fixture.
        EXPECT_EQ(server.WaitForRequests(expected).size(), expected);
    }
}

TEST_F(DetailsRunTest, RepliesCutShortAreRefusedPaddedOnesTaken) {
    struct Shape {
        const char* name;
        int cut;
        std::vector<std::uint8_t> padding;
        bool bTaken;
    };
    const Shape shapes[] = {
        {"exact", 0, {}, true},
        {"padded with zeros and junk", 0, {0, 0, 'x', 0xff, 'y'}, true},
        {"last terminator cut", 1, {}, false},
        {"cut into the words", 14, {}, false},
    };
    int n = 20;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const std::string address = TestHost(++n);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(3));
        server.SetRules(Rules(4), RuleEnd::NoName);
        server.SetShape(s.cut, s.padding);
        DetailsOptions options;
        options.nRequestWaitMs = 200;
        CDetailsRun run(Record(address, false), options, m_clock);
        RunRounds(run, 1);
        ASSERT_EQ(run.RoundsDone(), 1);
        EXPECT_EQ(run.Details().players.size(), s.bTaken ? 3u : 0u);
        EXPECT_EQ(run.Details().rules.size(), s.bTaken ? 4u : 0u);
        // The server-information reply still came: not a silent server.
        EXPECT_FALSE(run.Details().bSilent);
    }
}

TEST_F(DetailsRunTest, ASilentServerKeepsWhatItHadWithANote) {
    for (const bool bStatus : {false, true}) {
        SCOPED_TRACE(bStatus ? "status" : "walk");
        const std::string address = TestHost(bStatus ? 31 : 32);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(2));
        server.SetRules(Rules(3), RuleEnd::NoName);
        server.SetStatus(bStatus);
        DetailsOptions options;
        options.nRequestWaitMs = 100;
        options.nRefreshMs = 1100; // the status pace allows one a second
        CDetailsRun run(Record(address, bStatus), options, m_clock);
        RunRounds(run, 1);
        ASSERT_EQ(run.Details().players.size(), 2u);
        const ServerDetails before = run.Details();
        char note[64];
        FormatSilenceNote(before, note, sizeof note);
        EXPECT_STREQ(note, "");

        server.SetSilent(true);
        run.TakeChanged();
        RunRounds(run, 2);
        ASSERT_EQ(run.RoundsDone(), 2);
        EXPECT_TRUE(run.TakeChanged());
        const ServerDetails& after = run.Details();
        EXPECT_TRUE(after.bSilent);
        ASSERT_EQ(after.players.size(), 2u);
        EXPECT_STREQ(after.players[1].szName, before.players[1].szName);
        EXPECT_EQ(after.rules.size(), before.rules.size());
        EXPECT_EQ(after.lastAnswer, before.lastAnswer);
        FormatSilenceNote(after, note, sizeof note);
        const std::time_t t = std::chrono::system_clock::to_time_t(before.lastAnswer);
        std::tm local{};
        localtime_r(&t, &local);
        char when[16];
        std::strftime(when, sizeof when, "%H:%M:%S", &local);
        EXPECT_EQ(std::string(note), std::string("No answer since ") + when);

        // It answers again: the note goes.
        server.SetSilent(false);
        RunRounds(run, 3);
        EXPECT_FALSE(run.Details().bSilent);
    }
}

TEST_F(DetailsRunTest, NoServerAtAllIsSilentFromTheStart) {
    // Nothing listens on this address: the round ends on the refusal or the waits.
    DetailsOptions options;
    options.nRequestWaitMs = 100;
    CDetailsRun run(Record(TestHost(40), false, 2), options, m_clock);
    RunRounds(run, 1);
    ASSERT_EQ(run.RoundsDone(), 1);
    EXPECT_TRUE(run.Details().bSilent);
    EXPECT_FALSE(run.Details().bEverAnswered);
    EXPECT_TRUE(run.Details().players.empty());
    EXPECT_EQ(run.Details().server.m_strHostName, "old host");
}

// The details of an IPv6 server go over the IPv6 socket, by the same walk.
TEST_F(DetailsRunTest, AnIpv6ServerShowsItsPlayersAndRules) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    for (const bool bStatus : {false, true}) {
        SCOPED_TRACE(bStatus ? "status" : "walk");
        FakeDetailsServer server("::1", 0);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(2));
        server.SetRules(Rules(3), RuleEnd::NoName);
        server.SetStatus(bStatus, Form::Plain);
        server.SetServer("Six", "e2m1", 8);
        DetailsOptions options;
        options.nRequestWaitMs = 300;
        CServerInfo record = Record("[::1]", bStatus);
        record.m_addr.port = server.Port();
        CDetailsRun run(record, options, m_clock);
        RunRounds(run, 1);
        ASSERT_EQ(run.RoundsDone(), 1);
        const ServerDetails& d = run.Details();
        EXPECT_FALSE(d.bSilent);
        EXPECT_EQ(d.server.m_strHostName, "Six");
        EXPECT_EQ(d.players.size(), 2u);
        // The status reply tells the server's own keys beside the rules set.
        if (!bStatus)
            EXPECT_EQ(d.rules.size(), 3u);
        else
            EXPECT_GE(d.rules.size(), 3u);
    }
}

} // namespace

// What the pass found shows before any request goes: the record's players
// (bots marked) and rules; the first round that brings an answer replaces
// them, and a silent one keeps them with its note.
TEST_F(DetailsRunTest, ShowsWhatTheRecordHoldsAtOnceAndRefreshesFromThere) {
    for (const bool bAnswers : {true, false}) {
        SCOPED_TRACE(bAnswers ? "answers" : "silent");
        const std::string address = TestHost(bAnswers ? 51 : 52);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(3));
        server.SetStatus(true);
        server.SetSilent(!bAnswers);
        CServerInfo info = Record(address, true, 2);
        for (const char* name : {"seen", "bot"}) {
            ServerPlayer p;
            p.name = name;
            p.nFrags = 4;
            p.nPing = 0;
            p.bBot = std::strcmp(name, "bot") == 0;
            info.m_players.push_back(p);
        }
        info.m_rules.push_back({"bots", "1"});
        DetailsOptions options;
        options.nRequestWaitMs = 100;
        CDetailsRun run(info, options, m_clock);
        const ServerDetails& first = run.Details();
        ASSERT_EQ(first.players.size(), 2u);
        EXPECT_STREQ(first.players[0].szName, "seen");
        EXPECT_FALSE(first.players[0].bBot);
        EXPECT_TRUE(first.players[1].bBot);
        EXPECT_EQ(first.players[1].nFrags, 4);
        ASSERT_EQ(first.rules.size(), 1u);
        EXPECT_STREQ(first.rules[0].szName, "bots");
        EXPECT_EQ(run.RequestsSent(), 0);
        RunRounds(run, 1);
        ASSERT_EQ(run.RoundsDone(), 1);
        const ServerDetails& after = run.Details();
        if (bAnswers) {
            ASSERT_EQ(after.players.size(), 3u);
            EXPECT_EQ(std::string(after.players[0].szName), Kept(Players(3)[0].name, 32));
        } else {
            EXPECT_TRUE(after.bSilent);
            ASSERT_EQ(after.players.size(), 2u);
            EXPECT_STREQ(after.players[0].szName, "seen");
        }
    }
}
