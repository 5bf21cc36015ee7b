/*
 * Passes one line of text between two processes over a Unix stream socket. HandLinkOver connects,
 * sends the link with a newline and waits for the acknowledgement; at the other end Accept takes
 * the connection, compares the peer's user id with its own, reads the line and acknowledges it.
 * The listener's sockets are non-blocking and its waits are counted, so a silent peer delays
 * Accept for about a second and no longer.
 */
#include "platform/os/LinkSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr char kAck[] = "ok\n";
// Waits on one descriptor; a local peer answers at once, so these bound a
// stalled one rather than pace a live one.
constexpr int kReadWaitMs = 250;
constexpr int kReadWaits = 4;

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must leave room for a closing zero, which the memset above supplies, so the longest
    // one taken is one byte shorter than sun_path.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool WaitFor(int fd, short events, int nWaitMs) {
    pollfd p{fd, events, 0};
    int n = 0;
    do
        n = ::poll(&p, 1, nWaitMs);
    while (n < 0 && errno == EINTR);
    return n > 0;
}

bool SendAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // The send buffer is full: try again once there is room, give up when the wait passes
        // without any.
        if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, kReadWaitMs))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One line of at most limit bytes, read within kReadWaits waits.
bool ReadLine(int fd, std::size_t limit, std::string& line) {
    line.clear();
    for (int waits = 0; waits < kReadWaits;) {
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // Counted over the whole line and not reset when data comes, so a peer that sends in
            // drips gets 4 waits of 250 ms in all.
            ++waits;
            WaitFor(fd, POLLIN, kReadWaitMs);
            continue;
        }
        // Zero means the peer closed before its newline; the part read so far does not count as a
        // line.
        if (n <= 0)
            return false;
        line.append(buffer, static_cast<std::size_t>(n));
        const std::size_t end = line.find('\n');
        if (end != std::string::npos) {
            // Bytes after the first newline are dropped, so one connection carries one link.
            line.resize(end);
            return true;
        }
        if (line.size() > limit)
            return false;
    }
    return false;
}
} // namespace

std::string LinkSocketPath(const std::string& profilePath) {
    const std::size_t slash = profilePath.rfind('/');
    return (slash == std::string::npos ? std::string() : profilePath.substr(0, slash + 1)) +
           "varn.link";
}

HandOver HandLinkOver(const std::string& socketPath, const std::string& link, int nWaitMs) {
    sockaddr_un address;
    // The listener's line ends at the first newline, so a link with one inside would arrive cut;
    // it is not sent at all.
    if (!FillAddress(socketPath, address) || link.size() > kMaxLinkBytes ||
        link.find('\n') != std::string::npos)
        return HandOver::NoneRunning;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return HandOver::NoneRunning;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return HandOver::NoneRunning;
    }
    const std::string line = link + "\n";
    HandOver result = HandOver::Failed;
    if (SendAll(fd, line.data(), line.size()) && WaitFor(fd, POLLIN, nWaitMs)) {
        char ack[sizeof kAck] = {};
        // Only exactly the three bytes of kAck, brought by this one recv, count as handed over; a
        // listener that closes without them gives 0, hence Failed.
        const ssize_t n = ::recv(fd, ack, sizeof ack - 1, 0);
        if (n == static_cast<ssize_t>(sizeof kAck - 1) &&
            std::memcmp(ack, kAck, sizeof kAck - 1) == 0)
            result = HandOver::Handed;
    }
    ::close(fd);
    return result;
}

CLinkListener::~CLinkListener() {
    // Listen sets m_fd only after every step has succeeded, so an object whose Listen failed
    // removes no socket file here.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
}

bool CLinkListener::Listen(const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        m_nError = ENAMETOOLONG;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_nError = errno;
        return false;
    }
    // Only a socket is replaced: a file of the user's own of that name stays.
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link to a socket is left alone too, and bind
    // then fails because the name is taken.
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(path.c_str());
    // The order matters: nobody can connect before listen, so the mode is already narrowed when
    // the first peer gets in.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 4) != 0) {
        m_nError = errno;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

std::string CLinkListener::Accept() {
    if (m_fd < 0)
        return {};
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return {};
    std::string link;
    ucred peer{};
    socklen_t size = sizeof peer;
    // The user id is compared before anything is read. A peer that fails this, or sends no full
    // line, is closed without an acknowledgement, which HandLinkOver reports as Failed.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid() &&
        ReadLine(fd, kMaxLinkBytes, link))
        SendAll(fd, kAck, sizeof kAck - 1);
    else
        link.clear();
    ::close(fd);
    return link;
}
