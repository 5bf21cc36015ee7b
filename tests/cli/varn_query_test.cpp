// varn-query as a user runs it: a separate program against fake servers on
// loopback, its output read back.
#include "tests/cli/QueryProgram.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/FakeQwMaster.h"
#include "tools/fixtures/FakeQwServer.h"
#include "tools/fixtures/NetNamespace.h"
#include "tools/fixtures/ProcessTools.h"
#include "tools/fixtures/TextServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
// The test's own loopback address n, as either kind of string.
std::string H(int n) {
    return TestHost(n);
}
// The fake servers and the searched text use std::string while the program's arguments are a
// QStringList, so both forms are kept short.
QString QH(int n) {
    return QString::fromStdString(TestHost(n));
}
} // namespace

namespace {
using fixtures::FakeMaster;
using fixtures::FakeQuakeServer;
using fixtures::TextServer;

// Standard output and standard error are kept apart: the servers' lines are counted and compared
// exactly, while notes about sources and bad arguments are searched for in errors. An exitCode of
// -1 with nothing else filled in means the run did not finish.
struct Result {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string errors;
};

Result RunQuery(const QStringList& arguments) {
    QProcess process;
    process.start(QueryProgram(), arguments);
    Result r;
    // Twenty seconds bound a run that hangs, for instance on a file that never ends. The killed
    // program's output is not read, so the tests see -1 and no lines.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.exitCode = process.exitCode();
    // The newline at the end of the output leaves an empty last piece after the split. Empty
    // pieces are skipped, so lines.size() is the number of lines with text in them.
    const QList<QByteArray> out = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : out)
        if (!line.isEmpty())
            r.lines.push_back(line.toStdString());
    r.errors = process.readAllStandardError().toStdString();
    return r;
}

// Three servers on two addresses. The answering one and m_other share H(1) and differ only in
// their port, so a program that mixed up ports would show the wrong name, map or player count.
class VarnQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_answer.SetReply("Query Arena", "e1m1", 3, 8);
        m_silent.SetSilent();
        ASSERT_TRUE(m_answer.Ok() && m_silent.Ok() && m_other.Ok());
        m_other.SetReply("Other Port", "dm2", 1, 4);
    }
    // Unlike a full command line, this names no server; each test adds its own. The waits are
    // short because a silent server costs a run the whole of its wait.
    const QStringList kQuick{"--pings", "1", "--ping-wait", "100", "--query-wait", "100"};
    FakeQuakeServer m_answer{H(1)};
    FakeQuakeServer m_silent{H(2)};
    FakeQuakeServer m_other{H(1), 26001};
};

