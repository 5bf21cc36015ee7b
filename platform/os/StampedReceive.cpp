/*
 * Receives single datagrams along with their arrival time, from the kernel's stamp where one comes
 * and from the wall clock otherwise. Stamping is switched on per socket, so EnableReceiveStamps
 * belongs before the first ReceiveStamped.
 */
#include "platform/os/StampedReceive.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstring>
#include <ctime>

void EnableReceiveStamps(int fd) {
    const int on = 1;
    // Without the stamps the clock at reading serves, which a busy caller inflates.
    setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
}

long ReceiveStamped(int fd, void* data, std::size_t size, sockaddr_storage* from,
                    WallTime* received, bool* pCut) {
    iovec io{data, size};
    // Aligned because the control headers are read in place; there is room for two stamps.
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(timespec)) * 2];
    msghdr message{};
    message.msg_name = from;
    message.msg_namelen = sizeof *from;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // MSG_TRUNC makes recvmsg report the whole datagram's length: 2000 bytes arriving for a size
    // of 1400 give n = 2000 and set *pCut.
    ssize_t n;
    do
        n = recvmsg(fd, &message, MSG_DONTWAIT | MSG_TRUNC);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? kReceiveNothing : -1;
    *pCut = static_cast<std::size_t>(n) > size || (message.msg_flags & MSG_TRUNC) != 0;
    *received = StampClockNow();
    // The clock reading taken above stands unless a stamp is found here.
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS &&
            c->cmsg_len >= CMSG_LEN(sizeof(timespec))) {
            // Copied out, as CMSG_DATA need not be aligned for a timespec.
            timespec stamp{};
            std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
            *received = WallTime(std::chrono::duration_cast<WallTime::duration>(
                std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
        }
    }
    return static_cast<long>(n);
}

WallTime StampClockNow() {
    return std::chrono::system_clock::now();
}
