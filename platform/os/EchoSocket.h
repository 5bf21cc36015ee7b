// One non-blocking ICMP echo socket for a whole probe run: requests of 32
// data bytes go out to any address, replies come back with the kernel's
// receive time.
#pragma once

#include "platform/os/StampedReceive.h"

#include <cstdint>

struct EchoReply {
    std::uint32_t ip = 0; // source, network byte order
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
    WallTime received; // the kernel's receive stamp, else the clock at reading
};

class CEchoSocket {
public:
    CEchoSocket() = default;
    ~CEchoSocket();
    CEchoSocket(const CEchoSocket&) = delete;
    CEchoSocket& operator=(const CEchoSocket&) = delete;

    // A ping socket where the system admits this user, else a raw socket that
    // sees only echo replies. False when neither opens.
    bool Open();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    bool IsPingSocket() const { return m_bPingSocket; }

    // The identifier every request carries; for a ping socket the kernel's
    // choice, which it also puts into the packets it sends.
    std::uint16_t Identifier() const { return m_nIdentifier; }

    // Sends one request to the address (network byte order); *pSent gets the
    // clock just before the send. False when the kernel refused it.
    bool Send(std::uint32_t ip, std::uint16_t sequence, WallTime* pSent);

    // Reads waiting packets until one is an echo reply; false when none is left.
    bool Receive(EchoReply& reply);

private:
    int m_fd = -1;
    bool m_bPingSocket = false;
    std::uint16_t m_nIdentifier = 0;
};
