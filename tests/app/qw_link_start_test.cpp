// Starting Varn with a qw:// link: a bad one is refused before any window,
// and a second start hands its link to the window that runs, which joins
// the server as a double click would.
#include "app/BrowserApp.h"
#include "app/Views.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {
// A ceiling for waits on other processes, not a delay: PumpUntil returns as soon as its condition
// holds.
constexpr int kGenerousMs = 60000;

// The environment variable wins over the path built in; set but empty, it counts as not set.
QString VarnProgram() {
    const char* copy = std::getenv("VARN_PROGRAM");
    return copy && *copy ? QString::fromLocal8Bit(copy) : QStringLiteral(VARN_PROGRAM_PATH);
}

// A file that cannot be opened reads as empty text, so a missing args.txt shows up as a failed
// comparison.
std::string ReadAll(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Waits without blocking this thread's events, which the window under test needs to answer the
// second process. The condition is asked once more after the loop, so one met during the last
// slice still counts.
bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < kGenerousMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

// Turns off the sources and masters that are on by default, so the run does not depend on outside
// lists. The client is named without a path; it stands in workDir, which must end in a slash.
std::string Profile(const std::string& workDir) {
    return "[Varn Sources]\nVornak=0\nEbrisk=0\nOskrel=0\nTepik=0\n"
           "[Varn Masters]\nMaster1=0\nMaster2=0\nMaster3=0\nQWMaster1=0\nQWMaster2=0\n"
           "QWMaster3=0\n[Varn Quake]\nWorkDir=" +
           workDir +
           "\nQWCmdLine=qwclient\n[Varn Ping]\nNbrPings=1\nPingResp=200\nQueryResp=20\n"
           "[Varn]\nTermVarn=0\nAutoLoad=0\nAutoSave=0\nAutoStart=0\nPingLoad=0\n";
}
} // namespace

// Nothing here would close a window, so the refusal has to come before one opens. The exit status
// 2 tells it apart from the 0 of a normal run.
TEST(QwLinkStart, ABadLinkIsRefusedWithOneMessageAndOpensNoWindow) {
    ResetProgramState();
    ScopedProfile profile;
    ClearMessageBoxHistory();
    CBrowserApp app;
    app.SetStartLink("qw://host:27500/join");
    app.InitInstance();
    EXPECT_EQ(app.ExitInstance(), 2);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_NE(MessageBoxHistory()[0].text.find("qw://host:27500/join"), std::string::npos);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<CBrowserDlg*>(w) && w->isVisible());
}

// The test's own process is the running window and a child process is the second start. The
// timer's handler does the work from inside the app's event loop: it starts the child, waits for
// the join, notes the results and closes the window. The checks follow once the app has ended.
TEST(QwLinkStart, ASecondStartHandsItsLinkToTheRunningWindowWhichJoins) {
    ResetProgramState();
    QTemporaryDir work;
    const std::string workDir = work.path().toStdString() + "/";
    QDir().mkpath(work.filePath(QStringLiteral("id1")));
    std::ofstream(workDir + "qwclient") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\n";
    ::chmod((workDir + "qwclient").c_str(), 0755);
    ScopedProfile profile;
    profile.Write(Profile(workDir));
    const std::string server = TestHost(1) + ":27501";
    const QString link = QStringLiteral("qw://%1/").arg(QString::fromStdString(server));

    bool bShown = false;
    int nSecondStatus = -1;
    QString secondErrors;
    std::string selected;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = dynamic_cast<CBrowserDlg*>(w);
            // PumpUntil below runs events while this handler is still active. The flag and the
            // stopped timer keep the handler from starting a second child.
            if (!dlg || !dlg->isVisible() || bShown)
                continue;
            bShown = true;
            closer.stop();
            QProcess second;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Cuts /varn/varn.ini off the profile's path, so /tmp/x/varn/varn.ini gives /tmp/x.
            // The child needs the same configuration directory as the window, since the socket
            // varn.link lies beside the profile.
            const std::string profileDir = profile.Path().substr(
                0, profile.Path().size() - std::string("/varn/varn.ini").size());
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(profileDir));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            second.setProcessEnvironment(env);
            second.start(VarnProgram(), {link});
            // The window must keep serving its socket while the second waits.
            PumpUntil([&] { return second.state() == QProcess::NotRunning; });
            // After a timeout the child is killed and waited for, so it does not outlive its
            // QProcess.
            if (second.state() != QProcess::NotRunning) {
                second.kill();
                second.waitForFinished(kGenerousMs);
            }
            // A crash becomes -1, which cannot pass for the expected 0.
            nSecondStatus = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
            secondErrors = QString::fromLocal8Bit(second.readAllStandardError());
            // The child's end says only that the link was handed over; the client is started by
            // the window and may come later.
            PumpUntil([&] { return QFile::exists(QString::fromStdString(workDir + "args.txt")); });
            // Read before reject, while the window still has its list: the caret's line gives the
            // id, and the id gives the record.
            if (const CServerInfo* info =
                    dlg->Context().servers.GetServer(dlg->ServerOfLine(dlg->CaretLine())))
                selected = ServerText(info->m_addr);
            dlg->reject();
        }
    });
    closer.start(10);
    CBrowserApp app;
    app.InitInstance();
    EXPECT_EQ(app.ExitInstance(), 0);
    ASSERT_TRUE(bShown);
    EXPECT_EQ(nSecondStatus, 0) << secondErrors.toStdString();
    EXPECT_FALSE(secondErrors.contains(QStringLiteral("varn:"))) << secondErrors.toStdString();
    EXPECT_EQ(ReadAll(workDir + "args.txt"), "+connect\n" + server + "\n");
    EXPECT_EQ(selected, server);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(
        profile.Path().substr(0, profile.Path().rfind('/') + 1) + "varn.link")))
        << "the window takes its socket along";
}
