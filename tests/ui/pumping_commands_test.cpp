// Widgets whose handler starts work that runs an event loop or pumps
// events: the work starts once the widget's own handling is over, or the
// widget stays alive under it, and a second command afterwards works. The
// sanitizer does not see Qt's heap, so the widgets are watched with QPointer.
#include "app/Context.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/sheet_modal_driver.h"
#include "tools/fixtures/FakeDetailsServer.h"
#include "ui/AboutDlg.h"
#include "ui/BrowserDlg.h"
#include "ui/IdleRunner.h"
#include "ui/ServerDetailsDlg.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Runs the event loop until the condition holds or ms pass.
bool WaitUntil(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(5);
    return condition();
}

class PumpingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_dlg.reset();
        ResetProgramState(m_ctx);
    }
    // The window's own menu as a right click or the menu key pops it up.
    QMenu* WindowMenu() {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                m_dlg->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(m_dlg.get(), &event);
        QApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(PumpingCommandsTest, TheWindowMenusAboutRunsOnceTheMenuIsDone) {
    // Twice: the second command after the first works the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "second");
        QPointer<QMenu> menu = WindowMenu();
        ASSERT_FALSE(menu.isNull());
        // True once the menu's key handling, which triggers the entry, has returned.
        bool bMenuDone = false;
        bool bMenuDoneInBox = false;
        const ModalDriver driver = WhenModal([&](QWidget* w) {
            bMenuDoneInBox = bMenuDone;
            EXPECT_NE(qobject_cast<CAboutDlg*>(w), nullptr);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        bMenuDone = true;
        ASSERT_TRUE(WaitUntil([&] { return driver.Opened() && menu.isNull(); }));
        EXPECT_TRUE(bMenuDoneInBox);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(PumpingCommandsTest, ReturnsConnectPumpsWhileTheDetailsAreServedAndASecondOneWorks) {
    QTemporaryDir work;
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("id1")));
    CopyText(m_ctx.settings.WorkDir, (work.path().toStdString() + "/").c_str());
    // A game that runs a little while: the key's handler pumps events until it ends.
    const QString game = work.filePath(QStringLiteral("game"));
    {
        std::ofstream out(game.toStdString());
        // It ends once told to, within ten seconds in any case.
        out << "#!/bin/sh\nfor i in $(seq 100); do [ -e go ] && exit 0; sleep 0.1; done\n";
    }
    QFile::setPermissions(game, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CopyText(m_ctx.settings.CmdLine, game.toStdString().c_str());
    m_ctx.settings.TermVarn = 0;
    m_ctx.settings.QueryResp = 200;
    fixtures::FakeDetailsServer walk("127.0.88.1");
    ASSERT_TRUE(walk.Ok());
    walk.SetRules({{"deathmatch", "1"}}, fixtures::FakeDetailsServer::RuleEnd::NoName);
    for (const char* address : {"127.0.88.1", "127.0.88.2"}) {
        m_ctx.servers.AddServer(address);
        CServerInfo* info = m_ctx.servers.FindServer(address);
        char line[256];
        FormatServerLine(info, line);
        m_dlg->m_ctlServerList.AddString(line, info->m_id);
    }
    QWidget* list = m_dlg->m_ctlServerList.GetWidget();
    auto choose = [this](int line) {
        m_dlg->m_ctlServerList.SetSel(-1, false);
        m_dlg->m_ctlServerList.SetCaretIndex(line);
        m_dlg->m_ctlServerList.SetSel(line, true);
    };
    auto script = [&work] {
        std::ifstream in(work.filePath(QStringLiteral("id1/Varn.cfg")).toStdString());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The user comes back to the main window from the details.
    auto focusList = [this, list] {
        m_dlg->activateWindow();
        list->setFocus();
        ASSERT_TRUE(WaitUntil([list] { return list->hasFocus(); }));
    };
    list->setFocus();
    choose(0);
    QTest::keyClick(list, Qt::Key_I, Qt::ControlModifier);
    QPointer<CServerDetailsDlg> details = m_dlg->DetailsWindow();
    ASSERT_FALSE(details.isNull());
    const int turnsBefore = details->Runner().Turns();
    // Inside the wait: the game is told to end once the details have come.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (details && details->RuleTable()->rowCount() == 1)
            QFile(work.filePath(QStringLiteral("go"))).open(QIODevice::WriteOnly);
    });
    poll.start(20);
    focusList();
    QTest::keyClick(list, Qt::Key_Return);
    poll.stop();
    // The walk's first round went by inside the wait for the game.
    ASSERT_FALSE(details.isNull());
    EXPECT_TRUE(details->isVisible());
    EXPECT_GT(details->Runner().Turns(), turnsBefore + 2);
    EXPECT_EQ(details->RuleTable()->rowCount(), 1);
    EXPECT_NE(script().find("Connect 127.0.88.1"), std::string::npos);

    // A second command: Return on the other line connects there.
    QFile::remove(work.filePath(QStringLiteral("id1/Varn.cfg")));
    choose(1);
    focusList();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_NE(script().find("Connect 127.0.88.2"), std::string::npos);
    EXPECT_TRUE(m_dlg->isVisible());
    ASSERT_FALSE(details.isNull());
    details->close();
}

} // namespace
