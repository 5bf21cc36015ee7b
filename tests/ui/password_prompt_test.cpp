// The question for a server's password, as the window draws it: a modal box
// whose field hides what is typed; Cancel gives no password.
#include "platform/os/PasswordPrompt.h"
#include "platform/qt/MessageBoxPresenter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Answers the box once it is up: types text and accepts, or cancels.
void AnswerWhenShown(const QString* text, QLineEdit::EchoMode* pMode, bool* pbSeen) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        *pbSeen = true;
        *pMode = box->textEchoMode();
        if (text) {
            box->setTextValue(*text);
            box->accept();
        } else {
            box->reject();
        }
    });
    timer->start(5);
}
} // namespace

TEST(PasswordPrompt, TheBoxHidesWhatIsTypedAndCancelGivesNone) {
    ScriptPasswordPrompts(false);
    InstallPasswordPresenter();
    const QString typed = QStringLiteral("s3cr;t");
    for (const QString* answer : {&typed, static_cast<const QString*>(nullptr)}) {
        bool bSeen = false;
        QLineEdit::EchoMode mode = QLineEdit::Normal;
        AnswerWhenShown(answer, &mode, &bSeen);
        std::string password = "untouched";
        const bool bGiven = AskPassword("127.0.0.1:27500 needs a player password.", &password);
        EXPECT_TRUE(bSeen);
        EXPECT_EQ(mode, QLineEdit::Password);
        EXPECT_EQ(bGiven, answer != nullptr);
        EXPECT_EQ(password, answer ? answer->toStdString() : std::string("untouched"));
    }
    SetPasswordPresenter(nullptr);
    ScriptPasswordPrompts(true);
}
