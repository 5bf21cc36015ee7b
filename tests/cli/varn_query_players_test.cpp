// varn-query --players and --find as a user runs them, against fake servers
// on loopback that tell their players.
#include "tests/cli/QueryProgram.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeDetailsServer.h"
#include "tools/fixtures/FakeQwServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {
using fixtures::FakeDetailsServer;

// The exit code starts at -1, which no test here accepts, so a run that never started or had to be
// killed fails at the first check of exitCode.
struct Output {
    int exitCode = -1;
    std::string out;
};

Output RunQuery(const QStringList& arguments) {
    QProcess process;
    process.start(QueryProgram(), arguments);
    Output r;
    // The wait returns false when the program did not start as well as when the thirty seconds ran
    // out. The second wait lets the killed child be collected before the QProcess is destroyed,
    // and the caller gets the untouched Output.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.exitCode = process.exitCode();
    r.out = process.readAllStandardOutput().toStdString();
    return r;
}

// Splits at newlines and keeps empty lines, but drops text after the last newline: "a\nb" gives
// only "a", and an empty text gives nothing. A check of the line count therefore also demands that
// each line was ended.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Shirt and pants are fixed at 0, so the players of these tests differ only in the name and frags
// that the checks read.
FakeDetailsServer::Player Player(const std::string& name, int frags) {
    FakeDetailsServer::Player p;
    p.name = name;
    p.frags = frags;
    p.shirt = 0;
    p.pants = 0;
    return p;
}

// Three servers tell their players in different ways, and the tests run the program against all of
// them at once. The order of the members matters: the addresses come first because kQuick and the
// three servers are initialised from them, and members are set up in the order they are declared.
class VarnQueryPlayersTest : public ::testing::Test {
protected:
    // A server that failed to start ends SetUp with a fatal failure, and gtest then leaves out the
    // test body, so no test runs against a half-made set.
    void SetUp() override {
        for (FakeDetailsServer* s : {&m_one, &m_two, &m_empty})
            ASSERT_TRUE(s->Ok());
        m_one.SetServer("One", "dm4", 8);
        // Coloured letters, a comma and a control byte in names.
        m_one.SetPlayers({Player("\xC1na", 12), Player("Bo,b\x01", -1)});
        m_two.SetServer("Two", "e1m1", 8);
        m_two.SetPlayers({Player("Carla", 3)});
        // This server tells its players in one status reply. The first server gets no such call,
        // and its two players are fetched with one player request each, which is what the request
        // counts in the first test rest on.
        m_two.SetStatus(true, FakeDetailsServer::StatusForm::Colours);
        m_empty.SetServer("Empty", "start", 8);
        m_empty.SetPlayers({});
    }
    // Each test's own addresses: the tests of this file run at the same time.
    const std::string kOne = TestHost(1), kTwo = TestHost(2), kEmpty = TestHost(3);
    // One ping and short waits keep each run brief. The addresses stand at the end and the tests
    // append their own options after them, so the program has to accept options that follow
    // addresses.
    const QStringList kQuick{"--pings",
                             "1",
                             "--ping-wait",
                             "100",
                             "--query-wait",
                             "200",
                             QString::fromStdString(kOne),
                             QString::fromStdString(kTwo),
                             QString::fromStdString(kEmpty)};
    FakeDetailsServer m_one{kOne};
    FakeDetailsServer m_two{kTwo};
    FakeDetailsServer m_empty{kEmpty};
};

