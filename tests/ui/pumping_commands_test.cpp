// Widgets whose handler starts work that runs an event loop or pumps
// events: the work starts once the widget's own handling is over, or the
// widget stays alive under it, and a second command afterwards works. The
// sanitizer does not see Qt's heap, so the widgets are watched with QPointer.
#include "tests/common/TestSupport.h"
#include "tests/ui/sheet_modal_driver.h"
#include "ui/AboutDlg.h"
#include "ui/BrowserDlg.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
        ResetProgramState();
        m_dlg = std::make_unique<CBrowserDlg>();
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_dlg.reset();
        ResetProgramState();
    }
    // The window's own menu as a right click or the menu key pops it up.
    QMenu* WindowMenu() {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                m_dlg->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(m_dlg.get(), &event);
        QApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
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

} // namespace
