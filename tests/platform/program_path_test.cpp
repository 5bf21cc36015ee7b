/*
 * Checks that GetProgramPath yields the absolute path of the running executable and respects the
 * width it is given.
 */
#include "platform/os/ProgramPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ProgramPath, NamesThisTestProgram) {
    char path[1024];
    GetProgramPath(path);
    ASSERT_EQ(path[0], '/') << path;
    struct stat st {};
    ASSERT_EQ(stat(path, &st), 0) << path;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(access(path, X_OK), 0) << path;
    const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
    EXPECT_EQ(name, "test_platform");
}

TEST(ProgramPath, ShortBufferKeepsItsWidth) {
    char guard[16];
    std::memset(guard, 'x', sizeof guard);
    GetProgramPath(guard, 8);
    // A width of 8 leaves room for seven characters and the terminator, so guard[8] is the first
    // byte that must stay untouched.
    EXPECT_EQ(std::strlen(guard), 7u);
    EXPECT_EQ(guard[8], 'x');
}

} // namespace
