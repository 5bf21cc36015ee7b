#include "platform/qt/MessageBoxPresenter.h"

#include "platform/os/MessageBox.h"
#include "platform/os/PasswordPrompt.h"
#include "platform/os/Types.h"
#include "platform/qt/DisplayText.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
int Present(const char* text, const char* caption, unsigned flags) {
    QMessageBox box;
    box.setWindowTitle(ToDisplayText(caption));
    box.setText(ToDisplayText(text));
    if ((flags & 0xF0) == MB_ICONWARNING)
        box.setIcon(QMessageBox::Warning);
    else if ((flags & 0xF0) == MB_ICONERROR)
        box.setIcon(QMessageBox::Critical);
    if ((flags & 0x0F) == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Save      ? IDYES
               : answer == QMessageBox::Discard ? IDNO
                                                : IDCANCEL;
    }
    if ((flags & 0x0F) == MB_OKCANCEL) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        if (flags & MB_JOINANYWAY)
            box.button(QMessageBox::Ok)->setText(QStringLiteral("&Join anyway"));
        if (flags & MB_WAITFORSLOT) {
            QPushButton* wait =
                box.addButton(QStringLiteral("Join when a slot &frees"), QMessageBox::ActionRole);
            box.setDefaultButton(QMessageBox::Ok);
            box.exec();
            if (box.clickedButton() == wait)
                return IDRETRY;
            return box.clickedButton() == box.button(QMessageBox::Ok) ? IDOK : IDCANCEL;
        }
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

bool AskForPassword(const char* text, std::string* pPassword) {
    bool bOk = false;
    const QString answer = QInputDialog::getText(
        nullptr, QStringLiteral("varn"), ToDisplayText(text), QLineEdit::Password, QString(), &bOk);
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
