/*
 * Arms an inotify watch in the constructor, so only closings after that moment count, and lets
 * WasRead poll for the first one and remember it.
 */
#include "platform/os/FileReadWatch.h"

#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

CFileReadWatch::CFileReadWatch(const std::string& path) {
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && ::inotify_add_watch(m_fd, path.c_str(), IN_CLOSE_NOWRITE) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CFileReadWatch::~CFileReadWatch() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFileReadWatch::WasRead(int nWaitMs) {
    if (m_bRead || m_fd < 0)
        return m_bRead;
    pollfd p{m_fd, POLLIN, 0};
    int n = 0;
    do
        n = ::poll(&p, 1, nWaitMs);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return false;
    // Every event asked for is a closed reading; what they say is not needed.
    alignas(inotify_event) char buffer[4096];
    // The descriptor is non-blocking, so the read after the last event fails with EAGAIN and ends
    // the loop instead of hanging.
    while (::read(m_fd, buffer, sizeof buffer) > 0)
        m_bRead = true;
    return m_bRead;
}
