/*
 * Drives the main window as a user meets it: texts and button states on opening, focus order,
 * layout when resized or busy, progress bar, cursor, menu and ways to close. Controls are found by
 * their Qt object names, so a renamed control fails here. The layout tests note rectangles first,
 * change the window, let the event queue run and then compare with the noted rectangles shifted by
 * the size change. Lines reach the list either as plain text or as records handed to ShowServer.
 */
#include "VarnVersion.h"
#include "app/Context.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "platform/qt/Wnd.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"
#include "ui/ServerDetailsDlg.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState(m_ctx);
    }
    // Searches the whole widget tree below the dialog by type and object name. It gives null when
    // either does not match, and most callers use the result unchecked.
    template <class T> T* Child(const char* name) const {
        return m_dlg->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }

    // Declared first, so it is made before the context and the dialog and destroyed after them.
    ScopedProfile m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(MainWindowTest, OpensWithWelcomeTextAndInitialControlStates) {
    // The version is joined to its neighbours by the preprocessor and compiler, so VARN_VERSION
    // has to be a string literal.
    EXPECT_EQ(Child<QLineEdit>("status")->text(),
              QStringLiteral("Welcome to Varn " VARN_VERSION "!"));
    EXPECT_TRUE(Child<QLineEdit>("status")->isReadOnly());
    EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("Varn"));
    EXPECT_FALSE(m_dlg->windowIcon().pixmap(32, 32).isNull());
    struct Expect {
        const char* name;
        const char* caption;
        bool enabled;
    };
    // Refresh and Del start disabled because nothing is selected yet;
    // SelectionEnablesRefreshAndDel covers the change. The ampersand marks the Alt key letter,
    // which is v for Save because Start has the S.
    for (const Expect& e : {Expect{"start", "&Start", true}, Expect{"refresh", "&Refresh", false},
                            Expect{"configure", "&Configure", true}, Expect{"quit", "&Quit", true},
                            Expect{"add", "&Add", true}, Expect{"del", "&Del", false},
                            Expect{"load", "&Load", true}, Expect{"save", "Sa&ve", false}}) {
        QPushButton* b = Button(e.name);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->text(), QString::fromLatin1(e.caption));
        EXPECT_EQ(b->isEnabled(), e.enabled) << e.name;
        EXPECT_TRUE(b->isVisible()) << e.name;
    }
    // Enter in a QDialog presses the default button, so having one would let Enter in a text field
    // set off a command.
    for (QPushButton* b : m_dlg->findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    EXPECT_FALSE(Child<QProgressBar>("progress")->isVisible());
    // The dialog has entered itself in the context as its view. The cast matters because the
    // dialog has several bases, and the interface pointer need not equal the dialog's own address.
    EXPECT_EQ(m_ctx.pView, static_cast<IBrowserView*>(m_dlg.get()));
    EXPECT_EQ(m_dlg->Cursor(), WindowCursor::Arrow);
    // The table's columns in their order; the protocol waits for a family,
    // a match's mode and state for a server that tells them, the country for a
    // server whose country is known.
    QTableView* table = m_dlg->ServerTable();
    QStringList headings;
    for (int i = 0; i < table->model()->columnCount(); ++i)
        headings << table->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Ping", "T/O", "Address", "Server Name", "Map Name", "Players",
                                     "Mod", "Protocol", "Spectators", "Mode", "Match", "Country"}));
    // Protocol, Spectators, Mode, Match and Country, counted from 0 in the headings above.
    for (int hidden : {7, 8, 9, 10, 11})
        EXPECT_TRUE(table->isColumnHidden(hidden)) << hidden;
    EXPECT_FALSE(table->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch)
        << "the names take the spare width";
    EXPECT_FALSE(m_dlg->DetailsWindow()->isVisible()) << "the pane waits to be asked for";
}

