/*
 * Opens, connects and uses a TCP client socket over IPv4 without ever blocking on the network.
 * Open comes first, then Begin, and Finish after a pending connect; Send and Receive pass the
 * system's results on. All of them share one descriptor, where -1 means closed.
 */
#include "platform/os/StreamSocket.h"

#include "platform/os/NetGuard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

CStreamSocket::~CStreamSocket() {
    Close();
}

bool CStreamSocket::Open() {
    Close();
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return m_fd >= 0;
}

CStreamSocket::Connect CStreamSocket::Begin(std::uint32_t ip, unsigned nPort) {
    // Ports are checked before the narrowing below, which would turn 65536 into 0.
    if (m_fd < 0 || nPort == 0 || nPort > 65535) {
        errno = EINVAL;
        return Connect::Failed;
    }
    if (!NetGuardAllowsAddress(ip, "connect"))
        return Connect::Failed;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ip;
    address.sin_port = htons(static_cast<std::uint16_t>(nPort));
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return Connect::Done;
    return errno == EINPROGRESS ? Connect::Pending : Connect::Failed;
}

// SO_ERROR is cleared by being read, so a second call no longer reports the same connect error.
int CStreamSocket::Finish() const {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

long CStreamSocket::Send(const void* pData, int nLength) {
    if (m_fd < 0 || nLength < 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<long>(
        send(m_fd, pData, static_cast<std::size_t>(nLength), MSG_NOSIGNAL | MSG_DONTWAIT));
}

long CStreamSocket::Receive(void* pData, int nLength) {
    // Zero is refused here, though not in Send, because a result of 0 has to mean the peer closed.
    if (m_fd < 0 || nLength <= 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<long>(recv(m_fd, pData, static_cast<std::size_t>(nLength), MSG_DONTWAIT));
}

void CStreamSocket::Close() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}
