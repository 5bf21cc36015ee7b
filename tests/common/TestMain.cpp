// Runs the tests inside a real, headless application with a profile of their
// own, answering every message box instead of a user.
#include "app/Globals.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "platform/qt/MessageBoxPresenter.h"
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {
class RangeClaimer : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        ClaimTestRange(std::string(test.test_suite_name()) + "." + test.name());
    }
};
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varn"));
    InstallMessageBoxPresenter();
    ScriptMessageBoxes(true);
    SetAppProfilePath(CProfile::DefaultPath());
    // The kernel's echo for the whole run, so every area's tests ping for real;
    // it stays null where this user may open no echo socket.
    const std::unique_ptr<CIcmpLibrary> icmp = LoadIcmpLibrary();
    g_hIcmp = icmp.get();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RangeClaimer);
    const int result = RUN_ALL_TESTS();
    g_hIcmp = nullptr;
    return result;
}