TEST_F(MainWindowTest, TabOrderFollowsTheTemplate) {
    const char* order[] = {"quit",    "serverList", "status", "start", "configure",
                           "refresh", "load",       "save",   "del",   "add"};
    QStringList names;
    for (const char* name : order)
        names << QString::fromLatin1(name);
    // Walk the focus chain from Quit, keeping only the named controls.
    QStringList chain;
    QWidget* w = Button("quit");
    // The focus chain is a ring, so the walk ends when every name has been met or, if one is
    // missing, after 100 steps. Widgets not in the list, such as the quick filter, are passed over
    // and their place is not checked.
    for (int guard = 0; guard < 100 && chain.size() < names.size();
         ++guard, w = w->nextInFocusChain())
        if (names.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
    EXPECT_EQ(chain, names);
}

TEST_F(MainWindowTest, TheListFollowsBothEdgesAndTheWindowNeverShrinksBelowItsSmallestSize) {
    // From the smallest window: the first one takes more of the screen.
    m_dlg->resize(m_dlg->minimumSize());
    QApplication::processEvents();
    QWidget* list = m_dlg->ListSplitter();
    QWidget* status = Child<QLineEdit>("status");
    QWidget* filter = m_dlg->QuickFilter();
    const QRect list0 = list->geometry();
    const QRect status0 = status->geometry();
    const QRect filter0 = filter->geometry();
    const QRect start0 = Button("start")->geometry();
    const QRect quit0 = Button("quit")->geometry();
    const QSize size0 = m_dlg->size();
    // The filter stands over the list.
    EXPECT_LT(filter0.bottom(), list0.top());

    // Each case is measured from size0, not from the case before. For 200, 120 the list's right
    // edge moves by 200 and its bottom by 120, the status line moves down 120 and widens by 200,
    // the filter only widens, and Quit moves right 200 while Start stays.
    struct Case {
        int dx;
        int dy;
    };
    for (const Case c : {Case{0, 120}, Case{200, 0}, Case{200, 120}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        m_dlg->resize(size0.width() + c.dx, size0.height() + c.dy);
        QApplication::processEvents();
        EXPECT_EQ(list->geometry(), list0.adjusted(0, 0, c.dx, c.dy));
        EXPECT_EQ(status->geometry(), status0.translated(0, c.dy).adjusted(0, 0, c.dx, 0));
        EXPECT_EQ(filter->geometry(), filter0.adjusted(0, 0, c.dx, 0));
        EXPECT_EQ(Button("start")->geometry(), start0);
        EXPECT_EQ(Button("quit")->geometry(), quit0.translated(c.dx, 0));
    }

    // The last case left the window 200 by 120 larger, so this also checks the way back: the
    // request is held at the minimum size, and the layout must return to the first rectangles
    // exactly.
    m_dlg->resize(size0.width() - 50, size0.height() - 50); // smaller: refused
    QApplication::processEvents();
    EXPECT_EQ(m_dlg->size(), size0);
    EXPECT_EQ(list->geometry(), list0);
    EXPECT_EQ(status->geometry(), status0);
}

TEST_F(MainWindowTest,
       WhileBusyTheProgressBarTakesTheRowOfTheHiddenButtonsAndTheListStaysAtAnyWidth) {
    const QRect refresh = Button("refresh")->geometry();
    const QRect quit = Button("quit")->geometry();
    const QRect start = Button("start")->geometry();
    // QRect::right() is one pixel short of the true edge, but both gaps are measured the same way,
    // so the comparison still holds.
    EXPECT_EQ(Button("configure")->geometry().left() - refresh.right(),
              refresh.left() - start.right())
        << "the command buttons stand evenly apart";
    const QSize size0 = m_dlg->size();
    for (const int dx : {0, 200}) {
        SCOPED_TRACE(dx);
        m_dlg->resize(size0.width() + dx, size0.height());
        QApplication::processEvents();
        // Read after the resize but before EnterBusy, since the list's width depends on dx and
        // only the busy state may not change it.
        const QRect list = m_dlg->ListSplitter()->geometry();
        m_dlg->EnterBusy();
        m_dlg->ShowProgress(10);
        QApplication::processEvents();
        const QRect progress = Child<QProgressBar>("progress")->geometry();
        EXPECT_TRUE(Child<QProgressBar>("progress")->isVisible());
        EXPECT_FALSE(Button("quit")->isVisible());
        EXPECT_EQ(progress.left(), refresh.left());
        EXPECT_EQ(progress.right(), quit.right() + dx) << "to the right edge, where Quit stood";
        EXPECT_EQ(progress.top(), quit.top());
        EXPECT_EQ(Button("start")->geometry(), start) << "Start, now Stop, stays put";
        EXPECT_EQ(m_dlg->ListSplitter()->geometry(), list)
            << "the list stays where it was, beside its hidden buttons";
        // Undoes the busy state, which the second pass also relies on: it starts again from the
        // idle layout, now 200 wider.
        m_dlg->HideProgress();
        m_dlg->LeaveBusy();
        QApplication::processEvents();
        EXPECT_EQ(Button("refresh")->geometry(), refresh);
        EXPECT_EQ(Button("quit")->geometry(), quit.translated(dx, 0));
    }
}

TEST_F(MainWindowTest, SelectionEnablesRefreshAndDel) {
    // These lines are bare text with no record in the store; the buttons depend on the selection
    // alone.
    m_dlg->m_ctlServerList.AddString("  45   0 10.0.0.1");
    m_dlg->m_ctlServerList.AddString(" 120   0 10.0.0.2");
    m_dlg->m_ctlServerList.SetSel(1, true);
    QTableView* list = m_dlg->ServerTable();
    EXPECT_TRUE(Button("refresh")->isEnabled());
    EXPECT_TRUE(Button("del")->isEnabled());
    // Cleared on the Qt view itself, not through the list's own SetSel, so the buttons must follow
    // the view's selection. No events are processed in between: the change has to be immediate.
    list->clearSelection();
    EXPECT_FALSE(Button("refresh")->isEnabled());
    EXPECT_FALSE(Button("del")->isEnabled());
}

// The window as the commands' bar: its range is a 16-bit value, so a longer
// pass shows on a bar cut to that range.
TEST_F(MainWindowTest, TheBarShowsTheStepsOfThePassWithinItsRange) {
    auto* bar = Child<QProgressBar>("progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    // Called through the interface, as code that knows only a progress view would do it.
    IProgressView& progress = *m_dlg;
    progress.ShowProgress(5);
    progress.StepProgress();
    progress.StepProgress();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 5);
    EXPECT_EQ(bar->value(), 2);
    progress.HideProgress();
    EXPECT_FALSE(bar->isVisible());
    // 300000 is above 65535, so the maximum stops there. The earlier pass ended at 2, which must
    // not carry over.
    progress.ShowProgress(300000);
    EXPECT_EQ(bar->maximum(), 0xffff);
    EXPECT_EQ(bar->value(), 0) << "a new pass starts at 0";
}

TEST_F(MainWindowTest, ShownServersSortByPing) {
    // Added as 9999, 45, 120 and expected as 45, 120, 9999, so neither the order of arrival nor
    // that of the addresses would pass.
    const char* addresses[] = {"10.0.0.3", "10.0.0.1", "10.0.0.2"};
    const int pings[] = {9999, 45, 120};
    for (int i = 0; i < 3; ++i) {
        m_ctx.servers.AddServer(addresses[i]);
        CServerInfo* r = m_ctx.servers.FindServer(addresses[i]);
        r->m_nPing = pings[i];
        ShowServer(m_ctx, r);
    }
    char line[256];
    ASSERT_EQ(m_dlg->m_ctlServerList.GetCount(), 3);
    const char* expectedStarts[] = {"  45", " 120", "9999"};
    for (int i = 0; i < 3; ++i) {
        m_dlg->m_ctlServerList.GetText(i, line);
        // The ping fills the first four characters, padded on the left with blanks, so 45 reads as
        // two blanks and two digits.
        EXPECT_EQ(std::string(line, 4), expectedStarts[i]);
    }
}

TEST_F(MainWindowTest, ContextMenuEndsWithTheAboutEntry) {
    // The caller owns the menu, and the unique_ptr deletes it. The list is empty here, and the
    // count of two includes the separator.
    std::unique_ptr<QMenu> menu(m_dlg->CreateContextMenu());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("&About Varn..."));
}

TEST_F(MainWindowTest, OneCursorOverTheWholeWindow) {
    m_dlg->SetWindowCursor(WindowCursor::Busy);
    EXPECT_EQ(m_dlg->cursor().shape(), Qt::BusyCursor);
    // A QLineEdit has a text cursor of its own by default, so setting one on the window alone
    // would not reach it. The same holds for the arrow afterwards.
    EXPECT_EQ(Child<QLineEdit>("status")->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(m_dlg->ServerTable()->cursor().shape(), Qt::BusyCursor);
    m_dlg->SetWindowCursor(WindowCursor::Arrow);
    EXPECT_EQ(Child<QLineEdit>("status")->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, QuitAndEscapeEndTheDialog) {
    for (bool escape : {false, true}) {
        CBrowserDlg dlg(m_ctx);
        dlg.OnInitDialog();
        // exec() blocks until the dialog closes, so the key or click is queued beforehand and runs
        // once the dialog's event loop turns. The lambda's references stay valid because exec()
        // returns within the same pass of the loop.
        QTimer::singleShot(0, &dlg, [&] {
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                dlg.findChild<QPushButton*>(QStringLiteral("quit"))->click();
        });
        const int result = dlg.exec();
        // Escape goes the way of QDialog::reject, while Quit ends with Accepted, so a caller can
        // tell the two apart.
        EXPECT_EQ(result, escape ? QDialog::Rejected : QDialog::Accepted);
    }
}

} // namespace
