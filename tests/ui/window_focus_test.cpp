// The main window's keys and focus on the real widgets: Tab leaves the list
// for the next control, Home and End go to the first and the last server
// shown, and the focused control wears a frame in the highlight colour, here
// and again on a large screen at 1.5 times the scale.
#include "app/Context.h"
#include "platform/qt/Wnd.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/ScreenRerun.h"
#include "ui/BrowserDlg.h"
#include "ui/FocusFrame.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Keys go to the shown window through QTest, and the outcome is read back from the application's
// focus widget, the table's current index and the selected lines. SetUp has to leave an active
// window with five lines in it before a test body runs, and TearDown takes the window down before
// it resets the state the window was built on. The one test outside the fixture runs the fixture's
// tests again through RerunOnScreen and judges them by the exit code.
class WindowFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::setActiveWindow(m_dlg.get());
        // Qt reports no focus widget while none of the program's windows is active, so the checks
        // through FocusName depend on this wait. If it fails, gtest does not run the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
        for (int i = 1; i <= 5; ++i) {
            // Row 0 gets the line for i = 1 and row 4 the one for i = 5, which the Home and End
            // test picks out by its ending.
            const std::string line = "  4" + std::to_string(i) + "   0 10.0.0." + std::to_string(i);
            m_dlg->m_ctlServerList.AddString(line.c_str());
        }
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState(m_ctx);
    }
    QTableView* List() const { return m_dlg->ServerTable(); }
    std::string FocusName() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : std::string("(none)");
    }

    ScopedProfile m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(WindowFocusTest, TabLeavesTheListForTheNextControlEitherWay) {
    struct Case {
        Qt::KeyboardModifiers mods;
        const char* next;
    };
    for (const Case c : {Case{Qt::NoModifier, "status"}, Case{Qt::ShiftModifier, "quickFilter"}}) {
        SCOPED_TRACE(c.next);
        List()->setFocus(Qt::OtherFocusReason);
        m_dlg->m_ctlServerList.SetCaretIndex(1);
        // A table view's stock Tab steps to a neighbouring cell, so the column is noted before the
        // key and both row and column are compared after it.
        const int column = List()->currentIndex().column();
        QTest::keyClick(List(), Qt::Key_Tab, c.mods);
        EXPECT_EQ(FocusName(), c.next);
        EXPECT_EQ(List()->currentIndex().row(), 1) << "the caret stays on its line";
        EXPECT_EQ(List()->currentIndex().column(), column);
    }
}

TEST_F(WindowFocusTest, HomeAndEndGoToTheFirstAndLastServerShownInTheCaretsColumn) {
    // The last line is hidden, as the quick filter hides one.
    m_dlg->m_ctlServerList.SetShownFilter(
        [](const CLineTable::Line& line) { return std::strstr(line.text, "10.0.0.5") == nullptr; });
    struct Case {
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // Row 3 is the last one shown, as the filter hides row 4 of the five. With Shift the
        // selection runs from the caret to the target, both included: End from 1 gives 1, 2, 3.
        int to;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {1, Qt::Key_End, Qt::NoModifier, 3, {3}},
        {2, Qt::Key_Home, Qt::NoModifier, 0, {0}},
        {1, Qt::Key_End, Qt::ShiftModifier, 3, {1, 2, 3}},
        {3, Qt::Key_Home, Qt::ShiftModifier, 0, {0, 1, 2, 3}},
    };
    List()->setFocus(Qt::OtherFocusReason);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caret) + " -> " + std::to_string(c.to));
        // A stock table view takes Home to the first column of the same row. Starting in column 3
        // makes such a sideways move visible.
        const QModelIndex start = List()->model()->index(c.caret, 3);
        // Clears what the case before left selected and selects the caret's whole row, the point
        // from which a Shift key then extends.
        List()->selectionModel()->setCurrentIndex(start, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        QTest::keyClick(List(), c.key, c.mods);
        EXPECT_EQ(List()->currentIndex().row(), c.to);
        EXPECT_EQ(List()->currentIndex().column(), 3) << "the column stays";
        EXPECT_EQ(m_dlg->SelectedLines(), c.selected);
        EXPECT_EQ(FocusName(), "serverList");
    }
}

TEST_F(WindowFocusTest, TheFocusedControlWearsAFrameInTheHighlightColour) {
    // Drawn in whole device pixels: the frame's inner edge is as clear at 1.5
    // times the scale as at one.
    auto framed = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        const QColor highlight = w->palette().color(QPalette::Active, QPalette::Highlight);
        // The image is measured in device pixels, so the thickness is scaled by its ratio: a
        // thickness of 2 at 1.5 is 3 pixels, the innermost at offset 2. Probing that pixel halfway
        // along each side also catches a frame drawn too thin.
        const int inner = CFocusFrame::Thickness() * image.devicePixelRatio() - 1;
        const int midX = image.width() / 2;
        const int midY = image.height() / 2;
        for (const QPoint p : {QPoint(inner, midY), QPoint(image.width() - 1 - inner, midY),
                               QPoint(midX, inner), QPoint(midX, image.height() - 1 - inner)})
            if (image.pixelColor(p) != highlight)
                return false;
        return true;
    };
    // Each stop of the Tab chain in turn, from Quit round to Quit again.
    m_dlg->findChild<QPushButton*>(QStringLiteral("quit"))->setFocus(Qt::TabFocusReason);
    QWidget* previous = nullptr;
    for (int i = 0; i < 9; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        SCOPED_TRACE(focused->objectName().toStdString());
        EXPECT_TRUE(framed(focused));
        // The first pass has no control before it. A Tab that moved nothing fails here as well,
        // since one widget cannot be both framed and unframed.
        if (previous) {
            EXPECT_FALSE(framed(previous))
                << "the frame left " << previous->objectName().toStdString();
        }
        previous = focused;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
}

TEST(WindowFocusScale, KeysAndFrameHoldOnALargeScreenAtOneAndAHalf) {
    if (InScreenRerun())
        GTEST_SKIP() << "the rerun itself";
    const ScreenRun run = RerunOnScreen(QStringLiteral("WindowFocusTest.*"), 1600, 1000, 1.5);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

} // namespace
