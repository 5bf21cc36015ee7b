// Where the main window's controls stand: the command row over the quick
// filter and the list, the list's own buttons beside it, the status line
// below. Sizes are in dialog units of the window's font; the list takes
// whatever room the window gains.
#pragma once

class QDialog;
class QFont;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

struct MainWindowControls {
    QPushButton* start = nullptr;
    QPushButton* refresh = nullptr;
    QPushButton* configure = nullptr;
    QPushButton* quit = nullptr;
    // In the place of Refresh, Configure and Quit, which hide while it shows.
    QProgressBar* progress = nullptr;
    QPushButton* add = nullptr;
    QPushButton* del = nullptr;
    QPushButton* load = nullptr;
    QPushButton* save = nullptr;
    QLineEdit* filter = nullptr;
    QWidget* list = nullptr;
    QLineEdit* status = nullptr;
};

// Lays the controls out in the window and gives it its smallest size, which
// is also its first.
void LayOutMainWindow(QDialog& window, const QFont& font, const MainWindowControls& controls);