TEST_F(VarnQueryTest, PrintsTheWindowsColumnsForEachServer) {
    const Result r = RunQuery(kQuick + QStringList{QH(1), QH(2), QH(1) + ":26001"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 3u);
    std::string answered, silent, other;
    // The port is looked for first, since both of the first two servers have H(1) in their line.
    // The space after H(1) then picks the line without a port, which is how a server on the
    // default port is printed.
    for (const std::string& line : r.lines) {
        if (line.find((H(1) + ":26001")) != std::string::npos)
            other = line;
        else if (line.find((H(1) + " ")) != std::string::npos)
            answered = line;
        else if (line.find(H(2)) != std::string::npos)
            silent = line;
    }
    // The columns are padded to fixed widths. "Query Arena" is 11 characters and 6 spaces follow,
    // "Other Port" is 10 and 7 follow, so the map starts 17 characters after the name in both. The
    // player counts line up the same way, 10 characters after the map.
    EXPECT_NE(answered.find("Query Arena      e1m1      3 of  8"), std::string::npos) << answered;
    EXPECT_NE(other.find("Other Port       dm2       1 of  4"), std::string::npos) << other;
    // A server that does not answer still gets its line and does not change the exit status.
    EXPECT_NE(silent.find("No response"), std::string::npos) << silent;
}

// "--" ends the options; an address no server can have is left out with
// a line that says so, and the rest are probed.
TEST_F(VarnQueryTest, DoubleDashEndsTheOptionsAndALeftOutAddressIsTold) {
    const Result r =
        RunQuery(kQuick + QStringList{"--", QH(1), "224.0.0.1", "255.255.255.255:26000"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u) << r.errors;
    EXPECT_NE(r.lines[0].find("Query Arena"), std::string::npos) << r.lines[0];
    for (const char* dropped : {"224.0.0.1", "255.255.255.255:26000"})
        EXPECT_NE(r.errors.find(std::string("varn-query: ") + dropped + " left out: no server has"),
                  std::string::npos)
            << r.errors;

    struct Case {
        QStringList arguments;
        const char* reason;
    };
    // After "--" even "--json" is read as an address, and a malformed one ends the run. The
    // multicast address [ff02::1] is well formed and only left out, but then nothing remains, so
    // it ends with the same reason as no address at all.
    const Case cases[] = {
        {{"--", "--json"}, "not an address a.b.c.d[:port] or [v6][:port]: --json"},
        {{"--"}, "no server to probe"},
        {{"--", "[ff02::1]"}, "no server to probe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result bad = RunQuery(c.arguments);
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_NE(bad.errors.find(c.reason), std::string::npos) << bad.errors;
        EXPECT_TRUE(bad.lines.empty());
    }
}

TEST_F(VarnQueryTest, JsonNamesEveryFieldAndReadsAListFile) {
    QTemporaryDir dir;
    const std::string list = dir.filePath(QStringLiteral("Varn.dat")).toStdString();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program opens the file. One entry has a port and the other does not, so the default has to
    // be filled in.
    std::ofstream(list) << (H(2) + "\n" + H(1) + ":26001\n");
    const Result r =
        RunQuery(kQuick + QStringList{"--json", "--list", QString::fromStdString(list)});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 2u);
    std::string other, silent;
    // The order of the output is not relied on. The conditional picks which string is assigned, so
    // the line with port 26001 goes to other and the remaining one to silent.
    for (const std::string& line : r.lines)
        (line.find("\"port\":26001") != std::string::npos ? other : silent) = line;
    EXPECT_NE(other.find(("{\"address\":\"" + H(1) + "\",\"port\":26001,")), std::string::npos)
        << other;
    // A server that answers only the 12-byte request tells no mod or protocol.
    EXPECT_NE(other.find("\"noResponse\":false,\"hostName\":\"Other "
                         "Port\",\"hostNameColoured\":\"Other Port\",\"map\":\"dm2\","
                         "\"players\":1,\"maxPlayers\":4,\"spectators\":0,\"maxSpectators\":0,"
                         "\"protocol\":0,\"family\":\"netquake\",\"kind\":\"game\","
                         "\"source\":\"list\"}"),
              std::string::npos)
        << other;
    // The list named this server without a port; the object shows the default 26000 that was used
    // for it.
    EXPECT_NE(silent.find(("\"address\":\"" + H(2) + "\",\"port\":26000,")), std::string::npos)
        << silent;
    EXPECT_NE(silent.find("\"noResponse\":true"), std::string::npos) << silent;
}

TEST_F(VarnQueryTest, JsonTellsTheModAndProtocolOfAServerThatSpeaksGetinfo) {
    FakeQuakeServer::InfoReply info;
    // The quotes in the name test the escaping: in the JSON text each has to appear with a
    // backslash before it.
    info.modName = "ctf \"q\"";
    info.protocol = 15;
    // The same server as before now also answers getinfo. Its object gains a mod field between map
    // and players, the protocol becomes 15 instead of 0, and the family darkplaces instead of
    // netquake.
    m_other.SetSpeaks(FakeQuakeServer::Speaks::Info, info);
    const Result r = RunQuery(kQuick + QStringList{"--json", QH(1) + ":26001"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_NE(
        r.lines[0].find("\"hostName\":\"Other Port\",\"hostNameColoured\":\"Other "
                        "Port\",\"map\":\"dm2\",\"mod\":\"ctf "
                        "\\\"q\\\"\",\"players\":1,\"maxPlayers\":4,\"spectators\":0,"
                        "\"maxSpectators\":0,\"protocol\":15,"
                        "\"family\":\"darkplaces\",\"kind\":\"game\",\"source\":\"argument\"}"),
        std::string::npos)
        << r.lines[0];
}

TEST_F(VarnQueryTest, MastersAddTheirServersAndJsonNamesEverySource) {
    FakeMaster master(H(100));
    ASSERT_TRUE(master.Ok());
    // Three entries, of which the one with port 0 is not usable, so the note on standard error
    // counts 2 servers. H(2) is also given as an argument and is probed once, which leaves two
    // lines of output in all.
    master.SetList("Nexuiz", {{H(1), 26001}, {H(2), 26000}, {H(9), 0}});
    FakeMaster silent(H(101));
    ASSERT_TRUE(silent.Ok());
    silent.SetMode(FakeMaster::Mode::Silent);
    const QString host = QString::fromStdString(master.HostText());
    const QString quiet = QString::fromStdString(silent.HostText());
    // The argument names the second server first; the master's second entry adds nothing.
    const Result r = RunQuery(kQuick + QStringList{"--json", "--master", host, "--master", quiet,
                                                   "--games", "Nexuiz", QH(2)});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // Each master must have been asked exactly once for the one game, including the silent one,
    // which is not asked a second time.
    EXPECT_EQ(master.WaitQuiet(), 1u);
    EXPECT_EQ(master.Requests(), std::vector<std::string>{"Nexuiz"});
    EXPECT_EQ(silent.WaitQuiet(), 1u);
    EXPECT_EQ(silent.Requests(), std::vector<std::string>{"Nexuiz"});
    ASSERT_EQ(r.lines.size(), 2u) << r.errors;
    std::string other, plain;
    for (const std::string& line : r.lines)
        (line.find("\"port\":26001") != std::string::npos ? other : plain) = line;
    EXPECT_NE(other.find("\"hostName\":\"Other Port\""), std::string::npos) << other;
    // The source tells where a server was first learnt from: the master for this one, the argument
    // for the one that both named.
    EXPECT_NE(other.find("\"source\":\"master " + master.HostText() + "\"}"), std::string::npos)
        << other;
    EXPECT_NE(plain.find(("\"address\":\"" + H(2) + "\"")), std::string::npos) << plain;
    EXPECT_NE(plain.find("\"source\":\"argument\"}"), std::string::npos) << plain;
    // The count here is what the master told, before servers already known from elsewhere are
    // merged. A master that stays silent gets a note and does not fail the run.
    EXPECT_NE(r.errors.find((H(100) + ": 2 servers")), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find((H(101) + ": no response")), std::string::npos) << r.errors;
}

TEST(VarnQueryIpv6, JsonNamesIpv6ServersOfArgumentsListFilesAndMasters) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    // All three servers are on ::1 with ports the system picked, so only the port tells them
    // apart. Each reaches the program in a different way: as an argument, through the list file
    // and through the master.
    FakeQuakeServer byArgument("::1", 0);
    FakeQuakeServer byList("::1", 0);
    FakeQuakeServer byMaster("::1", 0);
    ASSERT_TRUE(byArgument.Ok() && byList.Ok() && byMaster.Ok());
    byArgument.SetReply("Six by argument", "e1m1", 1, 8);
    byList.SetReply("Six by list", "e1m2", 2, 8);
    byMaster.SetReply("Six by master", "e1m3", 3, 8);
    FakeMaster master("::1");
    ASSERT_TRUE(master.Ok());
    master.SetList("Nexuiz", {{"::1", byMaster.Port()}});
    QTemporaryDir dir;
    const std::string list = dir.filePath(QStringLiteral("Varn.dat")).toStdString();
    // An IPv6 address needs brackets before a port in the list file, just as in the argument
    // below; without them the port would read as one more group of the address.
    std::ofstream(list) << ("[::1]:" + std::to_string(byList.Port()) + "\n");
    const QString argument = QString("[::1]:%1").arg(byArgument.Port());
    const Result r = RunQuery(QStringList{"--pings", "1", "--ping-wait", "100", "--query-wait",
                                          "300", "--json", "--list", QString::fromStdString(list),
                                          "--master", QString::fromStdString(master.HostText()),
                                          "--games", "Nexuiz", argument});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 3u) << r.errors;
    // The master got a single request, and it was the extended kind.
    EXPECT_EQ(master.ExtRequests(), std::vector<bool>{true});
    const struct {
        const FakeQuakeServer& server;
        const char* host;
        std::string source;
    } expected[] = {{byArgument, "Six by argument", "argument"},
                    {byList, "Six by list", "list"},
                    {byMaster, "Six by master", "master " + master.HostText()}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.host);
        // In the object the address stands without brackets and the port has its own field. The
        // comma at the end is part of the search text so that a port such as 4000 does not match
        // 40001.
        const std::string head =
            "{\"address\":\"::1\",\"port\":" + std::to_string(e.server.Port()) + ",";
        std::string line;
        // Only a line that begins with the head counts. If none does, line stays empty and the
        // check after the loop stops before the fields are compared.
        for (const std::string& l : r.lines)
            if (l.find(head) == 0)
                line = l;
        ASSERT_FALSE(line.empty()) << r.lines[0];
        EXPECT_NE(line.find(std::string("\"noResponse\":false,\"hostName\":\"") + e.host),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("\"source\":\"" + e.source + "\"}"), std::string::npos) << line;
    }
}

// A QuakeWorld master's servers are probed as QuakeWorld servers: status 183
// alone, and the family in the output.
TEST_F(VarnQueryTest, QuakeWorldMastersAddQuakeWorldServers) {
    fixtures::FakeQwServer qw(H(120), 0, 20000);
    ASSERT_TRUE(qw.Ok());
    qw.SetStatusParts(
        {fixtures::FakeQwServer::StatusText("QW one", "dm6", 8, {"1 5 2 30 \"p\" \"\" 1 2 \"\""})});
    fixtures::FakeQwMaster master(H(121));
    ASSERT_TRUE(master.Ok());
    // The master has to name the port, because the game server was made on one that the system
    // picked.
    master.SetExtra({{H(120), qw.Port()}});
    const Result r = RunQuery(
        kQuick + QStringList{"--json", "--qw-master", QString::fromStdString(master.HostText())});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u) << r.errors;
    // The mod and the 4 spectator slots are not arguments of the StatusText call above, so a
    // change to the text which that fixture builds shows up here.
    EXPECT_NE(r.lines[0].find("\"hostName\":\"QW one\",\"hostNameColoured\":\"QW "
                              "one\",\"map\":\"dm6\",\"mod\":\"ktx\","
                              "\"players\":1,\"maxPlayers\":8,\"spectators\":0,"
                              "\"maxSpectators\":4,\"protocol\":0,"
                              "\"family\":\"quakeworld\",\"kind\":\"game\""),
              std::string::npos)
        << r.lines[0];
    // One request for the list and one for the status are enough: the family is known from the
    // kind of master, so the server is not tried in other ways first.
    EXPECT_EQ(master.ListRequests(), 1);
    EXPECT_EQ(qw.StatusRequests(), 1);
    EXPECT_NE(r.errors.find(H(121) + ": 1 servers"), std::string::npos) << r.errors;
}

