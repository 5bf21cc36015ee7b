// The start without any echo socket: one box with the two fixes, and the
// window opens all the same, on the real application object.
#include "app/BrowserApp.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/NetNamespace.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// While it lives, the calling thread may not use CAP_NET_RAW, so no raw
// socket opens; the capability stays permitted and comes back at the end.
class ScopedNoRawSockets {
public:
    ScopedNoRawSockets() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_NET_RAW);
        m_bOk = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ScopedNoRawSockets() {
        if (m_bOk)
            syscall(SYS_capset, &m_header, m_saved);
    }
    bool Ok() const { return m_bOk; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_bOk = false;
};

struct StartResult {
    bool bWindowShown = false;
    int nStatus = -1;
};

// Runs the application as main does; the window is closed once it shows,
// after whileShown ran.
StartResult RunTheApplication(const std::function<void()>& whileShown = {}) {
    StartResult r;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = dynamic_cast<CBrowserDlg*>(w);
            if (dlg && dlg->isVisible() && !r.bWindowShown) {
                r.bWindowShown = true;
                if (whileShown)
                    whileShown();
                dlg->reject();
            }
        }
    });
    closer.start(10);
    CBrowserApp app;
    app.InitInstance();
    r.nStatus = app.ExitInstance();
    return r;
}

TEST(BrowserApp, WithoutAnEchoSocketOneBoxTellsTheFixesAndTheWindowOpens) {
    ResetProgramState();
    ScopedProfile profile;
    profile.Write("[Varn Sources]\nVornak=0\n[Varn "
                  "Masters]\nMaster1=0\nMaster2=0\nMaster3=0\nQWMaster1=0\nQWMaster2=0\n"
                  "QWMaster3=0\n");
    ClearMessageBoxHistory();
    StartResult r;
    if (!LoadIcmpLibrary()) {
        r = RunTheApplication();
    } else {
        SKIP_UNLESS_ROOT("a network namespace without ping sockets, and CAP_NET_RAW dropped");
        fixtures::NetNamespace ns("app-noecho");
        if (!ns.Ok())
            GTEST_SKIP() << ns.Error();
        ASSERT_TRUE(ns.SetSysctl("net/ipv4/ping_group_range", "1 0")) << ns.Error();
        bool bNoEcho = false;
        ASSERT_TRUE(ns.RunInside([&] {
            ScopedNoRawSockets noRaw;
            bNoEcho = noRaw.Ok() && !LoadIcmpLibrary();
            if (bNoEcho)
                r = RunTheApplication();
        })) << ns.Error();
        ASSERT_TRUE(bNoEcho) << "an echo socket still opens";
    }
    EXPECT_TRUE(r.bWindowShown);
    EXPECT_EQ(r.nStatus, 0);
    int nEchoBoxes = 0;
    for (const MessageBoxRecord& box : MessageBoxHistory())
        if (box.text.find("ICMP echo socket") != std::string::npos) {
            ++nEchoBoxes;
            EXPECT_NE(box.text.find("net.ipv4.ping_group_range"), std::string::npos) << box.text;
            EXPECT_NE(box.text.find("setcap cap_net_raw+ep"), std::string::npos) << box.text;
        }
    EXPECT_EQ(nEchoBoxes, 1);
}

// How often a file was put in place under name in dir while fn ran:
// renames onto it, as the kernel reports them.
template <typename Fn> int RenamesOnto(const std::string& dir, const std::string& name, Fn fn) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_GE(inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO), 0);
    fn();
    int renames = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            renames += (e->len && name == e->name) ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    close(fd);
    return renames;
}

