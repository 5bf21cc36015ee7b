// The boxes as the window draws them: each choice of buttons shows its
// buttons, the icon asked for, and gives the answer of the button pressed;
// Escape is Cancel wherever there is one, and OK in a box of OK alone.
#include "platform/os/MessageBox.h"
#include "platform/qt/MessageBoxPresenter.h"
#include "tests/ui/sheet_modal_driver.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// One row asks for a box and tells what must come of it: the first fields go into the MessageBox
// call, press drives the open box, and texts and expected are checked once the call has returned.
struct Case {
    const char* name;
    BoxButtons buttons;
    BoxIcon icon;
    std::vector<std::string> texts; // the buttons shown, in any order
    const char* press;              // a button's text, or null for Escape
    Answer expected;
};

// Sorted, because QMessageBox lays its buttons out by the platform's style; the caller sorts the
// wanted texts the same way, so only the set of buttons counts, duplicates included.
std::vector<std::string> ButtonTexts(const QMessageBox* box) {
    std::vector<std::string> texts;
    for (const QAbstractButton* b : box->buttons())
        texts.push_back(b->text().toStdString());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// BoxIcon::None leaves the switch and reaches the final return. With no default label, a compiler
// can warn when a new BoxIcon is not handled here.
QMessageBox::Icon IconOf(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

class MessageBoxPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptMessageBoxes(false);
        InstallMessageBoxPresenter();
    }
    void TearDown() override { ScriptMessageBoxes(true); }
};
} // namespace

TEST_F(MessageBoxPresenterTest, EachChoiceShowsItsButtonsAndAnswersWithThePressedOne) {
    // The ampersands mark the keyboard mnemonics. QAbstractButton::text() gives them back, so they
    // belong in the wanted texts and in press too.
    const std::vector<std::string> full = {"&Join anyway", "Cancel", "Join when a slot &frees"};
    const std::vector<std::string> save = {"Cancel", "Discard", "Save"};
    const Case cases[] = {
        {"ok", BoxButtons::Ok, BoxIcon::Error, {"OK"}, "OK", Answer::Ok},
        {"ok, escape", BoxButtons::Ok, BoxIcon::None, {"OK"}, nullptr, Answer::Ok},
        {"ok or cancel: ok",
         BoxButtons::OkCancel,
         BoxIcon::Warning,
         {"Cancel", "OK"},
         "OK",
         Answer::Ok},
        {"ok or cancel: escape",
         BoxButtons::OkCancel,
         BoxIcon::Warning,
         {"Cancel", "OK"},
         nullptr,
         Answer::Cancel},
        {"save", BoxButtons::SaveDiscardCancel, BoxIcon::Warning, save, "Save", Answer::Save},
        {"discard", BoxButtons::SaveDiscardCancel, BoxIcon::Warning, save, "Discard",
         Answer::Discard},
        {"save box, escape", BoxButtons::SaveDiscardCancel, BoxIcon::Warning, save, nullptr,
         Answer::Cancel},
        {"full: join anyway", BoxButtons::JoinAnywayWaitCancel, BoxIcon::Warning, full,
         "&Join anyway", Answer::Ok},
        {"full: wait", BoxButtons::JoinAnywayWaitCancel, BoxIcon::Warning, full,
         "Join when a slot &frees", Answer::WaitForSlot},
        {"full: cancel", BoxButtons::JoinAnywayWaitCancel, BoxIcon::Warning, full, "Cancel",
         Answer::Cancel},
        {"full: escape", BoxButtons::JoinAnywayWaitCancel, BoxIcon::Warning, full, nullptr,
         Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These outlive the box: the callback fills them while it is up, and the checks read them
        // after the answer.
        std::vector<std::string> texts;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool bPressed = false;
        // Set up before the MessageBox call, which returns only with an answer; the callback has
        // to act while that call is still waiting.
        const ModalDriver driver = WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            texts = ButtonTexts(box);
            icon = box->icon();
            // Escape leaves bPressed false, which is what the check below wants for a null press.
            if (!c.press) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromLatin1(c.press)) {
                    b->click();
                    bPressed = true;
                    // The click ends the box, so the loop does not go on over its buttons.
                    return;
                }
        });
        const Answer answer = ::MessageBox("Text", "Caption", c.buttons, c.icon);
        EXPECT_TRUE(driver.Opened());
        std::vector<std::string> wanted = c.texts;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(texts, wanted);
        EXPECT_EQ(icon, IconOf(c.icon));
        // Catches a press text that matches no button: press is set, yet bPressed stayed false.
        EXPECT_EQ(bPressed, c.press != nullptr);
        // Cast to int so that a failure prints both answers as plain numbers.
        EXPECT_EQ(static_cast<int>(answer), static_cast<int>(c.expected));
    }
}
