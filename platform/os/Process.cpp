#include "platform/os/Process.h"

#include "platform/os/CommandWords.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// outFd and errFd of -1 leave this program's own in place.
int Spawn(const char* commandLine, const char* directory, int outFd, int errFd, long* pProcessId) {
    std::vector<std::string> words;
    if (!SplitCommandWords(commandLine, words) || words.empty())
        return EINVAL;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    int error = posix_spawn_file_actions_init(&actions);
    if (error)
        return error;
    error = posix_spawnattr_init(&attr);
    if (error) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!error && outFd >= 0)
        error = posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (!error && errFd >= 0)
        error = posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    // The game gets none of this program's sockets or files.
    if (!error)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!error)
        error = posix_spawn_file_actions_addchdir_np(&actions, directory);
    if (!error)
        error = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    // Writing into a pipe nobody reads any more must not end the game, so it
    // starts with SIGPIPE ignored: exec keeps that (a blocked mask the shells
    // clear), and posix_spawn has no attribute to set it in the child alone.
    const bool bPipes = outFd >= 0 || errFd >= 0;
    struct sigaction ignore {};
    struct sigaction old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (bPipes)
        ::sigaction(SIGPIPE, &ignore, &old);
    pid_t pid = -1;
    // glibc reports a failed chdir or exec of the child as the result here.
    if (!error)
        error = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    if (bPipes)
        ::sigaction(SIGPIPE, &old, nullptr);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (error)
        return error;
    *pProcessId = pid;
    return 0;
}
} // namespace

int StartProcess(const char* commandLine, const char* directory, long* pProcessId) {
    return Spawn(commandLine, directory, -1, -1, pProcessId);
}

int StartProcessWithOutput(const char* commandLine, const char* directory, int outFd, int errFd,
                           long* pProcessId) {
    return Spawn(commandLine, directory, outFd, errFd, pProcessId);
}

bool ReapProcess(long processId, int* pStatus) {
    const pid_t pid = static_cast<pid_t>(processId);
    int status = 0;
    for (;;) {
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid) {
            *pStatus = status;
            return true;
        }
        if (result == 0)
            return false;
        if (errno != EINTR) {
            *pStatus = -1; // ECHILD: nothing left to wait for
            return true;
        }
    }
}

namespace {
// True when the child has ended and was reaped now, or cannot be waited for.
bool ReapIfEnded(pid_t pid) {
    int status = 0;
    return ReapProcess(pid, &status);
}
} // namespace

bool WaitForProcessEnd(long processId, int nTimeoutMs) {
    const pid_t pid = static_cast<pid_t>(processId);
    if (ReapIfEnded(pid))
        return true;
    // A pidfd becomes readable when the process ends, so the wait ends with
    // it instead of at the end of the slice.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd item{fd, POLLIN, 0};
        ::poll(&item, 1, nTimeoutMs);
        ::close(fd);
    } else {
        ::usleep(static_cast<useconds_t>(nTimeoutMs) * 1000);
    }
    return ReapIfEnded(pid);
}
