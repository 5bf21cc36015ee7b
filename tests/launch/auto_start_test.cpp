// The automatic load and start when the window opens, and what its closing
// routes stop and save; driven through the real window and its event queue.
#include "VarnVersion.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "tests/launch/LaunchSupport.h"
#include "tools/fixtures/TextServer.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
// The test's own loopback address n.
const char* H(int n) {
    return TestHostText(n);
}
} // namespace

namespace {

// What Start says with every list source off, as the profiles here have them.
constexpr const char* kNoSource = "No list source is enabled. Choose one in Configure.";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Addresses(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += "127.0.4." + std::to_string(i) + "\n";
    return text;
}

// Each address on several ports: lists longer than one host range.
std::string PortedAddresses(int first, int count, int nPorts) {
    std::string text;
    for (int port = 0; port < nPorts; ++port)
        for (int i = first; i < first + count; ++i)
            text += "127.0.4." + std::to_string(i) + ":" + std::to_string(26000 + port) + "\n";
    return text;
}

// A pace that asks a few servers of the list before the first one ends:
// the queries go first, so at the default pace every server of a short
// list is asked before anything can be stopped.
const char* const kSlowRate = "100";

// Records never probed still have no mark; a probed one without an answer has it.
int UnprobedRecords(const CServerList& servers) {
    int n = 0;
    for (CServerList::POSITION pos = servers.GetHeadPosition(); pos;)
        n += servers.GetNext(pos)->m_bNoResponse ? 0 : 1;
    return n;
}

using AutoStartTest = WindowTest;

TEST_F(AutoStartTest, TheWindowLoadsAndStartsAsTheSettingsAsk) {
    struct Case {
        const char* autoLoad;
        const char* autoStart;
        const char* status;
        int nRecords;
    };
    const Case cases[] = {
        {"1", "0", "2 servers, 2 pass the filters.", 2},
        {"0", "1", kNoSource, 0},
        // Start after Load: it runs, and keeps the loaded records.
        {"1", "1", kNoSource, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("AutoLoad ") + c.autoLoad + ", AutoStart " + c.autoStart);
        m_dlg.reset();
        RenewContext(m_ctx);
        ResetProgramState(m_ctx);
        WriteWholeFile(m_work.File("Varn.dat"), Addresses(40, 2));
        OpenWindow({{"AutoLoad", c.autoLoad}, {"AutoStart", c.autoStart}});
        EXPECT_EQ(Status(), "Welcome to Varn " VARN_VERSION "!")
            << "nothing runs before the event loop";
        EXPECT_TRUE(PumpUntil([&] { return Status() == c.status; }, 5000)) << Status();
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(Status(), c.status) << "nothing else runs after it";
        EXPECT_EQ(m_ctx.servers.GetCount(), c.nRecords);
        EXPECT_EQ(m_ctx.bStartAfterLoad, 0);
    }
}

// The file is missing: Load reports it in a real box, whose own event loop
// lets the pending start through, and the update run still follows.
TEST_F(AutoStartTest, TheUpdateRunFollowsALoadWithoutFile) {
    ScriptMessageBoxes(false);
    std::vector<std::string> texts;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(20);
    OpenWindow({{"AutoLoad", "1"}, {"AutoStart", "1"}});
    EXPECT_TRUE(PumpUntil([&] { return Status() == kNoSource; }, 5000)) << Status();
    answer.stop();
    EXPECT_EQ(texts, std::vector<std::string>{m_work.File("Varn.dat") +
                                              " could not be opened: No such file or directory"});
}

TEST_F(AutoStartTest, AStoppedLoadStillStartsTheUpdateRun) {
    WriteWholeFile(m_work.File("Varn.dat"), Addresses(50, 30));
    OpenWindow({{"AutoLoad", "1"}, {"AutoStart", "1"}, {"SendRate", kSlowRate}});
    // Stop as soon as the probe pass has measured its first server.
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (m_ctx.servers.GetCount() == 30 && UnprobedRecords(m_ctx.servers) < 30) {
            stop.stop();
            static_cast<QPushButton*>(m_dlg->m_btnStart.GetWidget())->click();
        }
    });
    stop.start(5);
    EXPECT_TRUE(PumpUntil([&] { return Status() == kNoSource; }, 10000)) << Status();
    EXPECT_EQ(m_ctx.servers.GetCount(), 30);
    EXPECT_GT(UnprobedRecords(m_ctx.servers), 0) << "the probe pass of the Load was stopped";
    char label[256];
    m_dlg->m_btnStart.GetWindowText(label, sizeof label);
    EXPECT_STREQ(label, "&Start");
    EXPECT_TRUE(m_dlg->m_btnStart.IsWindowEnabled());
}

// Closing during the automatic Load stops its probe pass, and the pending
// start does not run on a window that has gone.
TEST_F(AutoStartTest, ClosingDuringTheLoadStopsItAndDropsThePendingStart) {
    WriteWholeFile(m_work.File("Varn.dat"), Addresses(50, 30));
    OpenWindow({{"AutoLoad", "1"}, {"AutoStart", "1"}, {"SendRate", kSlowRate}});
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (m_ctx.servers.GetCount() == 30 && UnprobedRecords(m_ctx.servers) < 30) {
            close.stop();
            m_dlg->close();
        }
    });
    close.start(5);
    EXPECT_TRUE(PumpUntil([&] { return EndsWith(Status(), " shown"); }, 10000)) << Status();
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_GT(UnprobedRecords(m_ctx.servers), 0);
    // A stopped Load says how far it got, and no update run followed it.
    EXPECT_EQ(Status().rfind("Aborted! 30 records read, ", 0), 0u) << Status();
    EXPECT_TRUE(EndsWith(Status(), " shown")) << Status();
    EXPECT_EQ(m_ctx.bStartAfterLoad, 0);
    EXPECT_EQ(m_ctx.bStop, 1);
}

