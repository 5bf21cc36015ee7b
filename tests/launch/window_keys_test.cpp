// The main window's keys and closing routes never destroy work: Return only
// connects, Start without a source keeps the list, a Start right after a
// Stop is ignored, closing or loading over unsaved servers asks first, and a
// full server is joined only when the player says so.
#include "app/CommandGuard.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/launch/LaunchSupport.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {
// The test's own loopback address n.
const char* H(int n) {
    return TestHostText(n);
}
} // namespace

namespace {

// Compared whole with the status line, so a change to the window's wording has to be made here
// too.
constexpr const char* kNoSource = "No list source is enabled. Choose one in Configure.";
constexpr const char* kQuestion = "Save the server list before quitting?";

// Adds to the window fixture what these tests share: records shown as lines, the Start button's
// text, and a count of the save questions asked so far.
class WindowKeysTest : public WindowTest {
protected:
    // Puts a record in the server list and a line for it in the window, tied together by the
    // record's id. The tests count records and lines separately, so both are needed. A record
    // added this way counts as unsaved, which the closing tests rely on.
    void ShowRecord(const char* address) {
        m_ctx.servers.AddServer(address);
        CServerInfo* info = m_ctx.servers.FindServer(address);
        char line[256];
        FormatServerLine(info, line);
        m_dlg->m_ctlServerList.AddString(line, info->m_id);
    }
    QTableView* List() const { return m_dlg->ServerTable(); }
    // The text keeps its ampersand, so callers compare with "&Start" or with "&Stop", the label
    // the timers below wait for while a load runs.
    std::string Label() const {
        char text[256];
        m_dlg->m_btnStart.GetWindowText(text, sizeof text);
        return text;
    }
    // Counts over the whole message box history, so a second question in the same case gives 2.
    // Text and buttons must both match, which leaves out boxes asked for other reasons.
    int Questions() const {
        int n = 0;
        // The conditional binds looser than the && before it, so a record adds 1 only when both
        // comparisons hold, and 0 otherwise.
        for (const MessageBoxRecord& r : MessageBoxHistory())
            n += r.text == kQuestion && r.buttons == BoxButtons::SaveDiscardCancel ? 1 : 0;
        return n;
    }
};

TEST_F(WindowKeysTest, ReturnNeverStartsARunAndConnectsToTheSelectedOrTheFirstLine) {
    OpenWindow();
    ActivateWindow();
    // Stands in for the game: a script that leaves marker.txt behind. It needs the execute bit set
    // below, or it could not be started and the marker would never appear.
    WriteWholeFile(m_work.File("game"), "#!/bin/sh\necho done > marker.txt\n");
    ::chmod(m_work.File("game").c_str(), 0755);
    // A fresh window: Return and Enter on the focused Quit and on the window.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // With no focused widget the key goes to the window itself, as keyClick needs a widget to
        // send to.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_dlg.get(),
                        key);
        QTest::keyClick(m_dlg.get(), key);
    }
    // Neither key pressed the focused Quit or began a run: the window is still there, and the
    // welcome text and the Start label are unchanged.
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(Status(), "Welcome to Varn 2.6!");
    EXPECT_EQ(Label(), "&Start");

    ShowRecord(H(1));
    ShowRecord(H(2));
    List()->setFocus();
    // The caret is put on the second line with nothing selected, so a connect to H(1) shows that
    // the first line was taken and not the caret's.
    m_dlg->m_ctlServerList.SetCaretIndex(1);
    QTest::keyClick(List(), Qt::Key_Return); // nothing selected: the first line
    EXPECT_TRUE(m_work.Has("marker.txt"));
    // The newline ends the match, so a longer address that merely begins with H(1) would not pass.
    EXPECT_NE(
        ReadWholeFile(m_work.File("id1/Varn.cfg")).find(std::string("connect ") + H(1) + "\n"),
        std::string::npos);
    m_dlg->m_ctlServerList.SetSel(-1, false);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Without this the marker of the previous connect would satisfy the check below even if
        // this key did nothing.
        QFile::remove(QString::fromStdString(m_work.File("marker.txt")));
        m_dlg->m_ctlServerList.SetSel(0, true);
        QTest::keyClick(List(), key);
        EXPECT_TRUE(m_work.Has("marker.txt")) << "the game ran, as for a double click";
        // Only the start of the script is compared; what follows the first alias is left open.
        const std::string first = std::string("alias s0 \"Connect ") + H(1) + "\"\n";
        EXPECT_EQ(ReadWholeFile(m_work.File("id1/Varn.cfg")).substr(0, first.size()), first);
    }
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
}

