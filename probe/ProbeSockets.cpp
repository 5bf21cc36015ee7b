#include "probe/ProbeSockets.h"

#include "servers/PeerAddress.h"

void CProbeSockets::Open(bool bPing, bool bQuery) {
    m_bPing = bPing;
    m_bQuery = bQuery;
    if (bPing)
        m_echo4.Open(false);
    // A port of its own: the socket is unconnected, and a fixed port that
    // another program (a local server, a second Varn) also binds with
    // address reuse would take the replies meant for this run.
    if (bQuery)
        m_udp4.Open(0, false);
}

void CProbeSockets::Close() {
    m_echo4.Close();
    m_echo6.Close();
    m_udp4.Close();
    m_udp6.Close();
}

bool CProbeSockets::CanProbe(const ServerAddress& address) {
    if (address.IsIpv4())
        return true;
    if (!m_bTried6) {
        m_bTried6 = true;
        if (m_bPing)
            m_echo6.Open(true);
        if (m_bQuery)
            m_udp6.Open(0, true);
        // Without the socket the run wants most there is nothing to say of
        // an IPv6 server; the echo alone may be missing, as for IPv4.
        m_bHave6 = m_bQuery ? m_udp6.IsOpen() : m_echo6.IsOpen();
    }
    return m_bHave6 && m_route.Reaches(PeerIp(address));
}

bool CProbeSockets::EchoOpen(const ServerAddress& address) const {
    return address.IsIpv4() ? m_echo4.IsOpen() : m_echo6.IsOpen();
}

bool CProbeSockets::UdpOpen(const ServerAddress& address) const {
    return address.IsIpv4() ? m_udp4.IsOpen() : m_udp6.IsOpen();
}

bool CProbeSockets::SendEcho(const ServerAddress& address, std::uint16_t sequence,
                             WallTime* pSent) {
    CEchoSocket& echo = address.IsIpv4() ? m_echo4 : m_echo6;
    return echo.Send(PeerIp(address), sequence, pSent);
}

bool CProbeSockets::SendDatagram(const ServerAddress& address, const void* data, std::size_t size,
                                 WallTime* pSent) {
    CDatagramSocket& udp = address.IsIpv4() ? m_udp4 : m_udp6;
    return udp.SendTo(PeerIp(address), address.port, data, size, pSent);
}

bool CProbeSockets::ReceiveEcho(ProbeEchoReply& reply) {
    for (CEchoSocket* echo : {&m_echo4, &m_echo6}) {
        EchoReply raw;
        while (echo->IsOpen() && echo->Receive(raw)) {
            // A raw socket sees the replies of every pinger on the machine.
            if (raw.identifier != echo->Identifier())
                continue;
            reply.from = PeerAddress(raw.from, 0);
            reply.sequence = raw.sequence;
            reply.received = raw.received;
            return true;
        }
    }
    return false;
}

bool CProbeSockets::ReceiveDatagram(void* buffer, std::size_t size, DatagramEvent& event,
                                    ServerAddress& from) {
    for (CDatagramSocket* udp : {&m_udp4, &m_udp6}) {
        if (udp->IsOpen() && udp->Receive(buffer, size, event)) {
            from = PeerAddress(event.from, event.port);
            return true;
        }
    }
    return false;
}

std::vector<Wait> CProbeSockets::Fds() const {
    std::vector<Wait> waits;
    for (const CEchoSocket* echo : {&m_echo4, &m_echo6})
        if (echo->IsOpen())
            waits.push_back({echo->Handle(), false});
    for (const CDatagramSocket* udp : {&m_udp4, &m_udp6})
        if (udp->IsOpen())
            waits.push_back({udp->Handle(), false});
    return waits;
}
