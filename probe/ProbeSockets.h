// The sockets of one probe run, one echo and one UDP socket per family: the
// IPv4 ones open with the run, the IPv6 ones when the first IPv6 server
// starts. Each server goes over its own family's socket, and what comes
// back is named by the server's address.
#pragma once

#include "platform/os/DatagramSocket.h"
#include "platform/os/EchoSocket.h"
#include "platform/os/RouteCheck.h"
#include "platform/os/Run.h"
#include "servers/ServerAddress.h"

#include <cstddef>
#include <vector>

struct ProbeEchoReply {
    ServerAddress from; // the port is 0
    std::uint16_t sequence = 0;
    WallTime received;
};

class CProbeSockets {
public:
    // Opens the IPv4 sockets asked for.
    void Open(bool bPing, bool bQuery);
    void Close();

    // Whether the server's family can be probed: for IPv6 the sockets open
    // (on the first call) and the machine has a route to the address. A
    // machine without IPv6 says no for every IPv6 server.
    bool CanProbe(const ServerAddress& address);

    bool EchoOpen(const ServerAddress& address) const;
    bool UdpOpen(const ServerAddress& address) const;

    bool SendEcho(const ServerAddress& address, std::uint16_t sequence, WallTime* pSent);
    bool SendDatagram(const ServerAddress& address, const void* data, std::size_t size,
                      WallTime* pSent);

    // The next echo reply that carries its socket's identifier, of either
    // family; false when none is left.
    bool ReceiveEcho(ProbeEchoReply& reply);
    // The next datagram event of either family; from names its source.
    bool ReceiveDatagram(void* buffer, std::size_t size, DatagramEvent& event, ServerAddress& from);

    std::vector<Wait> Fds() const;

private:
    bool m_bPing = false;
    bool m_bQuery = false;
    bool m_bTried6 = false;
    bool m_bHave6 = false;
    CEchoSocket m_echo4;
    CEchoSocket m_echo6;
    CDatagramSocket m_udp4;
    CDatagramSocket m_udp6;
    CRouteCheck m_route;
};