TEST_F(WindowKeysTest, TheQuickFiltersKeysClearItMoveIntoTheListAndTypeNoShortcuts) {
    OpenWindow();
    ActivateWindow();
    for (const char* address : {"127.0.4.1", "127.0.4.2", "127.0.4.3"})
        ShowRecord(address);
    QLineEdit* filter = m_dlg->QuickFilter();
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("4.2"));
    ASSERT_EQ(m_dlg->m_ctlServerList.GetShownCount(), 1);
    // Alt and the letter of a disabled button (Refresh, Del) type nothing.
    ASSERT_FALSE(m_dlg->m_btnRefresh.IsWindowEnabled());
    QTest::keyClick(filter, Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(filter, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(filter->text(), QStringLiteral("4.2"));
    // Escape clears the filter and leaves the window open.
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_EQ(m_dlg->m_ctlServerList.GetShownCount(), 3);
    EXPECT_TRUE(m_dlg->isVisible());
    // Down moves into the list onto its first line, which Return connects to.
    QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_TRUE(List()->hasFocus());
    EXPECT_EQ(m_dlg->SelectedLines(), std::vector<int>{0});
    EXPECT_EQ(m_dlg->CaretLine(), 0);
    // With the filter empty, Escape ends the window as it always has.
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_FALSE(m_dlg->isVisible());
}

TEST_F(WindowKeysTest, DeleteRemovesTheSelectedServersAndSelectsTheLineBelow) {
    OpenWindow();
    for (const char* address : {"127.0.4.1", "127.0.4.2", "127.0.4.3", "127.0.4.4"})
        ShowRecord(address);
    List()->setFocus();
    m_dlg->m_ctlServerList.SetCaretIndex(1);
    m_dlg->m_ctlServerList.SetSel(1, true);
    m_dlg->m_ctlServerList.SetSel(2, true);
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    EXPECT_EQ(m_ctx.servers.FindServer("127.0.4.2"), nullptr);
    EXPECT_EQ(m_ctx.servers.FindServer("127.0.4.3"), nullptr);
    ASSERT_EQ(m_dlg->SelectedLines(), std::vector<int>{1});
    // Goes from the line to its record through the id, which shows that the lines still lead to
    // the right servers after the deletion.
    EXPECT_EQ(ServerText(m_ctx.servers.GetServer(m_dlg->ServerOfLine(1))->m_addr), "127.0.4.4");
    // At the end of the list the line above takes the selection.
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_EQ(m_dlg->SelectedLines(), std::vector<int>{0});
    EXPECT_EQ(ServerText(m_ctx.servers.GetServer(m_dlg->ServerOfLine(0))->m_addr), "127.0.4.1");
}

TEST_F(WindowKeysTest, AFullServerIsJoinedOnlyAfterAskingAndRefreshNeedsASelection) {
    OpenWindow();
    WriteWholeFile(m_work.File("game"), "#!/bin/sh\necho done > marker.txt\n");
    ::chmod(m_work.File("game").c_str(), 0755);
    ShowRecord("127.0.4.1");
    CServerInfo* full = m_ctx.servers.FindServer("127.0.4.1");
    // As many players as the maximum makes the server full; 8 and 8 also give the numbers in the
    // expected question.
    full->m_nPlayers = 8;
    full->m_nMaxPlayers = 8;
    struct Case {
        Answer answer;
        bool bJoined;
    };
    for (const Case c : {Case{Answer::Cancel, false}, Case{Answer::Ok, true}}) {
        SCOPED_TRACE(c.bJoined ? "join anyway" : "cancel");
        // Both passes use the same window and files, so history, marker and script are cleared
        // first; otherwise leftovers could decide the checks.
        ClearMessageBoxHistory();
        QFile::remove(QString::fromStdString(m_work.File("marker.txt")));
        QFile::remove(QString::fromStdString(m_work.File("id1/Varn.cfg")));
        // Queued before the double click, because the box opens and is answered inside that call.
        // Answer::Ok is the reply that joins anyway.
        QueueMessageBoxAnswer(c.answer);
        m_dlg->m_ctlServerList.SetCaretIndex(0);
        m_dlg->m_ctlServerList.SetSel(0, true);
        m_dlg->OnDblclkServerList();
        ASSERT_EQ(MessageBoxHistory().size(), 1u);
        EXPECT_EQ(MessageBoxHistory()[0].text, "127.0.4.1 is full: 8 of 8 players.");
        EXPECT_EQ(MessageBoxHistory()[0].buttons, BoxButtons::JoinAnywayWaitCancel);
        EXPECT_EQ(MessageBoxHistory()[0].icon, BoxIcon::Warning);
        EXPECT_EQ(m_work.Has("marker.txt"), c.bJoined);
        EXPECT_EQ(m_work.Has("id1/Varn.cfg"), c.bJoined) << "no script for a join given up";
    }
    // A free slot asks nothing.
    ClearMessageBoxHistory();
    // 7 of 8 leaves one slot free. The line is still selected from the last pass, so the double
    // click goes to the same server.
    full->m_nPlayers = 7;
    m_dlg->OnDblclkServerList();
    EXPECT_TRUE(MessageBoxHistory().empty());
    // Emptying the list leaves nothing to refresh or delete.
    ASSERT_TRUE(m_dlg->m_btnRefresh.IsWindowEnabled());
    m_dlg->ClearLines();
    EXPECT_FALSE(m_dlg->m_btnRefresh.IsWindowEnabled());
    EXPECT_FALSE(m_dlg->m_btnDel.IsWindowEnabled());
}

TEST_F(WindowKeysTest, LoadAsksOnlyWhenTheListHasUnsavedServers) {
    WriteWholeFile(m_work.File("Varn.dat"), "127.0.4.31\n127.0.4.32\n");
    OpenWindow({{"PingLoad", "0"}});
    struct Step {
        const char* what;
        bool bChange;
        bool bAsks;
    };
    // The steps build on each other: the first load fills the list that the second finds
    // unchanged, and the third adds a server to it.
    for (const Step s :
         {Step{"an empty list", false, false}, Step{"the list as loaded", false, false},
          Step{"a server added since", true, true}}) {
        SCOPED_TRACE(s.what);
        if (s.bChange)
            m_ctx.servers.AddServer("127.0.4.40");
        ClearMessageBoxHistory();
        QueueMessageBoxAnswer(Answer::Ok);
        m_dlg->OnLoad();
        EXPECT_EQ(MessageBoxHistory().size(), s.bAsks ? 1u : 0u);
        // A load replaces the list instead of adding to it: even the third step, which starts from
        // three records, ends with the two in the file.
        EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    }
}

TEST_F(WindowKeysTest, StartWithNoSourceKeepsTheListAndSaysSo) {
    OpenWindow();
    ShowRecord(H(2));
    ShowRecord(H(3));
    // Clicks the real button instead of calling OnStart, so the connection between the two is
    // tested as well.
    static_cast<QPushButton*>(m_dlg->m_btnStart.GetWidget())->click();
    EXPECT_EQ(Status(), kNoSource);
    EXPECT_EQ(m_dlg->m_ctlServerList.GetCount(), 2);
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    EXPECT_EQ(Label(), "&Start");
    EXPECT_TRUE(m_dlg->m_btnQuit.IsWindowVisible());
}

TEST_F(WindowKeysTest, AStartWithinHalfASecondOfAStopIsIgnored) {
    std::string addresses;
    for (int i = 10; i < 40; ++i)
        addresses += "127.0.4." + std::to_string(i) + "\n";
    WriteWholeFile(m_work.File("Varn.dat"), addresses);
    OpenWindow({{"QueryResp", "100"}});
    QTimer stop;
    // Fires from the events handled while OnLoad is still running. It waits for both a running
    // command and the Stop label, since OnStart means Stop only then, and ends itself first so
    // that it presses only once.
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (CommandRunning(m_ctx.commands) && Label() == "&Stop") {
            stop.stop();
            m_dlg->OnStart(); // Stop
        }
    });
    stop.start(5);
    m_dlg->OnLoad();
    // OnLoad returns only after the stopped run has ended, so this is its final status, and an
    // ignored Start must leave it as it is.
    const std::string loaded = Status();
    ASSERT_NE(loaded.find("records read"), std::string::npos) << loaded;
    m_dlg->OnStart(); // the second click of a double click
    EXPECT_EQ(Status(), loaded);
    // The condition is never true, so this simply handles events for 600 ms, past the half second
    // in which a Start is ignored.
    PumpUntil([] { return false; }, 600);
    m_dlg->OnStart();
    EXPECT_EQ(Status(), kNoSource);
}

