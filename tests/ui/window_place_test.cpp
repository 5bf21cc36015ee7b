// The main window's first size and its restored state on the real widgets:
// a first start takes a good share of the screen with every column in sight
// and the spare width in Server Name; a maximized window and a shown details
// pane come back; with the pane open the list keeps ten rows and the window
// stays on the screen. Again on a large screen at scale 1 and 1.5.
#include "app/Context.h"
#include "app/Settings.h"
#include "platform/os/Profile.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/Wnd.h"
#include "servers/ServerOrder.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/ScreenRerun.h"
#include "ui/BrowserDlg.h"
#include "ui/ServerColumns.h"
#include "ui/ServerDetailsDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class WindowPlaceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(m_ctx); }
    void TearDown() override {
        m_dlg.reset();
        m_profile.reset();
        ResetProgramState(m_ctx);
    }
    // Opens the window as the program does: initialised, then shown.
    void Open(const std::string& varnSection) {
        m_profile = std::make_unique<ScopedProfile>();
        m_profile->Write("[Varn]\n" + varnSection);
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    }
    QRect Room() const { return m_dlg->screen()->availableGeometry(); }
    int Rows() const {
        const QTableView* t = m_dlg->ServerTable();
        return t->viewport()->height() / t->verticalHeader()->defaultSectionSize();
    }
    void ExpectOnScreen() const {
        EXPECT_TRUE(Room().contains(m_dlg->frameGeometry()))
            << "window " << m_dlg->frameGeometry().width() << "x" << m_dlg->frameGeometry().height()
            << " at " << m_dlg->frameGeometry().y() << ", screen " << Room().width() << "x"
            << Room().height();
    }
    int KeptInt(const char* key) const { return AppProfile().Read().GetInt("Varn", key, -1); }

    // Made after the state's reset, which points the profile back to the
    // test default.
    std::unique_ptr<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(WindowPlaceTest, AFirstStartTakesAGoodShareOfTheScreenAndTheNamesTakeTheSpareWidth) {
    Open("");
    ExpectOnScreen();
    EXPECT_GE(m_dlg->frameGeometry().width(), Room().width() * 7 / 10);
    EXPECT_GE(m_dlg->frameGeometry().height(), Room().height() * 7 / 10);

    QTableView* table = m_dlg->ServerTable();
    QHeaderView* header = table->horizontalHeader();
    // What each column is given when nothing is kept.
    QTableView plain;
    plain.setFont(table->font());
    plain.setModel(table->model());
    SetDefaultColumnWidths(&plain, MainWindowFont());
    const int name = static_cast<int>(SortColumn::Name);
    int needed = 0;
    for (int i = 0; i < kSortColumnCount; ++i)
        needed += header->isSectionHidden(i) ? 0 : plain.horizontalHeader()->sectionSize(i);
    // Where the screen has room, every column has its width and the names more.
    if (needed + m_dlg->width() - table->viewport()->width() < Room().width()) {
        EXPECT_GT(header->sectionSize(name), plain.horizontalHeader()->sectionSize(name));
    }
    int right = 0;
    for (int i = 0; i < kSortColumnCount; ++i) {
        if (header->isSectionHidden(i))
            continue;
        SCOPED_TRACE(table->model()->headerData(i, Qt::Horizontal).toString().toStdString());
        right = std::max(right, header->sectionViewportPosition(i) + header->sectionSize(i));
        if (i != name && header->sectionSize(name) > plain.horizontalHeader()->sectionSize(name)) {
            EXPECT_EQ(header->sectionSize(i), plain.horizontalHeader()->sectionSize(i))
                << "only the names take the spare width";
        }
    }
    EXPECT_LE(right, table->viewport()->width()) << "a column lies off to the right";
    EXPECT_GE(Rows(), 10);
}

TEST_F(WindowPlaceTest, AMaximizedWindowComesBackMaximizedAndKeepsTheSizeItReturnsTo) {
    Open("WindowX=10\nWindowY=20\nWindowW=700\nWindowH=420\nMaximized=1\n");
    EXPECT_TRUE(m_dlg->isMaximized());
    m_dlg->accept();
    EXPECT_EQ(KeptInt("Maximized"), 1);
    EXPECT_EQ(KeptInt("WindowW"), 700);
    EXPECT_EQ(KeptInt("WindowH"), 420);
}

TEST_F(WindowPlaceTest, AShownPaneComesBackWithTenRowsOfTheListOnTheScreen) {
    struct Case {
        const char* keys;
        const char* what;
    };
    const Case cases[] = {
        {"DetailsShown=1\n", "first start"},
        {"WindowW=640\nWindowH=360\nDetailsShown=1\n", "the smallest window"},
        {"WindowW=640\nWindowH=360\nDetailsShown=1\nDetailsHeight=5000\n", "a tall pane kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.keys);
        EXPECT_TRUE(m_dlg->DetailsWindow()->isVisible());
        EXPECT_GE(Rows(), 10);
        ExpectOnScreen();
        m_dlg->accept();
        EXPECT_EQ(KeptInt("DetailsShown"), 1);
        m_dlg.reset();
        m_profile.reset();
    }
    Open("DetailsShown=0\n");
    EXPECT_FALSE(m_dlg->DetailsWindow()->isVisible());
}

TEST(WindowPlaceScale, TheSameOnALargeScreenAtOneAndAtOneAndAHalf) {
    if (InScreenRerun())
        GTEST_SKIP() << "the rerun itself";
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const ScreenRun run = RerunOnScreen(QStringLiteral("WindowPlaceTest.*"), 1600, 1000, scale);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    }
}

} // namespace