TEST_F(VarnQueryTest, ListSourcesAddTheirServersWithTheirPorts) {
    TextServer http(H(110), 0, 20000);
    TextServer finger(H(111), 0, 20000);
    TextServer empty(H(112), 0, 20000);
    ASSERT_TRUE(http.Ok() && finger.Ok() && empty.Ok());
    // The HTTP list has a comment line and further text after the address, and the finger reply
    // has a line of prose and an indented address. Only the addresses may be taken from either.
    // The second one has no port and gets 26000.
    http.SetReply(("# servers\n" + H(1) + ":26001 \\hostname\\x\n"));
    finger.SetReply(("Servers here:\n  " + H(2) + "\n"));
    const QString httpUrl = QString::fromStdString("http://" + H(110) + ":%1/raw").arg(http.Port());
    // The form user@host:port asks by finger: the part before the @ is what gets sent, as the
    // request "quake" checked below shows.
    const QString fingerAddress =
        QString::fromStdString("quake@" + H(111) + ":%1").arg(finger.Port());
    // No server of this test listens on H(113), so this source fails. That costs one note on
    // standard error, while the other two sources still deliver and the status stays 0.
    const QString closed = QString::fromStdString("http://" + H(113) + ":%1/none").arg(http.Port());
    const Result r = RunQuery(
        kQuick + QStringList{"--json", "--url", httpUrl, "--url", fingerAddress, "--url", closed});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 2u) << r.errors;
    std::string other, plain;
    for (const std::string& line : r.lines)
        (line.find("\"port\":26001") != std::string::npos ? other : plain) = line;
    EXPECT_NE(other.find("\"hostName\":\"Other Port\""), std::string::npos) << other;
    EXPECT_NE(other.find("\"source\":\"url " + httpUrl.toStdString() + "\"}"), std::string::npos)
        << other;
    EXPECT_NE(plain.find(("\"address\":\"" + H(2) + "\",\"port\":26000,")), std::string::npos)
        << plain;
    // What the servers received shows that the path of the URL and the name before the @ arrive
    // unchanged, and that each source is read once.
    EXPECT_EQ(http.Requests(), std::vector<std::string>{"GET /raw\n"});
    EXPECT_EQ(finger.Requests(), std::vector<std::string>{"quake\r\n"});
    EXPECT_NE(r.errors.find(closed.toStdString() + ": no list"), std::string::npos) << r.errors;
}

