/*
 * Supplies the Qt dialogs for the message box and password hooks of the platform/os headers. The
 * Install functions register Present and AskForPassword as callbacks, so they have to run before a
 * dialog is wanted. Present builds a modal box from a button set and an icon and turns the button
 * pressed into an Answer.
 */
#include "platform/qt/MessageBoxPresenter.h"

#include "platform/os/MessageBox.h"
#include "platform/os/PasswordPrompt.h"
#include "platform/qt/DisplayText.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
Answer Present(const char* text, const char* caption, BoxButtons buttons, BoxIcon icon) {
    QMessageBox box;
    box.setWindowTitle(ToDisplayText(caption));
    box.setText(ToDisplayText(text));
    if (icon == BoxIcon::Warning)
        box.setIcon(QMessageBox::Warning);
    else if (icon == BoxIcon::Error)
        box.setIcon(QMessageBox::Critical);
    // The first two cases return their own answers; OkCancel and Ok break out to the shared ending
    // below.
    switch (buttons) {
    case BoxButtons::SaveDiscardCancel: {
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        // Whatever is neither Save nor Discard becomes Cancel, which includes closing the box, as
        // Cancel is its escape button.
        return answer == QMessageBox::Save      ? Answer::Save
               : answer == QMessageBox::Discard ? Answer::Discard
                                                : Answer::Cancel;
    }
    case BoxButtons::JoinAnywayWaitCancel: {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        // Only the label changes: the button is still found as QMessageBox::Ok below.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("&Join anyway"));
        QPushButton* wait =
            box.addButton(QStringLiteral("Join when a slot &frees"), QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        // An added button has no standard value that exec could return, so the clicked button
        // itself is compared.
        if (box.clickedButton() == wait)
            return Answer::WaitForSlot;
        return box.clickedButton() == box.button(QMessageBox::Ok) ? Answer::Ok : Answer::Cancel;
    }
    case BoxButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case BoxButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

bool AskForPassword(const char* text, std::string* pPassword) {
    bool bOk = false;
    const QString answer = QInputDialog::getText(
        nullptr, QStringLiteral("varn"), ToDisplayText(text), QLineEdit::Password, QString(), &bOk);
    // A cancel leaves *pPassword as it was. An empty field that is confirmed returns true with an
    // empty string, so the two can be told apart.
    if (!bOk)
        return false;
    *pPassword = answer.toStdString();
    return true;
}
} // namespace

void InstallPasswordPresenter() {
    SetPasswordPresenter(AskForPassword);
}

void InstallMessageBoxPresenter() {
    SetMessageBoxPresenter(Present);
}
