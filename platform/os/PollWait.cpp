#include "platform/os/PollWait.h"

#include <poll.h>

#include <cerrno>

namespace {
constexpr int kMaxItems = 8;
} // namespace

int PollReadable(PollItem* items, int nItems, int nTimeoutMs) {
    if (nItems < 0 || nItems > kMaxItems || (nItems > 0 && !items))
        return -1;
    pollfd fds[kMaxItems] = {};
    for (int i = 0; i < nItems; ++i) {
        fds[i].fd = items[i].fd;
        fds[i].events = POLLIN;
        items[i].bReady = false;
    }
    const int n = poll(fds, static_cast<nfds_t>(nItems), nTimeoutMs > 0 ? nTimeoutMs : 0);
    if (n < 0)
        return errno == EINTR ? 0 : -1;
    for (int i = 0; i < nItems; ++i)
        items[i].bReady = fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    return n;
}
