// A game started with its output read: what it writes and how it ends come
// through, a descendant that keeps the output open holds up nothing, and
// the game outlives the reader. Small shell scripts stand for the game.
#include "platform/os/Process.h"
#include "platform/os/WatchedProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Generous: a wait ends with the game, so this bounds only a broken one.
constexpr int kLimitMs = 30000;
constexpr int kSliceMs = 100;

// A fixture script's wait for a file the test makes, ending by itself
// after 30 s.
std::string AwaitFile(const char* name) {
    return std::string("i=0; while [ ! -e ") + name +
           " ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n";
}

class WatchedProcessTest : public ::testing::Test {
protected:
    std::string Dir() const { return m_dir.path().toStdString() + "/"; }
    std::string Script(const char* name, const std::string& body) const {
        const std::string path = Dir() + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
        return path;
    }
    bool Exists(const char* name) const { return ::access((Dir() + name).c_str(), F_OK) == 0; }
    // Waits until the file is there, woken by the directory's own events;
    // false when it never came.
    bool WaitForFile(const char* name) const {
        const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd < 0)
            return false;
        const bool bWatched = ::inotify_add_watch(fd, m_dir.path().toLocal8Bit().constData(),
                                                  IN_CREATE | IN_MOVED_TO) >= 0;
        bool bThere = Exists(name);
        while (bWatched && !bThere) {
            pollfd item{fd, POLLIN, 0};
            if (::poll(&item, 1, kLimitMs) <= 0)
                break;
            alignas(inotify_event) char events[4096];
            while (::read(fd, events, sizeof events) > 0) {
            }
            bThere = Exists(name);
        }
        ::close(fd);
        return bThere;
    }
    void Make(const char* name) const { std::ofstream(Dir() + name) << "x\n"; }
    // Waits until the game ends: true then, with what came on each stream.
    bool WaitForEnd(CWatchedProcess& game) {
        const auto sink = [&](bool bError, const char* data, std::size_t size) {
            (bError ? m_err : m_out).append(data, size);
        };
        for (int waited = 0; waited < kLimitMs; waited += kSliceMs)
            if (game.Wait(kSliceMs, sink))
                return true;
        return false;
    }
    QTemporaryDir m_dir;
    std::string m_out, m_err;
};

TEST_F(WatchedProcessTest, WhatTheGameWritesAndHowItEndsComeThrough) {
    struct Case {
        const char* what;
        const char* body;
        const char* out;
        const char* err;
        bool bSignalled;
        int nCode; // the exit status, or the signal
    };
    const Case cases[] = {
        {"a clean end", "echo one; echo two >&2\n", "one\n", "two\n", false, 0},
        {"an error", "printf 'a\\nb'; echo 'QUAKE ERROR: x' >&2; exit 3\n", "a\nb",
         "QUAKE ERROR: x\n", false, 3},
        {"a signal", "echo going; kill -TERM $$\n", "going\n", "", true, SIGTERM},
        {"no output", "exit 1\n", "", "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_out.clear();
        m_err.clear();
        CWatchedProcess game;
        ASSERT_EQ(game.Start(Script("game", c.body).c_str(), Dir().c_str()), 0);
        ASSERT_TRUE(WaitForEnd(game));
        EXPECT_EQ(m_out, c.out);
        EXPECT_EQ(m_err, c.err);
        const int status = game.Status();
        ASSERT_EQ(WIFSIGNALED(status), c.bSignalled) << status;
        EXPECT_EQ(c.bSignalled ? WTERMSIG(status) : WEXITSTATUS(status), c.nCode);
    }
    CWatchedProcess missing;
    EXPECT_EQ(missing.Start((Dir() + "nothing-here").c_str(), Dir().c_str()), ENOENT);
}

TEST_F(WatchedProcessTest, ADescendantThatKeepsTheOutputOpenHoldsUpNothing) {
    // The child in the background keeps the pipes; the game itself ends.
    const std::string body = "(" + AwaitFile("gone") + "echo late; touch ended.txt) &\necho main\n";
    CWatchedProcess game;
    ASSERT_EQ(game.Start(Script("game", body).c_str(), Dir().c_str()), 0);
    ASSERT_TRUE(WaitForEnd(game));
    EXPECT_FALSE(Exists("ended.txt")) << "the wait ended before the descendant did";
    EXPECT_EQ(m_out, "main\n");
    Make("gone");
    EXPECT_TRUE(WaitForFile("ended.txt"));
}

TEST_F(WatchedProcessTest, ItsDescriptorsWakeAWaitAtItsEndThoughADescendantKeepsThePipes) {
    // As its run is driven: a poll on what it names, then a look without
    // waiting. The pipes stay open, so only the process's own descriptor
    // can tell of the end before the poll's limit.
    const std::string body = "(" + AwaitFile("gone") + ") &\necho main\n";
    CWatchedProcess game;
    ASSERT_EQ(game.Start(Script("game", body).c_str(), Dir().c_str()), 0);
    if (game.Fds().size() < 3) {
        Make("gone");
        GTEST_SKIP() << "this kernel gives no process descriptor (pidfd_open)";
    }
    const auto sink = [&](bool bError, const char* data, std::size_t size) {
        (bError ? m_err : m_out).append(data, size);
    };
    bool bEnded = false;
    int nTimedOut = 0;
    for (int nPolls = 0; !bEnded && nPolls < 100; ++nPolls) {
        std::vector<pollfd> items;
        for (int fd : game.Fds())
            items.push_back({fd, POLLIN, 0});
        ASSERT_FALSE(items.empty());
        nTimedOut += ::poll(items.data(), items.size(), kLimitMs) == 0 ? 1 : 0;
        bEnded = game.Wait(0, sink);
    }
    Make("gone");
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(nTimedOut, 0) << "the end woke no wait";
    EXPECT_EQ(m_out, "main\n");
    EXPECT_TRUE(game.Fds().empty()) << "nothing is left open once it has ended";
}

TEST_F(WatchedProcessTest, TheGameGoesOnWhenItsOutputIsNoLongerRead) {
    // As when Varn is killed while the game runs: the write fails, the game
    // is not ended by it.
    const std::string body = "echo started > started.txt\n" + AwaitFile("closed") +
                             "echo lost\necho alive > alive.txt\n";
    long pid = -1;
    {
        CWatchedProcess game;
        ASSERT_EQ(game.Start(Script("game", body).c_str(), Dir().c_str()), 0);
        pid = game.Id();
        EXPECT_TRUE(WaitForFile("started.txt"));
    }
    Make("closed");
    bool bEnded = false;
    for (int waited = 0; waited < kLimitMs && !bEnded; waited += kSliceMs)
        bEnded = WaitForProcessEnd(pid, kSliceMs);
    ASSERT_TRUE(bEnded);
    EXPECT_TRUE(Exists("alive.txt")) << "the broken pipe ended the game";
}

} // namespace
