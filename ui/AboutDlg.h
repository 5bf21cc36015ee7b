// The program's name, version and credits.
#pragma once

#include <QDialog>

class QKeyEvent;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    CAboutDlg();

    int DoModal();

protected:
    // Enter closes the box as Escape does, although it has no button.
    void keyPressEvent(QKeyEvent* event) override;
};
