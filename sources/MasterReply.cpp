/*
 * Builds the getservers requests and gathers a master's replies into one list of servers. Take
 * charges each datagram against the limits, then has the parser for the chosen protocol hand every
 * entry to AddServer, which filters, removes duplicates and stores. AddServer's result tells the
 * parser whether to read on. Once m_bFull is set, Take refuses all further data.
 */
#include "sources/MasterReply.h"

#include "platform/os/BoundedText.h"
#include "sources/QwMasterReply.h"

namespace {
// The first byte of the address as it is kept, network order.
std::uint8_t FirstOctet(std::uint32_t ip) {
    // Copying the bytes gives the first octet in memory order, whatever the machine's byte order.
    std::uint8_t bytes[4];
    std::memcpy(bytes, &ip, sizeof bytes);
    return bytes[0];
}
} // namespace

std::string MasterRequestExt(const char* pszGame) {
    return "\xFF\xFF\xFF\xFFgetserversExt " + std::string(pszGame ? pszGame : "") +
           " 3 empty full ipv4 ipv6";
}

std::string MasterRequest(const char* pszGame) {
    return "\xFF\xFF\xFF\xFFgetservers " + std::string(pszGame ? pszGame : "") + " 3 empty full";
}

bool MasterEntryUsable(const ServerAddress& address, bool bMasterOnLoopback) {
    if (!ServerAddressPossible(address))
        return false;
    std::uint32_t ip = 0;
    if (!address.Ipv4(ip)) {
        static constexpr ServerAddress::Bytes kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0,
                                                            0, 0, 0, 0, 0, 0, 0, 1};
        return address.AddressBytes() != kLoopback6 || bMasterOnLoopback;
    }
    // The whole 127.x.x.x range counts as loopback, not just 127.0.0.1.
    return FirstOctet(ip) != 127 || bMasterOnLoopback;
}

// At least one game is counted, or Complete would be true with 0 markers of 0 before any reply.
CMasterCollector::CMasterCollector(int nGames, bool bMasterOnLoopback, const MasterLimits& limits,
                                   MasterProtocol protocol)
    : m_nGames(nGames > 0 ? nGames : 1), m_bMasterOnLoopback(bMasterOnLoopback), m_limits(limits),
      m_protocol(protocol) {}

// False once the servers' limit is reached.
bool CMasterCollector::AddServer(const ServerAddress& a) {
    // A skipped entry returns true so that the parser goes on to the next one.
    if (!MasterEntryUsable(a, m_bMasterOnLoopback) || !m_seen.insert(a).second)
        return true;
    m_servers.push_back(a);
    // The server that reaches the limit is still stored: with 5000, the 5000th is kept and reading
    // stops.
    if (static_cast<int>(m_servers.size()) >= m_limits.nMaxServers) {
        m_bFull = true;
        return false;
    }
    return true;
}

bool CMasterCollector::Take(const std::uint8_t* data, std::size_t size) {
    if (m_bFull)
        return false;
    // Counted before parsing, so datagrams that are no list reply use up the limits too. With a
    // limit of 1000 the 1000th is still read, and the next one sets m_bFull.
    ++m_nDatagrams;
    m_nBytes += static_cast<long>(size);
    if (m_nDatagrams > m_limits.nMaxDatagrams || m_nBytes > m_limits.nMaxBytes) {
        m_bFull = true;
        return false;
    }
    if (m_protocol == MasterProtocol::QuakeWorld) {
        const bool bReply = ParseQwMasterReply(data, size, [this](const QwMasterEntry& e) {
            std::uint32_t ip = 0;
            std::memcpy(&ip, e.ip, sizeof ip);
            return AddServer(ServerAddress::FromIpv4(ip, e.port));
        });
        m_nReplies += bReply ? 1 : 0;
        return bReply;
    }
    const MasterReplyKind kind =
        ParseMasterReply(data, size, [this](const ServerAddress& a) { return AddServer(a); });
    if (kind == MasterReplyKind::NotAReply)
        return false;
    ++m_nReplies;
    if (kind == MasterReplyKind::Last)
        ++m_nEndMarkers;
    return true;
}
