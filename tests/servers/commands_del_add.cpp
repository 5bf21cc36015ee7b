// Del and the add-by-address steps of Add.
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "platform/os/MessageBox.h"
#include "tests/common/NameServerChild.h"
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

namespace {

using fixtures::FakeQuakeServer;

class DelAddTest : public ViewsTest {};

TEST_F(DelAddTest, DelRemovesTheSelectedLinesAndTheirRecords) {
    const std::string a[] = {TestHost(60), TestHost(61), TestHost(62), TestHost(63)};
    ShowUnprobed({a[0], a[1], a[2], a[3]});
    // A line without a record goes as well.
    const std::string orphan = TestHost(69);
    m_views.ShowLine(kNoServer, ("9999   0 " + Padded(orphan) + " No response").c_str());
    for (const std::string& s : {a[0], a[2], orphan})
        Select(s);
    m_views.EnableCommand(CommandButton::Del, true);
    m_views.EnableCommand(CommandButton::Refresh, true);

    DeleteSelected(m_ctx);

    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    for (const std::string& s : {a[0], a[2]}) {
        EXPECT_EQ(m_ctx.servers.FindServer(s.c_str()), nullptr) << s;
        EXPECT_EQ(LineOf(s), -1) << s;
    }
    for (const std::string& s : {a[1], a[3]}) {
        EXPECT_NE(m_ctx.servers.FindServer(s.c_str()), nullptr) << s;
        EXPECT_NE(LineOf(s), -1) << s;
    }
    EXPECT_FALSE(m_views.IsCommandEnabled(CommandButton::Del));
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Refresh));
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Save));
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_EQ(Status(), "3 servers deleted");

    // The last lines go: Save has nothing left to save.
    for (int i = 0; i < m_views.LineCount(); ++i)
        m_views.SetSelected(i, true);
    DeleteSelected(m_ctx);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_ctx.servers.GetCount(), 0);
    EXPECT_FALSE(m_views.IsCommandEnabled(CommandButton::Save));
}

TEST_F(DelAddTest, ALineWhoseRecordLeftTheStoreNamesNoOtherServer) {
    const std::string gone = TestHost(65);
    const std::string kept = TestHost(66);
    ShowUnprobed({gone, kept});
    const int line = LineOf(gone);
    ASSERT_NE(m_views.RecordOfLine(line), nullptr);
    m_ctx.servers.RemoveServer(gone.c_str());
    // The same server again is a new record: the old line still names none.
    m_ctx.servers.AddServer(gone.c_str());
    EXPECT_EQ(m_views.RecordOfLine(line), nullptr);
    EXPECT_EQ(m_views.RecordOfLine(LineOf(kept)), m_ctx.servers.FindServer(kept.c_str()));
    // Del takes the stale line and leaves the new record alone.
    m_views.SetSelected(line, true);
    m_views.EnableCommand(CommandButton::Del, true);
    DeleteSelected(m_ctx);
    EXPECT_EQ(m_views.LineCount(), 1);
    EXPECT_NE(m_ctx.servers.FindServer(gone.c_str()), nullptr);
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
}

TEST_F(DelAddTest, DelWithNothingSelectedShowsMessage106) {
    ShowUnprobed({TestHost(64)});
    DeleteSelected(m_ctx);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text, "You haven't selected any servers yet!");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(m_ctx.servers.GetCount(), 1);
}

TEST_F(DelAddTest, AddShowsAnAnsweringServerWithoutPinging) {
    const std::string address = TestHost(50);
    FakeQuakeServer server(address, 26000, 20000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Added", "dm6", 2, 16);
    m_ctx.bStop = 1; // left over from a stopped command
    AddByAddress(m_ctx, address.c_str());

    EXPECT_EQ(m_ctx.bStop, 0);
    ASSERT_EQ(Lines().size(), 1u);
    const std::string line = Lines()[0];
    EXPECT_EQ(line.substr(0, 4), "9999");
    EXPECT_EQ(line.compare(9, 21, Padded(address)), 0) << line;
    EXPECT_NE(line.find("Added"), std::string::npos) << line;
    EXPECT_NE(line.find(" 2 of 16"), std::string::npos) << line;
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Save));
    EXPECT_EQ(server.WaitQuiet(), 1u);
    EXPECT_EQ(Status(), address + " added");

    // Added again: one record, one line.
    AddByAddress(m_ctx, address.c_str());
    EXPECT_EQ(m_ctx.servers.GetCount(), 1);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(server.WaitQuiet(), 2u);
}

