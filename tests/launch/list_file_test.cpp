// Save and Load of Varn.dat through the fake views, with real files in a
// temporary Quake directory and the real probe pass (no servers answer on
// these addresses, so every record is judged by its initial values).
#include "VarnVersion.h"
#include "app/Context.h"
#include "app/ListFileRead.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "probe/QwQuery.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/ViewsTest.h"
#include "tests/launch/LaunchSupport.h"
#include "tests/probe/ProbeClockRig.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

class ListFileTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_profile->Write(QuietProfile(m_work.Path()));
        m_ctx.settings.Load();
    }
    std::string DataFile() const { return m_work.File("Varn.dat"); }
    TempWorkDir m_work;
    // Addresses from head to tail.
    std::vector<std::string> Records() const {
        std::vector<std::string> out;
        for (CServerList::POSITION pos = m_ctx.servers.GetHeadPosition(); pos;)
            out.push_back(ServerText(m_ctx.servers.GetNext(pos)->m_addr));
        return out;
    }
    static std::vector<std::string> Files(const std::string& dir) {
        std::vector<std::string> out;
        for (const QString& name : QDir(QString::fromStdString(dir)).entryList(QDir::Files))
            out.push_back(name.toStdString());
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(ListFileTest, SaveOfAnEmptyListWritesAnEmptyFile) {
    WriteWholeFile(DataFile(), "127.0.4.9\n");
    SaveList(m_ctx);
    bool bExists = false;
    EXPECT_EQ(ReadWholeFile(DataFile(), &bExists), "");
    EXPECT_TRUE(bExists);
    EXPECT_EQ(Status(), "0 records saved.");
    EXPECT_TRUE(MessageBoxHistory().empty());
}

TEST_F(ListFileTest, SaveWritesFromTheHeadAndClearsTheAbortFlag) {
    for (const char* a : {"127.0.4.1", "127.0.4.2", "127.0.4.3"})
        m_ctx.servers.AddServer(a);
    m_ctx.bStop = 1; // as after a close
    SaveList(m_ctx);
    EXPECT_EQ(ReadWholeFile(DataFile()), "127.0.4.3\n127.0.4.2\n127.0.4.1\n");
    EXPECT_EQ(Status(), "3 records saved.");
    EXPECT_EQ(m_ctx.bStop, 0);
    EXPECT_EQ(Files(m_work.Path()), (Strings{"Varn.dat", "Varn.families"}))
        << "no temporary file is left";
}

TEST_F(ListFileTest, LoadTakesEveryAddressInItsPlainForm) {
    WriteWholeFile(DataFile(), "127.0.4.1 127.0.4.2\r\n"
                               "\t1.2.3   127.0.4.1\n"
                               "alpha.invalid 1.2.3.4.5 1.2.3.256\n"
                               "010.001.002.003 0127.000.004.002\n"
                               "1.2.3.4");
    m_views.EnableCommand(CommandButton::Save, false);
    LoadList(m_ctx);
    // Added at the head one after the other; the repeated address once, and
    // a part with leading zeros read as decimal, never as octal, so
    // 0127.000.004.002 is the 127.0.4.2 already there.
    EXPECT_EQ(Records(), (Strings{"1.2.3.4", "10.1.2.3", "127.0.4.2", "127.0.4.1"}));
    EXPECT_EQ(Status(), "6 servers, 4 pass the filters.");
    EXPECT_EQ(m_views.LineCount(), 4);
    EXPECT_TRUE(MessageBoxHistory().empty()) << "an empty list is replaced without asking";
    // The busy state is over.
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Save));
    ExpectIdle();
}

TEST_F(ListFileTest, Ipv6ServersAreOneTokenALineInTheirShortForm) {
    WriteWholeFile(DataFile(), "127.0.4.1\n"
                               "[2001:DB8:0:0:0:0:0:1]\n"
                               "[2001:db8::1]:26001 [::ffff:127.0.4.1]\n"
                               "[2001:db8::1 2001:db8::2 [ff02::1] [::]\n"
                               "[2001:db8::2]:26000\n");
    LoadList(m_ctx);
    // The mapped address is the IPv4 server already read; the bracket left
    // open, the bare address, multicast and the unspecified one are none.
    EXPECT_EQ(Records(),
              (Strings{"[2001:db8::2]", "[2001:db8::1]:26001", "[2001:db8::1]", "127.0.4.1"}));
    SaveList(m_ctx);
    EXPECT_EQ(ReadWholeFile(DataFile()),
              "[2001:db8::2]\n[2001:db8::1]:26001\n[2001:db8::1]\n127.0.4.1\n");
}

