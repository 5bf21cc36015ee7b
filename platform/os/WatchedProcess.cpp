#include "platform/os/WatchedProcess.h"

#include "platform/os/Process.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Read in one turn at most, so that a game that floods its output cannot
// keep the window from painting; what is left comes in the next turn.
constexpr std::size_t kTurnLimit = 64 * 1024;
// After the end, a descendant may keep the pipe open and go on writing:
// what is there is read, this much at most, and no end of it awaited.
constexpr std::size_t kAfterEndLimit = 1024 * 1024;

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Passes the game's output on to the terminal this program may run in.
// Nobody reading there any more must not end this program: SIGPIPE is
// blocked for the write and one that it raised is taken.
void PassOn(int fd, const char* data, std::size_t size) {
    sigset_t pipeSet;
    sigset_t old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    bool bBroken = false;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bBroken = n < 0 && errno == EPIPE;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    if (bBroken && !sigismember(&old, SIGPIPE)) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &none) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}
} // namespace

CWatchedProcess::~CWatchedProcess() {
    Close();
}

void CWatchedProcess::Close() {
    CloseFd(m_pidFd);
    CloseFd(m_outFd);
    CloseFd(m_errFd);
}

int CWatchedProcess::Start(const char* commandLine, const char* directory) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0)
        return errno;
    if (::pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int nError = errno;
        ::close(out[0]);
        ::close(out[1]);
        return nError;
    }
    // The game's ends block as a terminal's would; only this side reads
    // without waiting.
    ::fcntl(out[1], F_SETFL, 0);
    ::fcntl(err[1], F_SETFL, 0);
    const int nError = StartProcessWithOutput(commandLine, directory, out[1], err[1], &m_pid);
    ::close(out[1]);
    ::close(err[1]);
    m_outFd = out[0];
    m_errFd = err[0];
    if (nError != 0) {
        Close();
        return nError;
    }
    // Readable once the game ends, so that a wait ends with it.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(m_pid), 0));
    return 0;
}

void CWatchedProcess::Read(int& fd, bool bError, const OutputSink& sink, std::size_t nLimit) {
    char buffer[4096];
    std::size_t nRead = 0;
    while (fd >= 0 && nRead < nLimit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            CloseFd(fd); // the end of the stream, or a pipe that broke
            return;
        }
        nRead += static_cast<std::size_t>(n);
        PassOn(bError ? 2 : 1, buffer, static_cast<std::size_t>(n));
        sink(bError, buffer, static_cast<std::size_t>(n));
    }
}

std::vector<int> CWatchedProcess::Fds() const {
    std::vector<int> fds;
    for (int fd : {m_pidFd, m_outFd, m_errFd})
        if (fd >= 0)
            fds.push_back(fd);
    return fds;
}

bool CWatchedProcess::Wait(int nTimeoutMs, const OutputSink& sink) {
    if (m_bEnded)
        return true;
    pollfd items[3];
    nfds_t n = 0;
    for (int fd : {m_pidFd, m_outFd, m_errFd})
        if (fd >= 0)
            items[n++] = pollfd{fd, POLLIN, 0};
    ::poll(items, n, nTimeoutMs);
    Read(m_outFd, false, sink, kTurnLimit);
    Read(m_errFd, true, sink, kTurnLimit);
    if (!ReapProcess(m_pid, &m_nStatus))
        return false;
    // Whatever it wrote before it ended is in the pipes now.
    Read(m_outFd, false, sink, kAfterEndLimit);
    Read(m_errFd, true, sink, kAfterEndLimit);
    m_bEnded = true;
    Close();
    return true;
}
