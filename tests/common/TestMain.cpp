// Runs the tests inside a real, headless application with a profile of their
// own, answering every message box instead of a user.
#include "platform/os/MessageBox.h"
#include "platform/os/PasswordPrompt.h"
#include "platform/os/Profile.h"
#include "platform/qt/MessageBoxPresenter.h"
#include "tests/common/TestSupport.h"
#include "tests/common/TestTemp.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
class RangeClaimer : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        ClaimTestRange(std::string(test.test_suite_name()) + "." + test.name());
    }
};

int RunTests(int argc, char** argv) {
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varn"));
    InstallMessageBoxPresenter();
    ScriptMessageBoxes(true);
    ScriptPasswordPrompts(true);
    SetAppProfilePath(CProfile::DefaultPath());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RangeClaimer);
    const int result = RUN_ALL_TESTS();
    return result;
}
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Before anything makes a temporary file: what killed runs left goes, and
    // this run's files go under a directory of its own, removed at its end.
    const std::string base = TempBase();
    RemoveEndedProcessRoots(base);
    const std::string root = MakeProcessTempRoot(base);
    if (!root.empty())
        setenv("TMPDIR", root.c_str(), 1);
    const int result = RunTests(argc, argv);
    if (!root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return result;
}
