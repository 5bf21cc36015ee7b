/*
 * Builds a small fixed-size box with the program's icon, version and credits, measured in dialog
 * units of one font so that it grows with the text. The constructor places the labels by hand, and
 * DoModal turns the dialog's result into an Answer.
 */
#include "ui/AboutDlg.h"

#include "VarnVersion.h"
#include "platform/qt/DialogUnits.h"
#include "ui/VarnIcon.h"

#include <QKeyEvent>
#include <QLabel>

CAboutDlg::CAboutDlg() : QDialog(nullptr) {
    setWindowTitle(QStringLiteral("About Varn"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const QFont font = DialogFont();
    setFont(font);
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        PlaceInDialogUnits(w, font, x, y, cx, cy);
    };

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    place(icon, 10, 7, 18, 20);
    // The pixmap is square, so the shorter side of the 18 by 20 unit label decides: a label of 27
    // by 32 pixels gets a 27 pixel icon.
    const int side = qMin(icon->width(), icon->height());
    icon->setPixmap(VarnIcon().pixmap(side, side));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* version =
        new QLabel(QStringLiteral("Varn Version " VARN_VERSION "  GNU GPL v2 or later"), this);
    version->setObjectName(QStringLiteral("version"));
    version->setTextFormat(Qt::PlainText);
    place(version, 44, 7, 121, 8);

    auto* credits = new QLabel(QStringLiteral("For Quake players everywhere"), this);
    credits->setObjectName(QStringLiteral("credits"));
    credits->setTextFormat(Qt::PlainText);
    place(credits, 44, 19, 115, 8);

    const QRect client = DialogUnitsToPixels(font, 0, 0, 173, 34);
    setFixedSize(client.size());
}

Answer CAboutDlg::DoModal() {
    return exec() == QDialog::Accepted ? Answer::Ok : Answer::Cancel;
}

// QDialog answers Enter by clicking a default button, and this box has none. Enter therefore gives
// Ok, while Escape goes on to the base class and gives Cancel.
void CAboutDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
