/*
 * Gives blocking calls on a non-blocking IPv4 socket: Connect, Send and Receive try the system
 * call first and, when it would block, sleep in WaitFor, which polls in slices and runs
 * OnMessagePending between them. That hook runs on the caller's thread and may call
 * CancelBlockingCall or Close in mid-call, so WaitFor checks for both after it. Create has to
 * succeed before the other calls can work.
 */
#include "platform/os/BlockingSocket.h"

#include "platform/os/HostLookup.h"
#include "platform/os/NetGuard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace {
// Short enough that a Stop or a repaint never waits noticeably.
constexpr int kSliceMs = 50;

// Marks the socket as in a blocking call for as long as the call runs.
class BlockingScope {
public:
    // Clearing the cancel flag keeps a cancel meant for an earlier call from ending this one.
    BlockingScope(BOOL& bBlocking, bool& bCancelled) : m_bBlocking(bBlocking) {
        m_bBlocking = TRUE;
        bCancelled = false;
    }
    ~BlockingScope() { m_bBlocking = FALSE; }
    BlockingScope(const BlockingScope&) = delete;
    BlockingScope& operator=(const BlockingScope&) = delete;

private:
    BOOL& m_bBlocking;
};
} // namespace

CBlockingSocket::~CBlockingSocket() {
    Close();
}

bool CBlockingSocket::Create(int nSocketType, unsigned nPort, bool bReuseAddress) {
    Close();
    int type = 0;
    if (nSocketType == kStream)
        type = SOCK_STREAM;
    else if (nSocketType == kDatagram)
        type = SOCK_DGRAM;
    if (!type || nPort > 65535) {
        errno = EINVAL;
        return false;
    }
    // Non-blocking, so that a call which has to wait returns at once and the waiting happens in
    // WaitFor, where the hook can run.
    const int fd = socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<std::uint16_t>(nPort));
    if ((bReuseAddress && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) ||
        bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // close may overwrite errno, so the reason for the failure is kept across it.
        const int error = errno;
        close(fd);
        errno = error;
        return false;
    }
    m_fd = fd;
    m_nType = nSocketType;
    return true;
}

bool CBlockingSocket::Connect(const char* pszHost, unsigned nPort) {
    if (m_fd < 0 || !pszHost || !*pszHost || nPort > 65535) {
        errno = EINVAL;
        return false;
    }
    m_bTimedOut = false;
    std::uint32_t ip = 0;
    if (!LookupHost(pszHost, &ip) || !NetGuardAllowsAddress(ip, "connect"))
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ip;
    address.sin_port = htons(static_cast<std::uint16_t>(nPort));
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    BlockingScope scope(m_bBlocking, m_bCancelled);
    if (WaitFor(POLLOUT) != Ready::Yes)
        return false;
    // Writable only means that the attempt has ended; SO_ERROR holds its outcome, 0 for a
    // connection made.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return false;
    errno = error;
    return error == 0;
}

int CBlockingSocket::Send(const void* pData, int nLength) {
    if (m_fd < 0 || nLength < 0 || (!pData && nLength > 0)) {
        errno = EINVAL;
        return -1;
    }
    m_bTimedOut = false;
    BlockingScope scope(m_bBlocking, m_bCancelled);
    const char* p = static_cast<const char*>(pData);
    int total = 0;
    // The body runs once even for length 0, so an empty datagram can be sent. On a stream, if 600
    // of 1000 bytes are taken, the next pass sends 400 from p + 600. An error after that returns
    // -1, not 600.
    do {
        const ssize_t n =
            send(m_fd, p + total, static_cast<std::size_t>(nLength - total), MSG_NOSIGNAL);
        if (n >= 0) {
            total += static_cast<int>(n);
            // A datagram goes out in one send; looping on would start a second one.
            if (m_nType == kDatagram)
                break;
            continue;
        }
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || WaitFor(POLLOUT) != Ready::Yes)
            return -1;
    } while (total < nLength);
    return total;
}

int CBlockingSocket::Receive(void* pData, int nLength) {
    if (m_fd < 0 || nLength < 0 || (!pData && nLength > 0)) {
        errno = EINVAL;
        return -1;
    }
    m_bTimedOut = false;
    BlockingScope scope(m_bBlocking, m_bCancelled);
    // A datagram socket learns the real size, so a cut datagram is an error.
    const int flags = m_nType == kDatagram ? MSG_TRUNC : 0;
    for (;;) {
        const ssize_t n = recv(m_fd, pData, static_cast<std::size_t>(nLength), flags);
        if (n >= 0) {
            // With MSG_TRUNC, recv returns the datagram's full size: 1500 bytes arriving for a
            // 1024-byte buffer give n = 1500 and fail. That datagram is consumed, so the next call
            // reads the one after it.
            if (n > nLength) {
                errno = EMSGSIZE;
                return -1;
            }
            return static_cast<int>(n);
        }
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || WaitFor(POLLIN) != Ready::Yes)
            return -1;
    }
}

void CBlockingSocket::Close() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

int CBlockingSocket::WaitReadable(int nTimeoutMs) {
    if (m_fd < 0)
        return -1;
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so a signal does not lengthen the wait: 500 ms interrupted after
    // 200 resumes with 300. A negative timeout counts as 0 and polls once.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(nTimeoutMs > 0 ? nTimeoutMs : 0);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{m_fd, POLLIN | POLLPRI, 0};
        const int n = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (n > 0)
            return 1;
        if (n == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

void CBlockingSocket::CancelBlockingCall() {
    if (m_bBlocking)
        m_bCancelled = true;
}

// The idle limit counts from the start of each wait, so a long Send that keeps progressing may
// outlast it. It is checked only between slices: with a quick hook, a limit of 120 ms ends the
// wait after about 150.
CBlockingSocket::Ready CBlockingSocket::WaitFor(short events) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (;;) {
        pollfd p{m_fd, events, 0};
        const int n = poll(&p, 1, kSliceMs);
        // Errors and hang-ups also count as ready; the caller's next system call reports them.
        if (n > 0)
            return Ready::Yes;
        if (n < 0 && errno != EINTR)
            return Ready::Failed;
        OnMessagePending();
        if (m_bCancelled) {
            errno = ECANCELED;
            return Ready::Cancelled;
        }
        // The hook may have closed the socket; poll ignores a negative descriptor and would just
        // keep timing out.
        if (m_fd < 0) {
            errno = EBADF;
            return Ready::Failed;
        }
        if (m_nIdleLimitMs > 0 &&
            Clock::now() - start >= std::chrono::milliseconds(m_nIdleLimitMs)) {
            m_bTimedOut = true;
            errno = ETIMEDOUT;
            return Ready::Failed;
        }
    }
}