// Quitting waits for the profile's replacement, each one synced to the disk:
// the window's place goes in one replacement, and in none when it did not
// move since the profile was written.
TEST(BrowserApp, QuittingReplacesTheProfileOnceAndOnlyWhenThePlaceChanged) {
    ResetProgramState();
    ScopedProfile profile;
    profile.Write("[Varn Sources]\nVornak=0\n[Varn "
                  "Masters]\nMaster1=0\nMaster2=0\nMaster3=0\nQWMaster1=0\nQWMaster2=0\n"
                  "QWMaster3=0\n");
    const std::size_t slash = profile.Path().rfind('/');
    const std::string dir = profile.Path().substr(0, slash);
    const std::string name = profile.Path().substr(slash + 1);
    StartResult first, second;
    const int nFirst = RenamesOnto(dir, name, [&] { first = RunTheApplication(); });
    const int nSecond = RenamesOnto(dir, name, [&] { second = RunTheApplication(); });
    ASSERT_TRUE(first.bWindowShown && second.bWindowShown);
    EXPECT_EQ(nFirst, 1) << "the first place, in one replacement";
    EXPECT_EQ(nSecond, 0) << "the same place again";
    EXPECT_GT(AppProfile().GetInt("Varn", "WindowW", 0), 0);
}

} // namespace

namespace {

const char kQuietProfile[] = "[Varn Sources]\nVornak=0\n[Varn Masters]\nMaster1=0\nMaster2=0\n"
                             "Master3=0\nQWMaster1=0\nQWMaster2=0\nQWMaster3=0\n";

// Whether a process of its own (util-linux's flock) could take the lock
// at path now.
bool LockFreeFromOutside(const std::string& path) {
    QProcess probe;
    probe.start(QStringLiteral("flock"),
                {QStringLiteral("-n"), QString::fromStdString(path), QStringLiteral("true")});
    EXPECT_TRUE(probe.waitForFinished(60000)) << "flock did not end";
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace

// Two windows on one profile would each save over the other's servers and
// favourites: the second start says so on one line and in one box, opens no
// window and ends with 1; once the first has ended, a start opens again.
TEST(BrowserApp, ASecondStartOnTheSameProfileSaysSoAndOpensNoWindow) {
    ResetProgramState();
    ScopedProfile profile;
    profile.Write(kQuietProfile);
    const std::string lockPath = InstanceLockPath(profile.Path());

    QProcess first;
    first.start(QStringLiteral("flock"),
                {QStringLiteral("-n"), QString::fromStdString(lockPath), QStringLiteral("-c"),
                 QStringLiteral("echo held; exec cat")});
    ASSERT_TRUE(first.waitForStarted(60000));
    while (!first.canReadLine() && first.state() == QProcess::Running)
        first.waitForReadyRead(60000);
    ASSERT_EQ(first.readLine().trimmed().toStdString(), "held") << "the other process has no lock";

    ClearMessageBoxHistory();
    const StartResult second = RunTheApplication();
    EXPECT_FALSE(second.bWindowShown);
    EXPECT_EQ(second.nStatus, 1);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    const std::string text = MessageBoxHistory()[0].text;
    EXPECT_NE(text.find("already running"), std::string::npos) << text;
    EXPECT_NE(text.find(profile.Path()), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;

    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(60000));
    const StartResult after = RunTheApplication();
    EXPECT_TRUE(after.bWindowShown);
    EXPECT_EQ(after.nStatus, 0);
}

// The open window holds its profile's lock against every other process, lets
// it go when it ends, and leaves another profile's free (the demo runs
// beside a window of the user's own).
TEST(BrowserApp, TheOpenWindowHoldsItsProfileAndNoOther) {
    ResetProgramState();
    ScopedProfile other;
    ScopedProfile profile;
    profile.Write(kQuietProfile);
    const std::string lockPath = InstanceLockPath(profile.Path());
    const std::string otherLock = InstanceLockPath(other.Path());
    bool bHeldWhileOpen = false;
    bool bOtherFree = false;
    const StartResult r = RunTheApplication([&] {
        bHeldWhileOpen = !LockFreeFromOutside(lockPath);
        QDir().mkpath(QString::fromStdString(otherLock.substr(0, otherLock.rfind('/'))));
        bOtherFree = LockFreeFromOutside(otherLock);
    });
    ASSERT_TRUE(r.bWindowShown);
    EXPECT_TRUE(bHeldWhileOpen);
    EXPECT_TRUE(bOtherFree);
    EXPECT_TRUE(LockFreeFromOutside(lockPath)) << "the lock outlived the window";
}
