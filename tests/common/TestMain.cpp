// Runs the tests inside a real, headless application with a profile of their
// own, answering every message box instead of a user.
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varn"));
    ScriptMessageBoxes(true);
    SetAppProfilePath(CProfile::DefaultPath());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
