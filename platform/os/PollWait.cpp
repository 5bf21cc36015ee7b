/*
 * Turns the waits into one poll call and its results into marks in ready.
 */
#include "platform/os/PollWait.h"

#include <poll.h>

#include "platform/os/Run.h"

#include <cerrno>

int PollWaits(const std::vector<Wait>& waits, int nTimeoutMs, Ready& ready) {
    std::vector<pollfd> fds;
    fds.reserve(waits.size());
    for (const Wait& wait : waits) {
        // With no descriptor left, poll simply sleeps for the timeout.
        if (wait.fd < 0)
            continue;
        pollfd item{};
        item.fd = wait.fd;
        item.events = static_cast<short>(wait.bWrite ? POLLOUT : POLLIN);
        fds.push_back(item);
    }
    const int n =
        poll(fds.data(), static_cast<nfds_t>(fds.size()), nTimeoutMs > 0 ? nTimeoutMs : 0);
    if (n < 0)
        return errno == EINTR ? 0 : -1;
    for (const pollfd& item : fds) {
        // poll reports these three unasked, so a hang-up on a write wait marks both read and
        // write, on a read wait only read.
        const bool bError = (item.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        const bool bRead = (item.revents & POLLIN) != 0 || bError;
        const bool bWrite = (item.revents & POLLOUT) != 0 || (bError && (item.events & POLLOUT));
        if (bRead || bWrite)
            ready.Mark(item.fd, bRead, bWrite);
    }
    return n;
}
