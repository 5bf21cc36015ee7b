/*
 * Wraps two socket calls; the availability check opens an unbound UDP socket and closes it,
 * sending nothing.
 */
#include "platform/os/Net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

std::uint32_t InetAddr(const char* text) {
    return text ? inet_addr(text) : VARN_INADDR_NONE;
}

bool SocketsAvailable() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}