// Runs the same three servers as text, as JSON and as JSON without the option. In each form a
// server without players has to stay recognisable: a bare " players:" at the end of the text line,
// an empty array in the object.
TEST_F(VarnQueryPlayersTest, PlayersFollowEveryLineAndEveryObject) {
    Output r = RunQuery(kQuick + QStringList{"--players"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // The servers may come in any order, so each line is recognised by its address; the space
    // after it keeps one address from matching the start of a longer one. In the first name \xC1
    // is 'A' (0x41) plus 0x80 and comes out as a plain A. In "Bo,b\x01" the comma and the control
    // byte each become a space, hence the two spaces before -1. The last branch compares nine
    // characters, the length of " players:".
    for (const std::string& line : lines) {
        if (line.find(kOne + " ") != std::string::npos)
            EXPECT_NE(line.find(" players: Ana 12, Bo b  -1"), std::string::npos) << line;
        else if (line.find(kTwo + " ") != std::string::npos)
            EXPECT_NE(line.find(" players: Carla 3"), std::string::npos) << line;
        else
            EXPECT_EQ(line.substr(line.size() - 9), " players:") << line;
    }
    // The pass brought them: one status reply, one walk of the players, and
    // no details walk after it (that one asks the rules too).
    const auto count = [](const FakeDetailsServer& server, FakeDetailsServer::Kind kind) {
        int n = 0;
        for (const FakeDetailsServer::Request& request : server.Requests())
            n += request.kind == kind;
        return n;
    };
    EXPECT_EQ(count(m_two, FakeDetailsServer::Kind::Status), 1);
    EXPECT_EQ(count(m_one, FakeDetailsServer::Kind::Player), 2);
    for (const FakeDetailsServer* server : {&m_one, &m_two, &m_empty})
        EXPECT_EQ(count(*server, FakeDetailsServer::Kind::Rule), 0);

    // The request counts are checked before this run, because it asks the same three servers
    // again.
    r = RunQuery(kQuick + QStringList{"--players", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    for (const std::string& line : lines) {
        // Each line has to be a whole JSON document by itself. Text that does not parse gives an
        // empty object, which the next check catches before any field is read.
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        ASSERT_FALSE(o.isEmpty()) << line;
        const QJsonArray players = o.value("playerList").toArray();
        if (o.value("address").toString().toStdString() == kOne) {
            ASSERT_EQ(players.size(), 2) << line;
            EXPECT_EQ(players[0].toObject().value("name").toString(), "Ana");
            EXPECT_EQ(players[0].toObject().value("frags").toInt(), 12);
            // JSON quotes the name, so its comma can stay, while in the text line it would look
            // like the gap between two players. The control byte is a space here too.
            EXPECT_EQ(players[1].toObject().value("name").toString(), "Bo,b ");
        } else if (o.value("address").toString().toStdString() == kEmpty) {
            // A missing key also reads as an empty array, so the key itself is checked first: a
            // server with nobody on it still has to carry playerList.
            EXPECT_TRUE(o.contains("playerList")) << line;
            EXPECT_TRUE(players.isEmpty()) << line;
        }
    }
    // Without the option the objects stay as they were.
    r = RunQuery(kQuick + QStringList{"--json"});
    EXPECT_EQ(r.out.find("playerList"), std::string::npos) << r.out;
}

// Each pattern is run against all three servers, and the addresses of the printed lines are
// compared with the expected ones. A search that finds nobody is still a successful run, with
// status 0 and no line at all.
TEST_F(VarnQueryPlayersTest, FindPrintsOnlyTheServersWhereAMatchingPlayerIs) {
    struct Case {
        const char* name;
        std::vector<std::string> servers;
    };
    const Case cases[] = {
        {"ana", {kOne}}, // the coloured name's plain form, any case
        {"CAR", {kTwo}}, // part of a name
        {"c*a", {kTwo}}, // a wildcard: Carla, not Ana
        {"zed", {}},
    };
    for (const Case& c : cases) {
        const Output r = RunQuery(kQuick + QStringList{"--find", c.name});
        ASSERT_EQ(r.exitCode, 0) << c.name << r.out;
        std::vector<std::string> servers;
        // The address starts at column 9 of a text line and runs to the next space. If that space
        // is at 18, the address is the 18 - 9 = 9 characters between them. A change to the columns
        // before the address breaks this cut.
        for (const std::string& line : Lines(r.out))
            servers.push_back(line.substr(9, line.find(' ', 9) - 9));
        EXPECT_EQ(servers, c.servers) << c.name << "\n" << r.out;
    }
    // A missing pattern and one of 33 characters are both refused as bad arguments, with status 2
    // and not the 0 of a search without a match.
    EXPECT_EQ(RunQuery({"--find"}).exitCode, 2);
    EXPECT_EQ(RunQuery({"--find", std::string(33, 'x').c_str()}).exitCode, 2);
}

// QuakeWorld tells a spectator's frags as -9999: a mark, not a score, and
// never printed as one.
TEST_F(VarnQueryPlayersTest, ASpectatorsMarkIsNoScore) {
    const std::string address = TestHost(4);
    fixtures::FakeQwServer qw(address, 0, 20000);
    ASSERT_TRUE(qw.Ok());
    qw.SetStatusParts({fixtures::FakeQwServer::StatusText(
        "Watched", "dm6", 8,
        {"1 12 3 40 \"player\" \"\" 1 2 \"red\"", "2 -9999 5 -25 \"\\s\\eye\" \"\" 0 0 \"\"",
         "3 -9999 1 30 \"quiet\" \"\" 0 0 \"\""})});
    // The server was made with port 0, so the system picked a free one. It has to be read back and
    // written into the argument.
    const QString server = QString::fromStdString(address + ":" + std::to_string(qw.Port()));
    const QStringList quick{"--pings", "1", "--ping-wait", "100", "--query-wait", "200", server};
    Output r = RunQuery(quick + QStringList{"--players"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_NE(r.out.find(" players: player 12, eye 0, quiet 0"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("-9999"), std::string::npos) << r.out;

    r = RunQuery(quick + QStringList{"--players", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("-9999"), std::string::npos) << r.out;
    // With a single server the output is one object, so it can be parsed whole; the newline at its
    // end is only white space to the parser.
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    const QJsonArray players = o.value("playerList").toArray();
    ASSERT_EQ(players.size(), 3) << r.out;
    EXPECT_EQ(players[1].toObject().value("name").toString(), "eye");
    EXPECT_EQ(players[1].toObject().value("frags").toInt(), 0);

    // The details, text and JSON, list them without it too.
    for (const QStringList& details :
         {QStringList{"--query-wait", "200", "--details", server},
          QStringList{"--json", "--query-wait", "200", "--details", server}}) {
        r = RunQuery(details);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("eye"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("-9999"), std::string::npos) << r.out;
    }
}

// Spectators apart from players, and what the address is, in every JSON
// object: a game server's spectator, a relay's viewers.
TEST_F(VarnQueryPlayersTest, JsonTellsSpectatorsAndTheKindOfServer) {
    struct Case {
        const char* info;
        const char* kind;
        int players, spectators, maxPlayers;
        bool firstSpectator;
    };
    // Every case sends the same two entries, "player" with 12 frags and "eye" with the -9999 mark;
    // only the info string differs. The game server and the proxy count one player and one
    // spectator. The relay counts 0 and 2, because whoever is connected to it is a viewer, marked
    // or not.
    const Case cases[] = {
        {"\\hostname\\Game\\*version\\MVDSV 0.36\\maxclients\\8\\maxspectators\\4", "game", 1, 1, 8,
         false},
        {"\\hostname\\Relay\\*version\\QTV 1.12\\maxclients\\1000", "qtv", 0, 2, 1000, true},
        {"\\hostname\\Proxy\\*version\\qwfwd 1.2\\maxclients\\128", "proxy", 1, 1, 128, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string address = TestHost(20 + n++);
        fixtures::FakeQwServer qw(address, 0, 20000);
        ASSERT_TRUE(qw.Ok());
        // The status text is put together by hand because the version in the info string decides
        // the kind. The info takes the first line, and each entry follows on a line of its own.
        qw.SetStatusParts({std::string(c.info) + "\n1 12 3 40 \"player\" \"\" 1 2 \"red\"\n" +
                           "2 -9999 5 -25 \"\\s\\eye\" \"\" 0 0 \"\"\n"});
        const QString server = QString::fromStdString(address + ":" + std::to_string(qw.Port()));
        const Output r = RunQuery({"--pings", "1", "--ping-wait", "100", "--query-wait", "200",
                                   "--players", "--json", server});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
        EXPECT_EQ(o.value("kind").toString().toStdString(), c.kind) << r.out;
        EXPECT_EQ(o.value("players").toInt(), c.players) << r.out;
        EXPECT_EQ(o.value("spectators").toInt(), c.spectators) << r.out;
        EXPECT_EQ(o.value("maxPlayers").toInt(), c.maxPlayers) << r.out;
        const QJsonArray list = o.value("playerList").toArray();
        ASSERT_EQ(list.size(), 2) << r.out;
        EXPECT_EQ(list[0].toObject().value("spectator").toBool(), c.firstSpectator);
        EXPECT_TRUE(list[1].toObject().value("spectator").toBool());

        // The details are a separate way through the program, so the kind, the spectator count and
        // the flag of each entry are checked there again and must agree with the first run.
        const Output d = RunQuery({"--json", "--query-wait", "200", "--details", server});
        ASSERT_EQ(d.exitCode, 0) << d.out;
        const QJsonObject details =
            QJsonDocument::fromJson(QByteArray::fromStdString(d.out)).object();
        EXPECT_EQ(details.value("kind").toString().toStdString(), c.kind) << d.out;
        EXPECT_EQ(details.value("spectators").toInt(), c.spectators) << d.out;
        const QJsonArray detailed = details.value("playerList").toArray();
        ASSERT_EQ(detailed.size(), 2) << d.out;
        EXPECT_EQ(detailed[0].toObject().value("spectator").toBool(), c.firstSpectator);
        EXPECT_TRUE(detailed[1].toObject().value("spectator").toBool());
    }
}

// Bots as a real QuakeWorld scene has them: the type the server tells, and
// where it tells none, KTX's bots at a ping of exactly 10.
TEST_F(VarnQueryPlayersTest, QuakeWorldBotsAreKnownByTheirTypeOrTheirPing) {
    const std::string address = TestHost(30);
    fixtures::FakeQwServer qw(address, 0, 20000);
    ASSERT_TRUE(qw.Ok());
    // "frogbot" has ping 10 and no type, so the ping makes it a bot. "typed" has ping 38 but type
    // "b", so the type does. "lan" also has ping 10, yet its type "h" outranks the ping and it
    // stays a human. "human" has neither sign.
    qw.SetStatusParts({fixtures::FakeQwServer::StatusText(
        "Bots", "dm4", 16,
        {"1 4 3 10 \"frogbot\" \"\" 0 0 \"red\"", "2 9 3 38 \"typed\" \"\" 0 0 \"red\" \"b\"",
         "3 1 3 10 \"lan\" \"\" 0 0 \"blue\" \"h\"", "4 2 3 55 \"human\" \"\" 0 0 \"blue\""})});
    const QString server = QString::fromStdString(address + ":" + std::to_string(qw.Port()));
    const Output r = RunQuery({"--pings", "1", "--ping-wait", "100", "--query-wait", "200",
                               "--players", "--json", server});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    const QJsonArray list = o.value("playerList").toArray();
    ASSERT_EQ(list.size(), 4) << r.out;
    const bool bots[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[i].toObject().value("bot").toBool(), bots[i]) << i << " in " << r.out;
    EXPECT_EQ(o.value("players").toInt(), 4) << "bots hold slots";
}

// The text line names a server and its players as the window does: gold
// brackets as brackets, colour codes left out, never a control byte.
TEST_F(VarnQueryPlayersTest, TheTextLineShowsNamesInTheirPlainForm) {
    const std::string address = TestHost(31);
    fixtures::FakeQwServer qw(address, 0, 20000);
    ASSERT_TRUE(qw.Ok());
    // The byte \xE5 is 'e' (0x65) plus 0x80. The d after it is written as \x64 because a plain d
    // is a hex digit and would be read as part of the escape before it. The host name mixes
    // bracket bytes, a ^1 colour code and a trailing control byte.
    qw.SetStatusParts({fixtures::FakeQwServer::StatusText(
        "\x10QW\x11 ^1duel\x01", "dm4", 16, {"1 4 3 40 \"^2z\xE5\x64\" \"\" 0 0 \"red\""})});
    const QString server = QString::fromStdString(address + ":" + std::to_string(qw.Port()));
    const Output r = RunQuery(
        {"--pings", "1", "--ping-wait", "100", "--query-wait", "200", "--players", server});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("[QW] duel "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("players: zed 4"), std::string::npos) << r.out;
    // The cast is needed where char is signed: a byte from 0x80 up would be negative there and
    // fail the comparison with 0x20. The newline is let through as the end of the line, and 0x7F
    // is ruled out by itself because it lies above 0x20.
    EXPECT_TRUE(std::all_of(r.out.begin(), r.out.end(), [](char c) {
        return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    })) << r.out;
}

} // namespace
