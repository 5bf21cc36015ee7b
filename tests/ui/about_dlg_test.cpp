// The About box: opened from the window's context menu, and closed by
// Escape, Enter or its close box.
#include "VarnVersion.h"
#include "app/Context.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/sheet_modal_driver.h"
#include "ui/AboutDlg.h"
#include "ui/BrowserDlg.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Return is the main key and Enter the one on the keypad; Qt has a key code for each.
enum class Close { Escape, Return, Enter, CloseBox };

// Schedules a check of the box that opens and its closing the given way.
ModalDriver ExpectAbout(Close how) {
    // This has to be set up before the box is opened, as the tests do, because the check acts on
    // the box while it is open.
    return WhenModal([how](QWidget* w) {
        auto* about = qobject_cast<CAboutDlg*>(w);
        // A failed ASSERT leaves this lambda, not the test that set it up.
        ASSERT_NE(about, nullptr) << "the open dialog is not the About box";
        EXPECT_EQ(about->windowTitle(), "About Varn");
        switch (how) {
        case Close::Escape:
            QTest::keyClick(about, Qt::Key_Escape);
            break;
        case Close::Return:
            QTest::keyClick(about, Qt::Key_Return);
            break;
        case Close::Enter:
            QTest::keyClick(about, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Close::CloseBox:
            about->close();
            break;
        }
        // The closing must have taken effect by the time the key press or close() returns.
        EXPECT_FALSE(about->isVisible());
    });
}
} // namespace

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
    }
    void TearDown() override {
        // The window was built on m_ctx, so it goes before the context is reset. The order of the
        // members gives the same order on destruction.
        m_dlg.reset();
        ResetProgramState(m_ctx);
    }
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(AboutTest, TheBoxOpensAndEndsEachWay) {
    for (const Close way : {Close::Escape, Close::Return, Close::Enter, Close::CloseBox}) {
        const ModalDriver driver = ExpectAbout(way);
        m_dlg->OnAbout();
        EXPECT_TRUE(driver.Opened()) << static_cast<int>(way);
    }
}

TEST_F(AboutTest, ContextMenuEntryOpensTheBox) {
    // The caller owns the menu it is given.
    std::unique_ptr<QMenu> menu(m_dlg->CreateContextMenu());
    QAction* entry = nullptr;
    for (QAction* a : menu->actions()) {
        // The text is compared with its & for the keyboard shortcut, so a changed mnemonic also
        // makes the entry count as missing.
        if (a->text() == QLatin1String("&About Varn..."))
            entry = a;
    }
    ASSERT_NE(entry, nullptr);
    const ModalDriver driver = ExpectAbout(Close::Return);
    entry->trigger();
    // The box opens once the menu's handling of the entry is over.
    for (int i = 0; i < 100 && !driver.Opened(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(driver.Opened());
}

TEST(AboutDlg, ShowsTheIconTheVersionAndCredits) {
    CAboutDlg about;
    auto* icon = about.findChild<QLabel*>(QStringLiteral("icon"));
    auto* version = about.findChild<QLabel*>(QStringLiteral("version"));
    auto* credits = about.findChild<QLabel*>(QStringLiteral("credits"));
    ASSERT_TRUE(icon && version && credits);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_TRUE(version->text().startsWith(QLatin1String("Varn Version " VARN_VERSION " ")));
    // Something has to follow the version number and its space; the prefix alone would pass the
    // check above.
    EXPECT_GT(version->text().size(), QLatin1String("Varn Version " VARN_VERSION " ").size());
    EXPECT_FALSE(version->text().contains(QLatin1Char('\n')));
    EXPECT_FALSE(credits->text().trimmed().isEmpty());
    // The box has no buttons, so the keys and the close box tried above are its ways out.
    EXPECT_TRUE(about.findChildren<QPushButton*>().isEmpty());
}