// The sources and the masters are asked at once: a source read while a
// master is still waited for tells its servers first, and they are probed
// without waiting for the master.
TEST_F(VarnQueryTest, SourcesAndMastersAreAskedAtOnce) {
    TextServer http(H(114), 0, 20000);
    FakeMaster silent(H(102));
    ASSERT_TRUE(http.Ok() && silent.Ok());
    http.SetReply(H(1) + ":26001\n");
    silent.SetMode(FakeMaster::Mode::Silent);
    const QString url = QString::fromStdString("http://" + H(114) + ":%1/list").arg(http.Port());
    // The master's wait is a second; the source answers at once.
    const Result r =
        RunQuery({"--pings", "1", "--ping-wait", "100", "--query-wait", "1000", "--json",
                  "--master", QString::fromStdString(silent.HostText()), "--url", url});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u) << r.errors;
    EXPECT_NE(r.lines[0].find("\"hostName\":\"Other Port\""), std::string::npos) << r.lines[0];
    const std::size_t source = r.errors.find(url.toStdString() + ": 1 servers");
    const std::size_t master = r.errors.find(H(102) + ": no response");
    // Both notes must be present before their places are compared. A failed find gives npos, the
    // largest value, so a missing note of the master would otherwise pass the last check.
    ASSERT_NE(source, std::string::npos) << r.errors;
    ASSERT_NE(master, std::string::npos) << r.errors;
    EXPECT_LT(source, master) << r.errors;
}