TEST_F(ListFileTest, TokensThatDoNotFitTheAddressFieldAreSkippedWhole) {
    const std::string longest(19, '7');
    const std::string field(20, '8');
    const std::string buffer(255, '5');
    const std::string beyond(300, '9');
    // 16 to 19 characters fit the field but no line shows them: a cut
    // address would have been deleted or connected to in its stead.
    const std::string padded = "127.0.4.6.000000";
    WriteWholeFile(DataFile(),
                   field + "\n" + beyond + " 127.0.4.5\n" + buffer + "\n" + longest + " " + padded);
    LoadList(m_ctx);
    EXPECT_EQ(Records(), (Strings{"127.0.4.5"}));
    EXPECT_EQ(Status(), "1 server, 1 passes the filters.");
}

TEST_F(ListFileTest, LoadThenSaveGivesTheReverseOrder) {
    WriteWholeFile(DataFile(), "127.0.4.1\n127.0.4.2\n127.0.4.3\n");
    LoadList(m_ctx);
    SaveList(m_ctx);
    EXPECT_EQ(ReadWholeFile(DataFile()), "127.0.4.3\n127.0.4.2\n127.0.4.1\n");
    EXPECT_EQ(Status(), "3 records saved.");
}

TEST_F(ListFileTest, TwoPortsOfOneAddressAreTwoRecordsTwoLinesTwoTokens) {
    WriteWholeFile(DataFile(), "127.0.0.5\n127.0.0.5:26001\n127.0.0.5:26000\n");
    LoadList(m_ctx);
    // The game's port written out is the plain address: one server.
    EXPECT_EQ(Records(), (Strings{"127.0.0.5:26001", "127.0.0.5"}));
    EXPECT_EQ(m_ctx.servers.FindServer("127.0.0.5:26001")->m_addr.port, 26001);
    EXPECT_EQ(m_views.LineCount(), 2);
    SaveList(m_ctx);
    EXPECT_EQ(ReadWholeFile(DataFile()), "127.0.0.5:26001\n127.0.0.5\n");
}

