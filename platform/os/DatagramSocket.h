// One unconnected non-blocking UDP socket of one family for a whole probe
// run: datagrams go out to any address and port of that family, replies come back with their source
// and the kernel's receive time, and a refused port is reported for the destination it refused.
#pragma once

#include "platform/os/NetIp.h"
#include "platform/os/StampedReceive.h"

#include <cstddef>
#include <cstdint>

struct DatagramEvent {
    enum class Kind {
        Datagram,    // data from from:port, size bytes stored
        TooLong,     // a datagram from from:port longer than the buffer: size bytes, its start
        Unreachable, // the port from:port refused what was sent to it
    };
    Kind kind = Kind::Datagram;
    NetIp from;
    std::uint16_t port = 0;
    int size = 0;
    WallTime received;
};

class CDatagramSocket {
public:
    CDatagramSocket() = default;
    ~CDatagramSocket();
    CDatagramSocket(const CDatagramSocket&) = delete;
    CDatagramSocket& operator=(const CDatagramSocket&) = delete;

    // Binds the local port with SO_REUSEADDR, or any free port when that one
    // is held. An IPv6 socket takes IPv6 only. False when no socket opens;
    // OpenError() then tells why.
    bool Open(std::uint16_t nLocalPort, bool bIpv6 = false);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    std::uint16_t LocalPort() const { return m_nLocalPort; }
    bool IsIpv6() const { return m_bIpv6; }
    int OpenError() const { return m_nOpenError; }

    // Sends one datagram to ip (network byte order):port; *pSent gets the
    // clock just before the send.
    bool SendTo(std::uint32_t ip, std::uint16_t port, const void* data, std::size_t size,
                WallTime* pSent);
    // The same to an address of the socket's family; false for the other
    // one. errno tells why a send failed (EADDRNOTAVAIL, ENETUNREACH: the
    // machine has no way to that family).
    bool SendTo(const NetIp& ip, std::uint16_t port, const void* data, std::size_t size,
                WallTime* pSent);

    // The next event into event, the data into buffer (at most size bytes);
    // false when nothing is waiting. Refusals are read first.
    bool Receive(void* buffer, std::size_t size, DatagramEvent& event);

private:
    bool ReadRefusal(DatagramEvent& event);

    int m_fd = -1;
    std::uint16_t m_nLocalPort = 0;
    bool m_bIpv6 = false;
    int m_nOpenError = 0;
};