TEST_F(DelAddTest, AddTakesAPortAndSaysWhatCameOfIt) {
    const std::string host = TestHost(53);
    FakeQuakeServer game(host, 26000, 20000);
    FakeQuakeServer other(host, 26001, 20000);
    ASSERT_TRUE(game.Ok() && other.Ok());
    game.SetReply("Game Port", "e1m1", 1, 8);
    other.SetSilent();
    const std::string noServer =
        " is no server address (a.b.c.d[:port], [v6][:port] or a host name[:port])";
    const std::string impossible = " is no server's address (multicast, broadcast or 0.0.0.0/8)";
    // The same address with a leading zero in its last part.
    const std::string zeroed = host.substr(0, host.rfind('.') + 1) + "053";
    struct Case {
        std::string typed;
        std::string status;
        std::string shown; // the address column, or "" for no line
    };
    const Case cases[] = {
        {host + ":26001", host + ":26001 added, but it did not answer", host + ":26001"},
        {host + ":26000", host + " added", host},
        {zeroed, zeroed + noServer, ""},
        {host + ":0", host + ":0" + noServer, ""},
        // A name is looked up; one that cannot exist is told as not found.
        {"quake.invalid:26001", "quake.invalid: host name not found", ""},
        {"quake.invalid:0", "quake.invalid:0" + noServer, ""},
        {"[::1", "[::1" + noServer, ""},
        {"224.0.0.1", "224.0.0.1" + impossible, ""},
        {"255.255.255.255:26000", "255.255.255.255:26000" + impossible, ""},
        {"[ff02::1]:26000", "[ff02::1]:26000" + impossible, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        AddByAddress(m_ctx, c.typed.c_str());
        EXPECT_EQ(Status(), c.status);
        if (!c.shown.empty()) {
            EXPECT_GE(LineOf(c.shown), 0);
        }
    }
    // Two servers of one address are two records and two lines.
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(other.WaitQuiet(), 1u);
    EXPECT_EQ(game.WaitQuiet(), 1u);
}

TEST_F(DelAddTest, AddTakesAHostNameAndKeepsTheAddressItNames) {
    SKIP_UNLESS_LOCALHOST_RESOLVES();
    m_ctx.settings.QueryResp = 100;
    AddByAddress(m_ctx, "localhost:26999");
    ASSERT_NE(m_ctx.servers.FindServer("127.0.0.1:26999"), nullptr) << Status();
    EXPECT_EQ(Status().rfind("127.0.0.1:26999 added", 0), 0u) << Status();
    EXPECT_GE(LineOf("127.0.0.1:26999"), 0);
}

// In a root without /etc/hosts "localhost" names nothing: the test of host
// names skips there with its reason, as its siblings do, instead of failing.
// This program runs it again in a mount namespace whose /etc/hosts is empty
// and whose one name server is a loopback address where nothing listens.
TEST(DelAddWithoutHosts, TheHostNameTestSkipsWithItsReason) {
    SKIP_UNLESS_ROOT("a mount namespace with an /etc/hosts of its own");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hosts = dir.filePath("hosts"), resolv = dir.filePath("resolv.conf");
    {
        QFile empty(hosts), conf(resolv);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly) && conf.open(QIODevice::WriteOnly));
        conf.write(("nameserver " + TestHost(55) + "\noptions timeout:1 attempts:1\n").c_str());
    }
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("unshare"),
              {"-m", "--propagation", "private", "sh", "-c",
               "mount --bind \"$1\" /etc/hosts && mount --bind \"$2\" /etc/resolv.conf || exit 90; "
               "exec \"$3\" --gtest_filter=DelAddTest.AddTakesAHostNameAndKeepsTheAddressItNames",
               "sh", hosts, resolv, self});
    ASSERT_TRUE(run.waitForFinished(120000)) << "the run did not end";
    const std::string out = run.readAll().toStdString();
    if (run.exitCode() == 90)
        GTEST_SKIP() << "no mount namespace with an /etc/hosts of its own: " << out;
    EXPECT_EQ(run.exitCode(), 0) << out;
    EXPECT_NE(out.find("does not resolve localhost"), std::string::npos) << out;
}

TEST_F(DelAddTest, StopEndsTheLookupOfAHostNameWhileTheWindowIsServed) {
    SKIP_UNLESS_ROOT("a mount namespace with a resolv.conf of its own");
    const std::string nameServer = TestHost(54);
    ExpectChildSucceeds([&] {
        // The one name server never answers: the name stays in flight.
        if (const int step = SilentNameServer(nameServer))
            return step;
        // A timer's turns are the window's events: several are served while
        // the name is looked up, then Stop comes as a click on it would.
        int nTurns = 0;
        const std::string looking = "slow.varn.test: looking up ...";
        auto stop = WhenThen([&] { return Status() == looking && ++nTurns == 5; },
                             [this] { RequestStop(m_ctx); });
        const auto start = std::chrono::steady_clock::now();
        if (AddByAddress(m_ctx, "slow.varn.test:26001") != nullptr)
            return 20;
        if (nTurns != 5)
            return 21;
        if (Status() != "slow.varn.test: lookup stopped")
            return 22;
        if (m_ctx.servers.GetCount() != 0 || !Lines().empty())
            return 23;
        // The name server would hold the lookup for 30 s.
        return SecondsSince(start) < 5 ? 0 : 24;
    });
}

TEST_F(DelAddTest, AddOfAServerThatFailsTheFilterKeepsItInMemory) {
    const std::string address = TestHost(51);
    FakeQuakeServer full(address, 26000, 20000);
    ASSERT_TRUE(full.Ok());
    full.SetReply("Full", "e1m1", 8, 8);
    m_ctx.settings.ServFull = 1;
    AddByAddress(m_ctx, address.c_str());
    EXPECT_TRUE(Lines().empty());
    EXPECT_NE(m_ctx.servers.FindServer(address.c_str()), nullptr);
    EXPECT_EQ(Status(), address + " added, but it does not pass the filters");
    EXPECT_FALSE(m_views.IsCommandEnabled(CommandButton::Save));
}

TEST_F(DelAddTest, AddJudgesANewServerByItsUnmeasuredPing) {
    const std::string address = TestHost(52);
    FakeQuakeServer server(address, 26000, 20000);
    ASSERT_TRUE(server.Ok());
    m_ctx.settings.ServPing = 1;
    m_ctx.settings.PingTime = 500;
    AddByAddress(m_ctx, address.c_str());
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Status(), address + " added, but it does not pass the filters");
}

} // namespace
