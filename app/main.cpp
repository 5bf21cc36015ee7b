#include "app/BrowserApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varn"));
    theApp.InitInstance();
    return theApp.ExitInstance();
}
