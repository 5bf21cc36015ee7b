// varn-query --details as a user runs it, against fake servers on loopback.
#include "tests/cli/QueryProgram.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeDetailsServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <string>

namespace {
// The test's own loopback address n, as either kind of string.
std::string H(int n) {
    return TestHost(n);
}
QString QH(int n) {
    return QString::fromStdString(TestHost(n));
}
} // namespace

namespace {
using fixtures::FakeDetailsServer;

// An exit code of -1 means that the program did not start or did not end in time; the tests here
// expect 0, 1 or 2, so it cannot pass for a real result.
struct Output {
    int exitCode = -1;
    QByteArray out;
};

Output RunQuery(const QStringList& arguments) {
    QProcess process;
    process.start(QueryProgram(), arguments);
    Output r;
    // The wait also fails when the program could not be started. After a kill the second wait
    // collects the process, so that it is not still running when the QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.exitCode = process.exitCode();
    r.out = process.readAllStandardOutput();
    return r;
}

std::vector<FakeDetailsServer::Player> TwoPlayers() {
    FakeDetailsServer::Player ana;
    // 0xC1 is the letter A with its high bit set, the coloured form; the output must show plain
    // Ana. The escape ends at n because n is no hex digit, while a letter from a to f would be
    // taken into it.
    ana.name = "\xC1na";
    ana.frags = 12;
    // 125 seconds is the 2:05 of the text output.
    ana.connectSeconds = 125;
    ana.shirt = 4;
    ana.pants = 13;
    ana.ping = 40;
    FakeDetailsServer::Player bot;
    bot.name = "bot";
    bot.frags = -1;
    bot.ping = 0;
    bot.shirt = 0;
    bot.pants = 0;
    return {ana, bot};
}

class VarnQueryDetailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both servers get the same name, players and rules, and only m_status is then told to
        // give status replies. A difference between their outputs thus comes from the way of
        // asking.
        for (FakeDetailsServer* s : {&m_walk, &m_status}) {
            ASSERT_TRUE(s->Ok());
            s->SetServer("Details \xC4M", "dm4", 8);
            s->SetPlayers(TwoPlayers());
            s->SetRules({{"sv_gravity", "800"}, {"deathmatch", "1"}},
                        FakeDetailsServer::RuleEnd::EmptyName);
        }
        m_status.SetStatus(true, FakeDetailsServer::StatusForm::Colours);
    }
    // Keeps the wait short, which matters most for the server that never answers.
    const QStringList kQuick{"--query-wait", "200"};
    FakeDetailsServer m_walk{H(1)};
    FakeDetailsServer m_status{H(2)};
};

TEST_F(VarnQueryDetailsTest, TextShowsTheServerItsPlayersAndRules) {
    const Output r = RunQuery(kQuick + QStringList{"--details", QH(1)});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const std::string text = r.out.toStdString();
    // The parts end with their newline, so a value has to end its line: 2 of 80 would not pass for
    // 2 of 8.
    for (const std::string& part :
         {"Server    " + H(1) + "\n", std::string("Name      Details DM\n"),
          std::string("Map       dm4\n"), std::string("Players   2 of 8\n"),
          std::string("  sv_gravity = 800\n"), std::string("  deathmatch = 1\n")})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Name, frags, connect time, no ping, shirt, pants.
    EXPECT_NE(text.find("  Ana                                 12     2:05     -     4    13"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("No answer"), std::string::npos);
}

TEST_F(VarnQueryDetailsTest, JsonIsOneObjectForEitherWayOfAsking) {
    struct Case {
        const char* name;
        QStringList args;
        bool bStatus;
    };
    const Case cases[] = {
        {"walk", {"--json", "--details", QH(1)}, false},
        {"status", {"--json", "--status", "--details", QH(2)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output r = RunQuery(kQuick + c.args);
        ASSERT_EQ(r.exitCode, 0);
        // The whole object has to stand on one line, ended by the only newline of the output.
        ASSERT_EQ(r.out.count('\n'), 1) << r.out.toStdString();
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        EXPECT_EQ(o["hostName"].toString(), "Details DM");
        EXPECT_EQ(o["maxPlayers"].toInt(), 8);
        EXPECT_TRUE(o["answered"].toBool());
        const QJsonArray players = o["playerList"].toArray();
        ASSERT_EQ(players.size(), 2);
        EXPECT_EQ(players[0].toObject()["name"].toString(), "Ana");
        EXPECT_EQ(players[0].toObject()["frags"].toInt(), 12);
        EXPECT_EQ(players[0].toObject()["shirt"].toInt(), 4);
        EXPECT_EQ(players[0].toObject()["pants"].toInt(), 13);
        // Here -1 is a real score, unlike the -1 in the next two checks.
        EXPECT_EQ(players[1].toObject()["frags"].toInt(), -1);
        // Each way of asking tells something the other cannot: the walk gives the connect time of
        // 125 seconds but no ping, the status reply a ping of 40 but no connect time. The missing
        // one is written as -1.
        EXPECT_EQ(players[0].toObject()["ping"].toInt(), c.bStatus ? 40 : -1);
        EXPECT_EQ(players[0].toObject()["connectSeconds"].toInt(), c.bStatus ? -1 : 125);
        // Joined to name=value, the rules can be looked up without relying on their order.
        QStringList rules;
        for (const QJsonValue& v : o["rules"].toArray())
            rules << v.toObject()["name"].toString() + "=" + v.toObject()["value"].toString();
        EXPECT_TRUE(rules.contains("sv_gravity=800")) << rules.join(' ').toStdString();
        EXPECT_TRUE(rules.contains("deathmatch=1"));
        EXPECT_EQ(rules.size(), c.bStatus ? 6 : 2); // the header's keys and the challenge
    }
}

TEST_F(VarnQueryDetailsTest, ASilentServerSaysSoAndFails) {
    // SetUp has already checked that the server runs, so the failure comes from its silence alone.
    m_walk.SetSilent(true);
    const Output r = RunQuery(kQuick + QStringList{"--details", QH(1) + ":26000"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.indexOf("No answer since "), -1) << r.out.toStdString();
    // The address has three parts instead of four. That is a bad argument with status 2, kept
    // apart from the 1 of a server that does not answer.
    EXPECT_EQ(RunQuery({"--details", "127.0.73"}).exitCode, 2);
}

} // namespace
