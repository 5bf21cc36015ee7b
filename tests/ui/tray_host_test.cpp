// The tray icon under real tray hosts from Debian (trayer and tint2's), each
// on an X display of the test's own (Xvfb): hovering the icon shows its
// tooltip, and a click on it brings a minimized window back. The icon's side
// runs in a child of this program on that display; the pointer is moved and
// clicked by xdotool, as a user's would be.
#include "app/Context.h"
#include "platform/qt/Wnd.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"
#include "ui/FriendsTray.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {
constexpr const char* kChildMark = "VARN_TRAY_CHILD";
// Generous bounds for a machine with every core busy.
constexpr int kLimitMs = 30000;

// A process of the test's own that is stopped when the object goes.
class Child {
public:
    Child(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, args);
        m_bStarted = m_process.waitForStarted(kLimitMs);
    }
    ~Child() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(kLimitMs)) {
            m_process.kill();
            m_process.waitForFinished(kLimitMs);
        }
    }
    bool Started() const { return m_bStarted; }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
    bool m_bStarted = false;
};

// Runs xdotool with the child's display; true when it succeeded.
bool Pointer(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    return tool.waitForFinished(kLimitMs) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}
// Whether a window manager announces itself on the display.
bool WindowManagerRuns(const QProcessEnvironment& env) {
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (!xprop.waitForFinished(kLimitMs))
        return false;
    return xprop.readAllStandardOutput().contains("window id");
}
} // namespace

// The icon's side, on the display that the parent made; skipped elsewhere.
// The window runs as the program runs it (DoModal); the steps run inside.
class TrayHostChild : public ::testing::Test {
protected:
    void Steps(CBrowserDlg& window) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kLimitMs));
        ASSERT_NE(window.FriendsTray(), nullptr);
        CFriendsTray& tray = *window.FriendsTray();
        ASSERT_NE(tray.TrayIcon(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return tray.TrayIcon()->isVisible() && tray.TrayIcon()->geometry().isValid(); },
            kLimitMs))
            << "the icon was never embedded";
        // The icon's own window, inside the host's: its geometry as Qt tells
        // it is not where the host put it, so the pointer goes by the window.
        QWidget* iconWindow = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QSystemTrayIconSys"))
                iconWindow = w;
        ASSERT_NE(iconWindow, nullptr);
        const QStringList to{QStringLiteral("mousemove"), QStringLiteral("--window"),
                             QString::number(iconWindow->winId()),
                             QString::number(iconWindow->width() / 2),
                             QString::number(iconWindow->height() / 2)};

        ASSERT_TRUE(Pointer(to));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QToolTip::isVisible() && QToolTip::text() == tray.ToolTip(); }, kLimitMs))
            << "no tooltip on hover";

        window.showMinimized();
        // Iconified by the window manager: minimized and no longer on screen.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.isMinimized() && !window.windowHandle()->isExposed(); }, kLimitMs));
        ASSERT_TRUE(Pointer({QStringLiteral("click"), QStringLiteral("1")}));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !window.isMinimized() && window.windowHandle()->isExposed() &&
                       window.isActiveWindow();
            },
            kLimitMs))
            << "the window stayed minimized";
    }
};

TEST_F(TrayHostChild, TheTooltipShowsOnHoverAndAClickBringsTheWindowBack) {
    if (!std::getenv(kChildMark))
        GTEST_SKIP() << "runs only inside TrayHost's own X display";
    ResetProgramState();
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, kLimitMs))
        << "no tray host came up";
    ScopedProfile profile;
    CVarnContext ctx;
    CBrowserDlg window(ctx);
    // Once shown: opening serves events before the window shows.
    auto steps = WhenThen([&] { return window.isVisible(); },
                          [&] {
                              Steps(window);
                              window.reject();
                          });
    window.DoModal();
}

TEST(TrayHost, TooltipAndClickWorkUnderEachHost) {
    if (std::getenv(kChildMark))
        GTEST_SKIP() << "the child itself";
    for (const char* program : {"Xvfb", "xdotool", "xprop", "openbox", "trayer", "tint2"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            GTEST_SKIP() << program << " is not installed (scripts/deps installs it)";
    QTemporaryDir dir;
    struct Host {
        const char* name;
        QStringList args;
    };
    const Host hosts[] = {
        {"trayer",
         {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
          QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request")}},
        {"tint2", {}},
    };
    for (const Host& host : hosts) {
        SCOPED_TRACE(host.name);
        // A display of its own: Xvfb picks a free number and tells it.
        Child x(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                 QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp")},
                QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(x.Started());
        QString number;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                x.Process().waitForReadyRead(100);
                number += QString::fromLatin1(x.Process().readAllStandardOutput());
                return number.contains(QLatin1Char('\n'));
            },
            kLimitMs));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number.trimmed());
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // A window manager, as on a desktop: it iconifies a minimized window
        // and gives the focus to one window at a time.
        Child wm(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, env);
        ASSERT_TRUE(wm.Started());
        ASSERT_TRUE(QTest::qWaitFor([&] { return WindowManagerRuns(env); }, kLimitMs));
        Child tray(QString::fromLatin1(host.name), host.args, env);
        ASSERT_TRUE(tray.Started());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
        // The session bus library keeps a buffer to the end, as it means to.
        const QString suppressions = dir.filePath(QStringLiteral("lsan.supp"));
        QFile supp(suppressions);
        ASSERT_TRUE(supp.open(QIODevice::WriteOnly));
        supp.write("leak:libdbus-1.so\n");
        supp.close();
        env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions);
        Child icon(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=TrayHostChild.*")}, env);
        ASSERT_TRUE(icon.Started());
        const bool bEnded = icon.Process().waitForFinished(4 * kLimitMs);
        const QString output = QString::fromLocal8Bit(icon.Process().readAll());
        ASSERT_TRUE(bEnded) << "the icon's side did not end:\n" << output.toStdString();
        EXPECT_EQ(icon.Process().exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
