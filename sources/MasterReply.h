// The master servers' list reply: "\xFF\xFF\xFF\xFFgetserversResponse", then
// entries of a backslash, four address bytes and two port bytes (network
// order), the last datagram of a list ending in "\EOT" (dpmaster adds three
// zero bytes so that the marker fills an entry's width). The reply to
// getserversExt is "\xFF\xFF\xFF\xFFgetserversExtResponse" with entries of
// either family: a backslash and 4 + 2 bytes, or a slash and 16 + 2 bytes.
#pragma once

#include "servers/ServerAddress.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

enum class MasterReplyKind {
    NotAReply, // no list reply header
    Part,      // entries, more to come
    Last,      // entries, then the end marker
};

// Reads one datagram; onEntry gets each entry in order (any address, as
// sent) and returns false to stop reading. Nothing past size is read.
template <typename OnEntry>
MasterReplyKind ParseMasterReply(const std::uint8_t* data, std::size_t size, OnEntry&& onEntry);

// The request for one game's list.
std::string MasterRequest(const char* pszGame);
// The same as getserversExt, asking for servers of both families; what goes
// to a master over IPv6.
std::string MasterRequestExt(const char* pszGame);

// Whether a listed server may be probed: an address a server can have (see
// ServerAddressPossible), and loopback only from a master that is on
// loopback itself.
bool MasterEntryUsable(const ServerAddress& address, bool bMasterOnLoopback);

// Which masters' language a list is asked and read in.
enum class MasterProtocol {
    DpMaster,   // getservers per game, lists ending in "\EOT"
    QuakeWorld, // "c\n\0", a list without end marker (QwMasterReply.h)
};

struct MasterLimits {
    int nMaxServers = 5000;   // servers taken from one master
    int nMaxDatagrams = 1000; // datagrams read from it
    long nMaxBytes = 1L << 20;
};

// One master's datagrams gathered into its list: usable servers in the
// order received, each once, within the limits.
class CMasterCollector {
public:
    CMasterCollector(int nGames, bool bMasterOnLoopback, const MasterLimits& limits = {},
                     MasterProtocol protocol = MasterProtocol::DpMaster);

    // One datagram of the master's own address and port; false when it was
    // no list reply.
    bool Take(const std::uint8_t* data, std::size_t size);

    // An end marker came for every game asked; never for a QuakeWorld list.
    bool Complete() const { return m_nEndMarkers >= m_nGames; }
    // A limit was reached; nothing more is taken.
    bool Full() const { return m_bFull; }
    int Replies() const { return m_nReplies; }
    int EndMarkers() const { return m_nEndMarkers; }
    const std::vector<ServerAddress>& Servers() const { return m_servers; }

private:
    int m_nGames;
    bool m_bMasterOnLoopback;
    MasterLimits m_limits;
    MasterProtocol m_protocol;
    int m_nDatagrams = 0;
    long m_nBytes = 0;
    int m_nReplies = 0;
    int m_nEndMarkers = 0;
    bool AddServer(const ServerAddress& address);
    bool m_bFull = false;
    std::vector<ServerAddress> m_servers;
    std::unordered_set<ServerAddress> m_seen;
};

// The template's body.
namespace masterreply {
constexpr std::uint8_t kHeader[] = {0xFF, 0xFF, 0xFF, 0xFF, 'g', 'e', 't', 's', 'e', 'r', 'v',
                                    'e',  'r',  's',  'R',  'e', 's', 'p', 'o', 'n', 's', 'e'};
constexpr std::uint8_t kHeaderExt[] = {0xFF, 0xFF, 0xFF, 0xFF, 'g', 'e', 't', 's', 'e',
                                       'r',  'v',  'e',  'r',  's', 'E', 'x', 't', 'R',
                                       'e',  's',  'p',  'o',  'n', 's', 'e'};
constexpr std::size_t kEntrySize = 7;   // the backslash, four and two bytes
constexpr std::size_t kEntrySize6 = 19; // the slash, sixteen and two bytes

// The length of the header data starts with, 0 when none; *pExt tells which.
inline std::size_t HeaderLength(const std::uint8_t* data, std::size_t size, bool* pExt) {
    if (size >= sizeof kHeaderExt && std::memcmp(data, kHeaderExt, sizeof kHeaderExt) == 0) {
        *pExt = true;
        return sizeof kHeaderExt;
    }
    if (size >= sizeof kHeader && std::memcmp(data, kHeader, sizeof kHeader) == 0) {
        *pExt = false;
        return sizeof kHeader;
    }
    return 0;
}

// "EOT" at p, followed by nothing or by zero bytes only up to the end.
inline bool IsEndMarker(const std::uint8_t* p, std::size_t left) {
    if (left < 3 || p[0] != 'E' || p[1] != 'O' || p[2] != 'T')
        return false;
    for (std::size_t i = 3; i < left; ++i)
        if (p[i] != 0)
            return false;
    return true;
}
} // namespace masterreply

template <typename OnEntry>
MasterReplyKind ParseMasterReply(const std::uint8_t* data, std::size_t size, OnEntry&& onEntry) {
    using namespace masterreply;
    bool bExt = false;
    const std::size_t header = data ? HeaderLength(data, size, &bExt) : 0;
    if (header == 0)
        return MasterReplyKind::NotAReply;
    std::size_t at = header;
    while (at < size && (data[at] == '\\' || (bExt && data[at] == '/'))) {
        const std::size_t left = size - at - 1;
        const std::uint8_t* p = data + at + 1;
        if (data[at] == '/') {
            if (left < kEntrySize6 - 1)
                break;
            ServerAddress::Bytes bytes{};
            std::memcpy(bytes.data(), p, bytes.size());
            const auto port = static_cast<std::uint16_t>(p[16] << 8 | p[17]);
            // An IPv4-mapped entry is that IPv4 server, so a server has one identity.
            static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
            std::uint32_t ip = 0;
            std::memcpy(&ip, p + 12, sizeof ip);
            const ServerAddress address = std::memcmp(p, kMapped, sizeof kMapped) == 0
                                              ? ServerAddress::FromIpv4(ip, port)
                                              : ServerAddress::FromIpv6(bytes, port);
            if (!onEntry(address))
                break;
            at += kEntrySize6;
            continue;
        }
        if (IsEndMarker(p, left))
            return MasterReplyKind::Last;
        if (left < kEntrySize - 1)
            break; // a cut entry: the rest is no entry
        // The bytes arrive in network order, which is how the address is kept.
        std::uint32_t ip = 0;
        std::memcpy(&ip, p, sizeof ip);
        const ServerAddress address =
            ServerAddress::FromIpv4(ip, static_cast<std::uint16_t>(p[4] << 8 | p[5]));
        if (!onEntry(address))
            break;
        at += kEntrySize;
    }
    return MasterReplyKind::Part;
}