// The hub's list: its servers probed as QuakeWorld ones, each with the
// hub's country, and a list that is no JSON said so.
TEST_F(VarnQueryTest, TheHubsServersAreProbedAsQuakeWorldWithItsCountry) {
    // The port is fixed here because the hub's JSON below names it in its text.
    fixtures::FakeQwServer game(H(121), 27500, 20000);
    TextServer hub(H(114), 0, 20000);
    TextServer notJson(H(115), 0, 20000);
    ASSERT_TRUE(game.Ok() && hub.Ok() && notJson.Ok());
    game.SetStatusParts({fixtures::FakeQwServer::StatusText("Hub Duel", "dm6", 2, {})});
    // The country code arrives in small letters as "se" and is printed in capitals as "SE". The
    // rest of the entry is kept to empty settings and clients.
    hub.SetReply("HTTP/1.0 200 OK\r\n\r\n[{\"address\":\"" + H(121) +
                 ":27500\",\"settings\":{},\"clients\":[],\"geo\":{\"cc\":\"se\"}}]");
    // A plain list of addresses, the kind that --url reads. Given to --hub it must be refused with
    // a reason, and its server H(122) must not be probed, which is why only one line of output is
    // expected.
    notJson.SetReply("HTTP/1.0 200 OK\r\n\r\n" + H(122) + ":27500\n");
    const QString url =
        QString::fromStdString("http://" + H(114) + ":%1/v2/servers").arg(hub.Port());
    const QString bad = QString::fromStdString("http://" + H(115) + ":%1/list").arg(notJson.Port());
    const Result r = RunQuery(kQuick + QStringList{"--json", "--hub", url, "--hub", bad});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u) << r.errors;
    const std::string& line = r.lines[0];
    EXPECT_NE(line.find("\"hostName\":\"Hub Duel\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"country\":\"SE\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"family\":\"quakeworld\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"source\":\"hub " + url.toStdString() + "\""), std::string::npos) << line;
    EXPECT_NE(r.errors.find(bad.toStdString() + ": no list: "), std::string::npos) << r.errors;
}