TEST_F(WindowKeysTest, ClosingOverUnsavedServersAsksSaveDiscardOrCancel) {
    enum Route { CloseBox, Quit, Escape };
    struct Case {
        const char* name;
        Route route;
        Answer answer;
        bool bClosed;
        bool bSaved;
    };
    const Case cases[] = {
        {"close box, save", CloseBox, Answer::Save, true, true},
        {"close box, discard", CloseBox, Answer::Discard, true, false},
        {"close box, cancel", CloseBox, Answer::Cancel, false, false},
        {"quit, save", Quit, Answer::Save, true, true},
        {"quit, discard", Quit, Answer::Discard, true, false},
        {"quit, cancel", Quit, Answer::Cancel, false, false},
        {"escape, save", Escape, Answer::Save, true, true},
        {"escape, discard", Escape, Answer::Discard, true, false},
        {"escape, cancel", Escape, Answer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window goes before the context is renewed, so that it is not left working on one
        // that was replaced under it.
        m_dlg.reset();
        RenewContext(m_ctx);
        ResetProgramState(m_ctx);
        // A file saved by an earlier case would make the check for Varn.dat pass or fail wrongly
        // in this one.
        QFile::remove(QString::fromStdString(m_work.File("Varn.dat")));
        OpenWindow();
        ShowRecord(H(61));
        QueueMessageBoxAnswer(c.answer);
        switch (c.route) {
        case CloseBox:
            m_dlg->close();
            break;
        case Quit:
            static_cast<QPushButton*>(m_dlg->m_btnQuit.GetWidget())->click();
            break;
        case Escape:
            QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
            break;
        }
        EXPECT_EQ(Questions(), 1);
        // Closing hides the window but m_dlg still owns it, so its visibility can be asked
        // afterwards.
        EXPECT_EQ(m_dlg->isVisible(), !c.bClosed);
        EXPECT_EQ(m_work.Has("Varn.dat"), c.bSaved);
        if (c.bSaved) {
            EXPECT_EQ(ReadWholeFile(m_work.File("Varn.dat")), (std::string(H(61)) + "\n"));
        }
        if (!c.bClosed) {
            // Asked again at the next close, which may go ahead.
            QueueMessageBoxAnswer(Answer::Discard);
            m_dlg->close();
            EXPECT_EQ(Questions(), 2);
            EXPECT_FALSE(m_dlg->isVisible());
        }
    }
}

TEST_F(WindowKeysTest, NothingIsAskedWithoutUnsavedServersOrWithAutoSave) {
    struct Case {
        const char* name;
        const char* autoSave;
        bool bSavedFirst;
    };
    // Three reasons for silence: the record was saved, AutoSave is on, or there is no record at
    // all.
    const Case cases[] = {
        {"saved", "0", true},
        {"auto save", "1", false},
        {"empty", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg.reset();
        RenewContext(m_ctx);
        ResetProgramState(m_ctx);
        OpenWindow({{"AutoSave", c.autoSave}});
        // Made a std::string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(c.name) != "empty")
            ShowRecord(H(62));
        if (c.bSavedFirst)
            m_dlg->OnSave();
        m_dlg->close();
        EXPECT_EQ(Questions(), 0);
        EXPECT_FALSE(m_dlg->isVisible());
    }
}

// Closing during a run stops it first; the question comes once it has
// wound down, and the window stays when the answer is Cancel.
TEST_F(WindowKeysTest, ClosingDuringALoadStopsItThenAsks) {
    std::string addresses;
    for (int i = 10; i < 40; ++i)
        addresses += "127.0.4." + std::to_string(i) + "\n";
    WriteWholeFile(m_work.File("Varn.dat"), addresses);
    OpenWindow({{"QueryResp", "100"}});
    bool bAskedWhileRunning = false;
    QTimer close;
    // Runs inside OnLoad, and stops its own timer before closing so that the close is not
    // requested again while the run winds down.
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (CommandRunning(m_ctx.commands) && Label() == "&Stop") {
            close.stop();
            // Records that came from the file would raise no question; this added one makes it
            // due.
            m_ctx.servers.AddServer(H(99)); // unsaved
            QueueMessageBoxAnswer(Answer::Cancel);
            m_dlg->close();
            // Noted here because the question has been asked by the time OnLoad returns, and the
            // count alone could not tell when.
            bAskedWhileRunning = Questions() > 0;
            EXPECT_TRUE(m_dlg->isVisible()) << "the run winds down first";
        }
    });
    close.start(5);
    m_dlg->OnLoad();
    EXPECT_FALSE(bAskedWhileRunning);
    // The close during the run set the stop flag, and the load still reported what it had read.
    EXPECT_EQ(m_ctx.bStop, 1);
    EXPECT_NE(Status().find("records read"), std::string::npos) << Status();
    EXPECT_EQ(Questions(), 1);
    EXPECT_TRUE(m_dlg->isVisible());
    QueueMessageBoxAnswer(Answer::Discard);
    // The first answer was used up by Cancel and the server is still unsaved, so Escape asks a
    // second time.
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(Questions(), 2);
}

} // namespace