TEST_F(ListFileTest, LoadAsksBeforeDiscardingAndDiscardsHiddenRecordsToo) {
    m_ctx.servers.AddServer("127.0.4.20");
    m_ctx.servers.AddServer("127.0.4.21");
    // A line for one of them only; the other is hidden by the filter.
    char line[256];
    CServerInfo* shown = m_ctx.servers.FindServer("127.0.4.20");
    FormatServerLine(shown, line);
    m_views.ShowLine(shown->m_id, line);
    WriteWholeFile(DataFile(), "127.0.4.30\n");
    QueueMessageBoxAnswer(Answer::Ok);
    LoadList(m_ctx);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text,
              "The current server list will be discarded if you continue.");
    EXPECT_EQ(MessageBoxHistory()[0].caption, "Varn " VARN_VERSION);
    EXPECT_EQ(MessageBoxHistory()[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(MessageBoxHistory()[0].icon, BoxIcon::Warning);
    EXPECT_EQ(Records(), Strings{"127.0.4.30"});
    ASSERT_EQ(m_views.LineCount(), 1);
    EXPECT_NE(m_views.m_lines[0].text.find("127.0.4.30"), std::string::npos);
}

TEST_F(ListFileTest, CancelOfTheQuestionChangesNothing) {
    m_ctx.servers.AddServer("127.0.4.20");
    WriteWholeFile(DataFile(), "127.0.4.30\n");
    ShowStatus(m_ctx, "before");
    QueueMessageBoxAnswer(Answer::Cancel);
    LoadList(m_ctx);
    EXPECT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(Records(), Strings{"127.0.4.20"});
    EXPECT_EQ(Status(), "before");
    EXPECT_EQ(ReadWholeFile(DataFile()), "127.0.4.30\n");
}

TEST_F(ListFileTest, AFileThatCannotBeOpenedIsNamedByItsFullPath) {
    struct Case {
        const char* name;
        bool bLoad;
    };
    for (const Case& c : {Case{"save", false}, Case{"load", true}}) {
        SCOPED_TRACE(c.name);
        ClearMessageBoxHistory();
        m_ctx.servers.AddServer("127.0.4.20");
        // A directory that does not exist: neither direction can open the file.
        const std::string workDir = m_work.Path() + "missing/";
        CopyText(m_ctx.settings.WorkDir, workDir.c_str());
        ShowStatus(m_ctx, "before");
        if (c.bLoad) {
            QueueMessageBoxAnswer(Answer::Ok);
            LoadList(m_ctx);
        } else {
            SaveList(m_ctx);
        }
        ASSERT_FALSE(MessageBoxHistory().empty());
        const MessageBoxRecord& box = MessageBoxHistory().back();
        EXPECT_EQ(box.text, workDir + "Varn.dat could not be opened: No such file or directory");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_EQ(Records(), Strings{"127.0.4.20"}) << "the list stays as it was";
        EXPECT_EQ(Status(), "before");
    }
}

// A write that the kernel refuses half way (here the file size limit, as a
// full disk would) keeps the previous list whole and is reported.
TEST_F(ListFileTest, ASaveWhoseWriteFailsKeepsTheOldFile) {
    WriteWholeFile(DataFile(), "127.0.4.9\n");
    for (int i = 10; i < 60; ++i)
        m_ctx.servers.AddServer(("127.0.4." + std::to_string(i)).c_str());
    ShowStatus(m_ctx, "before");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveList(m_ctx);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(ReadWholeFile(DataFile()), "127.0.4.9\n");
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text, DataFile() + " could not be written: File too large");
    EXPECT_EQ(MessageBoxHistory()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(MessageBoxHistory()[0].icon, BoxIcon::Error);
    EXPECT_EQ(Status(), "before") << "nothing was saved";
    EXPECT_EQ(Files(m_work.Path()), Strings{"Varn.dat"});
    // The same list saves once the disk takes it.
    SaveList(m_ctx);
    EXPECT_EQ(Status(), "50 records saved.");
}

// The families the servers answered with are kept beside the list, and a
// Load gives them back: a silent QuakeWorld server is asked status 23 alone.
TEST_F(ListFileTest, FamiliesAreKeptBesideTheListAndComeBackWithIt) {
    probetest::CSink silent(TestHost(52));
    ASSERT_TRUE(silent.Ok());
    const std::string qw = TestHost(52) + ":" + std::to_string(silent.Port());
    const std::string nq = TestHost(53);
    const std::string dp = TestHost(54) + ":26001";
    const std::string unknown = TestHost(55);
    const std::pair<std::string, ProtocolFamily> records[] = {
        {nq, ProtocolFamily::NetQuake},
        {dp, ProtocolFamily::DarkPlacesText},
        {qw, ProtocolFamily::QuakeWorld},
        {unknown, ProtocolFamily::Unknown},
    };
    for (const auto& [address, family] : records)
        m_ctx.servers.AddServer(address.c_str())->m_family = family;
    SaveList(m_ctx);
    const std::string familyFile = m_work.File("Varn.families");
    EXPECT_EQ(ReadWholeFile(familyFile),
              qw + " quakeworld\n" + dp + " darkplaces\n" + nq + " netquake\n");
    EXPECT_EQ(ReadWholeFile(DataFile()), unknown + "\n" + qw + "\n" + dp + "\n" + nq + "\n")
        << "the list file as it was";
    // Lines that are none of the file's are passed over; a server the file
    // names but the list does not is not added.
    WriteWholeFile(familyFile, ReadWholeFile(familyFile) + unknown + " marsquake\n" + "garbage\n" +
                                   std::string(300, 'x') + " quakeworld\n" + TestHost(56) +
                                   " netquake\n" + unknown);
    m_ctx.settings.PingLoad = 0;
    LoadList(m_ctx);
    ASSERT_EQ(m_ctx.servers.GetCount(), 4);
    for (const auto& [address, family] : records) {
        SCOPED_TRACE(address);
        const CServerInfo* info = m_ctx.servers.FindServer(address.c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_family, family);
    }
    const std::vector<probetest::Bytes> got = silent.Take(1000);
    ASSERT_FALSE(got.empty());
    for (const probetest::Bytes& datagram : got)
        EXPECT_EQ(datagram,
                  probetest::Bytes(kQwStatusRequest, kQwStatusRequest + kQwStatusRequestSize));
}

TEST_F(ListFileTest, LoadPingsOnlyWithPingLoadOn) {
    struct Case {
        int pingLoad;
        const char* address; // one per case, so no query waits for the pace
    };
    const Case cases[] = {{0, TestHostText(41)}, {1, TestHostText(42)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pingLoad);
        fixtures::FakeQuakeServer server(c.address, 26000, 20000);
        ASSERT_TRUE(server.Ok());
        server.SetReply("Loaded", "e1m1", 1, 8);
        WriteWholeFile(DataFile(), std::string(c.address) + "\n");
        m_ctx.settings.PingLoad = c.pingLoad;
        m_ctx.settings.QueryResp = 150;
        if (m_ctx.servers.GetCount() > 0)
            QueueMessageBoxAnswer(Answer::Ok); // the records of the case before go
        LoadList(m_ctx);
        const CServerInfo* info = m_ctx.servers.FindServer(c.address);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_strHostName, "Loaded") << "the query runs either way";
        EXPECT_EQ(info->m_nTimeouts, 0);
        // Only a load that pings gives a ping: the kernel's echo where this
        // user may open an echo socket, else the query's round trip.
        if (c.pingLoad)
            EXPECT_LT(info->m_nPing, 9999);
        else
            EXPECT_EQ(info->m_nPing, 9999);
    }
}

