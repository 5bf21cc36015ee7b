// One non-blocking ICMP (or ICMPv6) echo socket for a whole probe run:
// requests of 32 data bytes go out to any address of its family, replies
// come back with the kernel's receive time.
#pragma once

#include "platform/os/NetIp.h"
#include "platform/os/StampedReceive.h"

#include <cstdint>

struct EchoReply {
    NetIp from;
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
    // sees only echo replies. False when neither opens; OpenError() then
    // tells why.
    bool Open(bool bIpv6 = false);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    bool IsPingSocket() const { return m_bPingSocket; }
    bool IsIpv6() const { return m_bIpv6; }
    int OpenError() const { return m_nOpenError; }

    // The identifier every request carries; for a ping socket the kernel's
    // choice, which it also puts into the packets it sends.
    std::uint16_t Identifier() const { return m_nIdentifier; }

    // Sends one request to the address (network byte order); *pSent gets the
    // clock just before the send. False when the kernel refused it.
    bool Send(std::uint32_t ip, std::uint16_t sequence, WallTime* pSent);
    // The same to an address of the socket's family; errno tells why not.
    bool Send(const NetIp& ip, std::uint16_t sequence, WallTime* pSent);

    // Reads waiting packets until one is an echo reply; false when none is left.
    bool Receive(EchoReply& reply);

private:
    int m_fd = -1;
    bool m_bPingSocket = false;
    bool m_bIpv6 = false;
    int m_nOpenError = 0;
    std::uint16_t m_nIdentifier = 0;
};
