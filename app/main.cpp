#include "app/BrowserApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varn"));
    QApplication::setApplicationDisplayName(QStringLiteral("Varn"));
    theApp.InitInstance();
    return theApp.ExitInstance();
}