TEST_F(ListFileTest, APendingStartRunsAfterEveryEndOfLoad) {
    struct Case {
        const char* name;
        bool bRecords;
        bool bFile;
        Answer answer;
        const char* status; // of the update run, with every source off
    };
    const Case cases[] = {
        {"cancel", true, true, Answer::Cancel, "1 server, 0 pass the filters."},
        {"no file", false, false, Answer::Ok, "0 servers, 0 pass the filters."},
        // The lines read stay: the run found nothing to put in their place.
        {"read", true, true, Answer::Ok, "2 servers, 2 pass the filters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenewContext(m_ctx);
        ResetProgramState(m_ctx);
        AttachView(m_ctx, &m_views);
        // The defaults name real masters: here only the built-in source,
        // under .invalid, is asked, and it is never looked up.
        for (int Settings::*master : {&Settings::Master1, &Settings::Master2, &Settings::Master3})
            m_ctx.settings.*master = 0;
        CopyText(m_ctx.settings.WorkDir, m_work.Path().c_str());
        m_ctx.settings.QueryResp = 20;
        m_ctx.settings.PingLoad = 0;
        if (c.bRecords)
            m_ctx.servers.AddServer("127.0.4.20");
        QFile::remove(QString::fromStdString(DataFile()));
        if (c.bFile)
            WriteWholeFile(DataFile(), "127.0.4.31\n127.0.4.32\n");
        QueueMessageBoxAnswer(c.answer);
        m_ctx.bStartAfterLoad = 1;
        LoadList(m_ctx);
        EXPECT_EQ(m_ctx.bStartAfterLoad, 0);
        // Whatever the sources and masters of the run said comes before the counts.
        EXPECT_TRUE(Status().ends_with(c.status)) << Status();
    }
}

} // namespace

namespace {
// What is no list file of this program's is refused with the reason, and the
// list in memory stays.
TEST_F(ListFileTest, AFifoADeviceOrAHugeFileIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         "a FIFO, not a regular file"},
        {"device", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
         "a device, not a regular file"},
        {"huge",
         [](const std::string& p) {
             // Sparse: over 64 MB long without taking the space.
             std::FILE* f = std::fopen(p.c_str(), "w");
             const bool ok = f && ::ftruncate(::fileno(f), 64LL * 1024 * 1024 + 1) == 0;
             if (f)
                 std::fclose(f);
             return ok;
         },
         "larger than 64 MB"},
    };
    m_ctx.servers.AddServer("127.0.4.40");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(DataFile().c_str());
        ASSERT_TRUE(c.make(DataFile()));
        ClearMessageBoxHistory();
        const auto start = std::chrono::steady_clock::now();
        LoadList(m_ctx);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
            << "a FIFO without a writer must not block the Load";
        ASSERT_EQ(MessageBoxHistory().size(), 1u) << "checked before the question";
        EXPECT_EQ(MessageBoxHistory()[0].text, DataFile() + " could not be opened: " + c.reason);
        EXPECT_EQ(Records(), Strings{"127.0.4.40"});
    }
    // One byte less than the huge one is a list still: sparse, its server
    // first and NUL bytes after it, which separate as blanks do.
    std::remove(DataFile().c_str());
    {
        std::FILE* f = std::fopen(DataFile().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("127.0.4.41\n", f);
        ASSERT_EQ(::ftruncate(::fileno(f), kMaxListFileBytes), 0);
        std::fclose(f);
    }
    ClearMessageBoxHistory();
    QueueMessageBoxAnswer(Answer::Ok); // the list in memory may be given up
    LoadList(m_ctx);
    for (const MessageBoxRecord& box : MessageBoxHistory())
        EXPECT_EQ(box.text.find("could not be opened"), std::string::npos) << box.text;
    EXPECT_EQ(Records(), Strings{"127.0.4.41"});
    std::remove(DataFile().c_str());
}
} // namespace

