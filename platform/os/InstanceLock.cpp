/*
 * Takes an exclusive flock without waiting when the object is built and keeps the descriptor open
 * while the object lives, since closing it gives the lock up. The constructor settles state and
 * error once, and every path that does not end in Held leaves m_fd at -1. The file itself stays on
 * disk afterwards.
 */
#include "platform/os/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Makes each prefix that ends before a slash or at the end: for "/a/b" first "/a", then "/a/b".
// Starting at 1 skips the empty prefix before a leading slash.
int MakeDirectories(const std::string& dir) {
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            const std::string partial = dir.substr(0, i);
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return errno;
        }
    }
    return 0;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

CInstanceLock::CInstanceLock(std::string path) : m_path(std::move(path)) {
    // Closed on exec, so no program started from here keeps the lock alive;
    // a link, a FIFO or a device put there is neither followed nor waited on.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    m_fd = ::open(m_path.c_str(), flags, 0600);
    if (m_fd < 0 && errno == ENOENT) {
        m_nError = MakeDirectories(DirectoryOf(m_path));
        if (m_nError != 0)
            return;
        m_fd = ::open(m_path.c_str(), flags, 0600);
    }
    if (m_fd < 0) {
        m_nError = errno;
        return;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_nError = EINVAL;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
        return;
    }
    m_nError = errno;
    // EWOULDBLOCK means the file is locked through another open of it; other errors say nothing
    // about an owner.
    m_state = m_nError == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(m_fd);
    m_fd = -1;
}

CInstanceLock::~CInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string InstanceLockPath(const std::string& profilePath) {
    return DirectoryOf(profilePath) + "/varn.lock";
}
