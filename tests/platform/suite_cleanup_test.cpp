// The suite leaves nothing in /tmp: the private bus takes its socket with it,
// a test's temporary files land in its process's own directory, and the
// directories of processes that were killed go at the next start.
#include "tests/common/PrivateBus.h"
#include "tests/common/TestSupport.h"
#include "tests/common/TestTemp.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// The id of a process that has ended: a child that ends at once.
long EndedProcessId() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}
} // namespace

TEST(SuiteCleanup, ThePrivateBusTakesItsSocketWithIt) {
    std::string socket;
    {
        PrivateBus bus;
        if (!bus.Ok())
            GTEST_SKIP() << "no dbus-daemon here (Debian's dbus package)";
        const std::string address = bus.Address().toStdString();
        const std::size_t at = address.find("path=");
        ASSERT_NE(at, std::string::npos) << address;
        socket = address.substr(at + 5, address.find(',', at) - at - 5);
        ASSERT_TRUE(fs::exists(socket)) << socket;
    }
    EXPECT_FALSE(fs::exists(socket)) << socket;
}

TEST(SuiteCleanup, ATestsTemporaryFilesLandInItsProcesssDirectory) {
    const QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    const fs::path parent = fs::path(made.path().toStdString()).parent_path();
    EXPECT_EQ(parent.filename().string(), "varn-tests." + std::to_string(getpid()));
}

TEST(SuiteCleanup, OnlyTheDirectoriesOfEndedProcessesGo) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const fs::path b = base.path().toStdString();
    const long ended = EndedProcessId();
    struct Entry {
        std::string name;
        bool bGoes;
    };
    const Entry entries[] = {
        {"varn-tests." + std::to_string(ended), true},
        {"varn-tests." + std::to_string(getpid()), false}, // this process
        {"varn-tests.1", false},                           // a process that runs
        {"varn-tests.12x", false},
        {"varn-tests.", false},
        {"varn-other." + std::to_string(ended), false},
        {"qt_temp-" + std::to_string(ended), false},
    };
    for (const Entry& e : entries) {
        fs::create_directory(b / e.name);
        std::ofstream(b / e.name / "left") << "x";
    }
    RemoveEndedProcessRoots(b.string());
    for (const Entry& e : entries)
        EXPECT_EQ(fs::exists(b / e.name), !e.bGoes) << e.name;

    // A new process that got an ended one's id starts from an empty directory.
    const std::string root = MakeProcessTempRoot(b.string());
    ASSERT_EQ(root, (b / ("varn-tests." + std::to_string(getpid()))).string());
    EXPECT_TRUE(fs::is_empty(root));
}