TEST(VarnQueryArguments, BadInputGetsAReasonAndStatusTwo) {
    struct Case {
        QStringList arguments;
        const char* reason;
    };
    // The numbers stand just outside their ranges: 0 for the pings and probes, 49 and 20001 for
    // the send rate, 70000 above the highest port 65535. An address part with a leading zero is
    // refused too, and so is a master with port 0. An option at the end of the line lacks its
    // value.
    const Case cases[] = {
        {{"--pings", "0", "127.0.0.1"}, "--pings needs a number from 1 to 100"},
        {{"--query-wait"}, "--query-wait needs a number"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"0177.0.0.1"}, "not an address a.b.c.d[:port] or [v6][:port]: 0177.0.0.1"},
        {{"127.0.0.1:70000"}, "not an address"},
        {{"--list"}, "--list needs a file name"},
        {{"--master", "master.invalid:0", "127.0.0.1"}, "--master needs HOST or HOST:PORT"},
        {{"--master"}, "--master needs HOST"},
        {{"--games"}, "--games needs game names"},
        {{"--send-rate", "49", "127.0.0.1"}, "--send-rate needs a number from 50 to 20000"},
        {{"--send-rate", "20001", "127.0.0.1"}, "--send-rate needs a number from 50 to 20000"},
        {{"--max-probes", "0", "127.0.0.1"}, "--max-probes needs a number from 1 to 1000"},
        {{"--hub", "quake@127.0.0.1"}, "--hub needs an http:// or https:// URL"},
        {{}, "no server to probe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = RunQuery(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        // The reason, then one line that points to --help; not the whole usage.
        const std::size_t lineEnd = r.errors.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << r.errors;
        EXPECT_NE(r.errors.substr(0, lineEnd).find(c.reason), std::string::npos) << r.errors;
        // Everything after the first newline has to equal the hint exactly, so neither a second
        // reason nor the usage text can follow it.
        EXPECT_EQ(r.errors.substr(lineEnd + 1), "Try 'varn-query --help' for the options.\n");
        EXPECT_TRUE(r.lines.empty());
    }
    const Result help = RunQuery({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    ASSERT_FALSE(help.lines.empty());
    // Searching backwards from position 0 can match only at the start of the line, so this asks
    // whether the line begins with the text.
    EXPECT_EQ(help.lines[0].rfind("Usage: varn-query", 0), 0u);
    const Result version = RunQuery({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    ASSERT_EQ(version.lines.size(), 1u);
    // Only the beginning is compared, so the test does not change with the version number.
    EXPECT_EQ(version.lines[0].rfind("varn-query (Varn ", 0), 0u);
}

// The list file is opened as the window opens it: what is no regular file
// ends the run at once with the reason and status 1, instead of a wait for
// a writer or an endless read.
TEST(VarnQueryList, AFifoADeviceOrADirectoryIsRefusedWithItsReason) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath(QStringLiteral("fifo.dat")).toStdString();
    // Nothing ever writes to this FIFO, so an ordinary open for reading would block until the time
    // limit of RunQuery.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.filePath(QStringLiteral("zero.dat")).toStdString();
    // The device is reached through a link with an ordinary file name, so the program has to judge
    // what the link points to. /dev/zero never ends, so reading it as a list would not finish.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "a FIFO, not a regular file"},
        {zero, "a device, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
        {dir.path().toStdString(), "a directory, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A valid address is given as well, yet nothing is probed: a list that cannot be read ends
        // the whole run. The status is 1, unlike the 2 for arguments that are wrong in themselves.
        const Result r =
            RunQuery({"--pings", "1", "--list", QString::fromStdString(c.path), "127.0.0.1"});
        EXPECT_EQ(r.exitCode, 1) << r.errors;
        EXPECT_NE(r.errors.find("cannot read " + c.path + ": " + c.reason), std::string::npos)
            << r.errors;
        EXPECT_TRUE(r.lines.empty());
    }
}

// Without a ping socket or CAP_NET_RAW the servers are still probed: a note
// on standard error, and the query's round trip in the ping's place.
TEST(VarnQueryWithoutEcho, TheQuerysRoundTripStandsInForThePing) {
    SKIP_UNLESS_ROOT("a network namespace without ping sockets");
    fixtures::NetNamespace ns("cli-noecho");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    // The lower end of the range is above the upper one, so no group is in it and the kernel
    // refuses ping sockets to everyone in this namespace.
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/ping_group_range", "1 0")) << ns.Error();
    const std::string program = QueryProgram().toStdString();
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("out")).toStdString();
    const std::string err = dir.filePath(QStringLiteral("err")).toStdString();
    int status = -1;
    // The fake server is made inside the lambda because a socket belongs to the network namespace
    // it was opened in. If it does not start, the lambda returns early and status keeps its -1,
    // which fails the check further down.
    ASSERT_TRUE(ns.RunInside([&] {
        FakeQuakeServer server("127.0.5.1");
        server.SetReply("No Echo Here", "e1m1", 2, 8);
        if (!server.Ok())
            return;
        status = fixtures::RunInChild(
            [&] {
                // Root without CAP_NET_RAW after the exec: no raw socket.
                if (prctl(PR_CAPBSET_DROP, CAP_NET_RAW, 0, 0, 0) != 0)
                    return 125;
                // The program is started by exec here and not through RunQuery, so its two outputs
                // are sent to files that the test reads afterwards.
                const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
                    return 124;
                execl(program.c_str(), program.c_str(), "--json", "--pings", "2", "--ping-wait",
                      "100", "--query-wait", "500", "127.0.5.1", static_cast<char*>(nullptr));
                // This line is reached only when execl failed. The codes 123, 124 and 125 tell a
                // failed exec, a failed redirection and a failed capability drop from each other
                // and from the program's own status.
                return 123;
            },
            false, 20000);
    })) << ns.Error();
    std::ifstream errors(err);
    const std::string errorText((std::istreambuf_iterator<char>(errors)), {});
    std::ifstream lines(out);
    const std::string outText((std::istreambuf_iterator<char>(lines)), {});
    // The files are read before this check so that a failure can show what the program wrote.
    ASSERT_EQ(status, 0) << errorText;
    EXPECT_NE(errorText.find("varn-query: no ICMP echo socket"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("ping_group_range"), std::string::npos) << errorText;
    EXPECT_NE(outText.find("\"hostName\":\"No Echo Here\""), std::string::npos) << outText;
    EXPECT_NE(outText.find("\"noResponse\":false"), std::string::npos) << outText;
    EXPECT_EQ(outText.find("\"ping\":9999"), std::string::npos) << outText;
    // Two pings were asked for but no echo could be sent. That must not be counted as lost pings,
    // so the timeouts stay at 0.
    EXPECT_NE(outText.find("\"timeouts\":0"), std::string::npos) << outText;
}

} // namespace

// The country comes from the location database alone, so the address needs
// no answer: it is asked inside a namespace of its own, where nothing has a
// route out, and under the test runner's guard.
TEST(VarnQueryCountry, JsonNamesTheCountryOfAServerWhereTheDatabaseKnowsIt) {
    SKIP_UNLESS_ROOT("a network namespace, so that a server's address is never reached");
    fixtures::NetNamespace ns("country");
    if (!ns.Ok())
        GTEST_SKIP() << "no network namespace of its own: " << ns.Error();
    // Declared outside because the lambda fills it in and the checks follow after the namespace
    // has been left.
    Result r;
    ASSERT_TRUE(ns.RunInside([&] {
        // The program inherits this process's environment, so the variable has to be set before
        // RunQuery starts it.
        qputenv("VARN_TEST_NETWORK_GUARD", "1");
        r = RunQuery({"--json", "--pings", "1", "--ping-wait", "100", "--query-wait", "100",
                      "193.0.6.139", "127.0.0.1"});
    }));
    // Without a location database the program says so on standard error and there is nothing to
    // compare, so the test is skipped and does not fail.
    if (r.errors.find("No countries:") != std::string::npos)
        GTEST_SKIP() << r.errors;
    // Neither address has a server behind it in the empty namespace, yet both get an object,
    // because silent servers are printed too.
    ASSERT_EQ(r.lines.size(), 2u) << r.exitCode << ": " << r.errors;
    for (const std::string& line : r.lines) {
        SCOPED_TRACE(line);
        // The commas on both sides show the country as a field between others. For loopback the
        // key must be absent altogether and not merely empty.
        if (line.find("\"address\":\"193.0.6.139\"") != std::string::npos)
            EXPECT_NE(line.find(",\"country\":\"NL\","), std::string::npos);
        else
            EXPECT_EQ(line.find("\"country\""), std::string::npos) << "loopback is in no country";
    }
}

// A QuakeWorld server's ways in, password and match as its info tells
// them; a server that offers no more than a join says so too.
TEST_F(VarnQueryTest, QuakeWorldServersTellTheirWaysInPasswordAndMatch) {
    fixtures::FakeQwServer open(H(130), 0, 20000);
    fixtures::FakeQwServer locked(H(131), 0, 20000);
    ASSERT_TRUE(open.Ok() && locked.Ok());
    // With no spectator slots and no qtv entry in the info, join is the only way in that remains.
    // The text is the info line alone, without any players.
    open.SetStatusParts({"\\maxclients\\8\\maxspectators\\0\\hostname\\Open\\map\\dm4\n"});
    // Each entry feeds a field: the 2 spectator slots add "spectate", the qtv entry adds "qtv" and
    // its address, needpass 2 is not zero and gives a password, and the status "7 min left"
    // becomes the match text and marks the game as in progress.
    locked.SetStatusParts({"\\maxclients\\4\\maxspectators\\2\\needpass\\2\\hostname\\Locked"
                           "\\map\\dm2\\mode\\2on2\\status\\7 min left\\qtv\\3@" +
                           H(131) + ":28000\n"});
    const Result r = RunQuery(
        kQuick + QStringList{"--json",
                             QString::fromStdString(H(130) + ":" + std::to_string(open.Port())),
                             QString::fromStdString(H(131) + ":" + std::to_string(locked.Port()))});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 2u) << r.errors;
    for (const std::string& line : r.lines) {
        SCOPED_TRACE(line);
        if (line.find("\"hostName\":\"Open\"") != std::string::npos) {
            EXPECT_NE(line.find("\"family\":\"quakeworld\",\"kind\":\"game\",\"password\":false,"
                                "\"ways\":[\"join\"]"),
                      std::string::npos);
            // The open server's info has no mode, so the field is left out of its object and not
            // printed empty.
            EXPECT_EQ(line.find("\"mode\""), std::string::npos);
        } else {
            EXPECT_NE(line.find("\"password\":true,\"ways\":[\"join\",\"spectate\",\"qtv\"],"
                                "\"qtv\":\"3@" +
                                H(131) +
                                ":28000\",\"mode\":\"2on2\",\"match\":\"7 min left\","
                                "\"inProgress\":true"),
                      std::string::npos);
        }
    }
}
