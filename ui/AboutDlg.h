// The program's name, version and credits.
#pragma once

#include "platform/os/BoxChoices.h"

#include <QDialog>

class QKeyEvent;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    CAboutDlg();

    Answer DoModal();

protected:
    // Enter closes the box as Escape does, although it has no button.
    void keyPressEvent(QKeyEvent* event) override;
};
