// A failed allocation ends the program with a line and a status of its own,
// not with std::bad_alloc's abort; run in a child, which it ends.
#include "platform/os/OutOfMemory.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ending {
    int status = -1; // the exit status, -1 for a signal
    std::string errors;
};

template <typename Fn> Ending InChild(Fn fn) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        fn();
        _exit(0);
    }
    close(out[1]);
    Ending e;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        e.errors.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return e;
}

TEST(OutOfMemory, AFailedAllocationEndsWithALineAndItsStatus) {
    // What operator new calls when the allocator has nothing left, and what
    // the top-level catch of std::bad_alloc calls.
    const Ending handler = InChild([] {
        EndOnOutOfMemory("varn-query");
        std::new_handler h = std::get_new_handler();
        if (h)
            h();
    });
    const Ending caught = InChild([] {
        EndOnOutOfMemory("varn");
        try {
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
            EndOutOfMemory();
        }
    });
    EXPECT_EQ(handler.status, kOutOfMemoryStatus);
    EXPECT_EQ(handler.errors.rfind("varn-query: out of memory", 0), 0u) << handler.errors;
    EXPECT_EQ(caught.status, kOutOfMemoryStatus);
    EXPECT_EQ(caught.errors.rfind("varn: out of memory", 0), 0u) << caught.errors;
    // One line.
    EXPECT_EQ(caught.errors.find('\n'), caught.errors.size() - 1) << caught.errors;
}

} // namespace