namespace {
// A huge list shows its reading on the bar, and Stop ends the reading: no
// probe pass follows, and the status says how far it got.
TEST_F(ListFileTest, StopDuringTheReadingOfAHugeListEndsItThere) {
    constexpr int kServers = 300000;
    {
        std::FILE* f = std::fopen(DataFile().c_str(), "w");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < kServers; ++i)
            std::fprintf(f, "10.%d.%d.%d\n", (i >> 16) & 255, (i >> 8) & 255, i & 255);
        std::fclose(f);
    }
    int nBarSeen = 0;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (m_views.m_bProgressShown)
            nBarSeen = std::max(nBarSeen, m_views.m_nProgress);
        if (m_ctx.servers.GetCount() > 0) {
            stop.stop();
            RequestStop(m_ctx);
        }
    });
    stop.start(0);
    LoadList(m_ctx);
    EXPECT_GT(m_ctx.servers.GetCount(), 0);
    EXPECT_LT(m_ctx.servers.GetCount(), kServers) << "the reading went on after Stop";
    EXPECT_GT(nBarSeen, 0) << "the bar showed the reading";
    const std::string expected =
        "Aborted! " + std::to_string(m_ctx.servers.GetCount()) + " records read, 0 probed, 0 shown";
    EXPECT_EQ(Status(), expected);
    EXPECT_EQ(m_views.LineCount(), 0);
}
} // namespace

namespace {
class CNoProgress : public IProgressView {
public:
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void HideProgress() override {}
};

std::string TenNet(int i) {
    return "10." + std::to_string((i >> 16) & 255) + "." + std::to_string((i >> 8) & 255) + "." +
           std::to_string(i & 255);
}

// A list holds at most the servers the README states: the reading stops at
// the first server beyond them and says so; repeats and addresses no server
// can have take no place.
TEST(ListFileLimit, TheReadingStopsAtTheMostServersAListMayHold) {
    CVarnContext ctx;
    struct Case {
        const char* what;
        int nServers;      // distinct servers in the file
        const char* extra; // after them
        bool bCut;
    };
    const Case cases[] = {
        {"exactly the most", kMaxListServers, "10.0.0.0\n0.1.2.3\n240.0.0.1\n", false},
        {"one more", kMaxListServers + 1, "", true},
        {"many more", kMaxListServers + 5000, "", true},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Varn.dat")).toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.bStop = 0;
        ctx.servers.RemoveAll();
        {
            std::string text;
            for (int i = 0; i < c.nServers; ++i)
                text += TenNet(i) + "\n";
            WriteWholeFile(path, text + c.extra);
        }
        std::FILE* file = std::fopen(path.c_str(), "r");
        ASSERT_NE(file, nullptr);
        CNoProgress progress;
        bool bCut = !c.bCut;
        ReadServerList(ctx, file, progress, RealClock(), &bCut);
        std::fclose(file);
        EXPECT_EQ(bCut, c.bCut);
        EXPECT_EQ(ctx.servers.GetCount(), kMaxListServers);
        EXPECT_NE(ctx.servers.FindServer(TenNet(kMaxListServers - 1).c_str()), nullptr);
        EXPECT_EQ(ctx.servers.FindServer(TenNet(kMaxListServers).c_str()), nullptr);
    }
    ctx.servers.RemoveAll();
}
} // namespace

namespace {
// The window's Load of a list beyond the most servers: a box names the file
// and the limit, and the list holds the first of them.
TEST_F(ListFileTest, ALoadBeyondTheMostServersSaysSoAndKeepsTheFirst) {
    {
        std::string text;
        for (int i = 0; i <= kMaxListServers; ++i)
            text += TenNet(i) + "\n";
        WriteWholeFile(DataFile(), text);
    }
    ClearMessageBoxHistory();
    // The probe pass that follows the reading is stopped at once.
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (!MessageBoxHistory().empty()) {
            stop.stop();
            RequestStop(m_ctx);
        }
    });
    stop.start(0);
    LoadList(m_ctx);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text,
              DataFile() + " names more than 100000 servers, the most a list may hold: only " +
                  "the first 100000 were read.");
    EXPECT_EQ(m_ctx.servers.GetCount(), kMaxListServers);
    EXPECT_EQ(Status().rfind("Aborted! 100000 records read, ", 0), 0u) << Status();
}
} // namespace