// Escape ends the window as the close box does, so it stops the running
// Load instead of leaving it to probe on behind a window that has gone.
TEST_F(AutoStartTest, EscapeDuringTheLoadStopsIt) {
    WriteWholeFile(m_work.File("Varn.dat"), Addresses(50, 30));
    OpenWindow({{"AutoLoad", "1"}, {"SendRate", kSlowRate}});
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (m_ctx.servers.GetCount() == 30 && UnprobedRecords(m_ctx.servers) < 30) {
            escape.stop();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(m_dlg.get(), &press);
        }
    });
    escape.start(5);
    EXPECT_TRUE(PumpUntil([&] { return EndsWith(Status(), " shown"); }, 10000)) << Status();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_GT(UnprobedRecords(m_ctx.servers), 0) << "the probe pass went on after the window ended";
    EXPECT_EQ(m_ctx.bStop, 1);
}

TEST_F(AutoStartTest, ClosingDuringTheUpdateRunStopsIt) {
    fixtures::TextServer service(H(1), 0, 20000);
    ASSERT_TRUE(service.Ok());
    // More servers than the places of the probe run: the queries of the
    // servers in their places go first, and those beyond wait their turn.
    service.SetReply("HTTP/1.0 200 OK\r\n\r\n" + PortedAddresses(100, 100, 4));
    OpenWindow({{"AutoStart", "1"},
                {"Http1", "1"},
                {"UserHttp1", (std::string("http://") + H(1) + ":") +
                                  std::to_string(service.Port()) + "/quake.html"},
                {"PingResp", "100"}});
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (m_dlg->m_ctlServerList.GetCount() > 0) {
            close.stop();
            m_dlg->close();
        }
    });
    close.start(5);
    EXPECT_TRUE(PumpUntil([&] { return Status() == "Aborted!"; }, 15000)) << Status();
    EXPECT_EQ(m_ctx.servers.GetCount(), 400) << "the source was read";
    EXPECT_LT(m_dlg->m_ctlServerList.GetCount(), 400);
    EXPECT_GT(UnprobedRecords(m_ctx.servers), 0);
    EXPECT_FALSE(m_dlg->isVisible());
}

// Counts how often Varn.dat was replaced in its directory.
class SaveCounter {
public:
    explicit SaveCounter(const std::string& dir) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            // The kernel merges an event into an identical one still unread;
            // the moves of the temporary files in between keep them apart.
            inotify_add_watch(m_fd, dir.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~SaveCounter() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Ok() const { return m_fd >= 0; }
    int Saves() {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                if ((event->mask & IN_MOVED_TO) && event->len &&
                    std::string(event->name) == "Varn.dat")
                    ++m_nSaves;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return m_nSaves;
    }

private:
    int m_fd = -1;
    int m_nSaves = 0;
};

TEST_F(AutoStartTest, ClosingSavesAsAutoSaveAsksOncePerStepThatSaves) {
    enum Route { CloseBox, Quit, Escape };
    struct Case {
        const char* name;
        Route route;
        const char* autoSave;
        bool bRecords;
        int nSaves;
    };
    const Case cases[] = {
        {"close box", CloseBox, "1", true, 2}, // in OnClose and again in OnDestroy
        {"quit", Quit, "1", true, 1},
        {"escape", Escape, "1", true, 1},
        {"close box, AutoSave off", CloseBox, "0", true, 0},
        {"close box, no records", CloseBox, "1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg.reset();
        RenewContext(m_ctx);
        ResetProgramState(m_ctx);
        QFile::remove(QString::fromStdString(m_work.File("Varn.dat")));
        OpenWindow({{"AutoSave", c.autoSave}});
        if (c.bRecords) {
            m_ctx.servers.AddServer(H(61));
            m_ctx.servers.AddServer(H(62));
        }
        SaveCounter counter(m_work.Path());
        ASSERT_TRUE(counter.Ok());
        switch (c.route) {
        case CloseBox:
            m_dlg->close();
            break;
        case Quit:
            static_cast<QPushButton*>(m_dlg->m_btnQuit.GetWidget())->click();
            break;
        case Escape: {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(m_dlg.get(), &key);
            break;
        }
        }
        EXPECT_FALSE(m_dlg->isVisible());
        EXPECT_EQ(counter.Saves(), c.nSaves);
        bool bExists = false;
        const std::string content = ReadWholeFile(m_work.File("Varn.dat"), &bExists);
        EXPECT_EQ(bExists, c.nSaves > 0);
        if (bExists) {
            EXPECT_EQ(content, (std::string(H(62)) + "\n" + H(61) + "\n"));
        }
        EXPECT_EQ(m_ctx.bStop, c.nSaves > 0 || c.route == CloseBox ? 1 : 0);
    }
}

} // namespace
