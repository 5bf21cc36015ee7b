// What reading a server-information reply must hold for any datagram: the
// names stay terminated inside their fields, they come from the datagram, a
// refused datagram leaves the record alone, and the record's display line
// keeps its columns.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "probe/ServerReply.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"

#include <cstring>
#include <memory>
#include <string>

namespace fuzzcheck {

inline std::string CheckServerReply(const std::uint8_t* data, std::size_t size) {
    if (size > 65536)
        return {};
    const int n = static_cast<int>(size);
    // A copy of exactly the datagram's size, so any read behind it is seen.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(exact.get(), data, size);

    CServerInfo info;
    ParseServerText("10.1.2.3", 8, info.m_addr);
    info.m_strHostName = "earlier host";
    info.m_strMapName = "e1m1";
    info.m_nPlayers = 3;
    info.m_nMaxPlayers = 8;
    NetQuakeReply reply;
    const bool bParsed = ParseServerReply(exact.get(), n, &reply);
    if (bParsed)
        ApplyServerReply(reply, info);
    if (info.m_strHostName.find('\0') != std::string::npos ||
        info.m_strMapName.find('\0') != std::string::npos)
        return "a name with a NUL inside";
    if (!bParsed) {
        if (info.m_strHostName != "earlier host" || info.m_strMapName != "e1m1" ||
            info.m_nPlayers != 3 || info.m_nMaxPlayers != 8)
            return "a refused datagram changed the record";
    } else {
        if (n < 11)
            return "a datagram of " + std::to_string(n) + " bytes was taken";
        if (info.m_nPlayers != data[n - 3] || info.m_nMaxPlayers != data[n - 2])
            return "counts not from the datagram's end";
        // The host name follows the first text, which begins at offset 5.
        const void* nul = std::memchr(data + 5, 0, size - 5);
        if (!nul)
            return "taken although the first text has no terminator";
        const char* host = static_cast<const char*>(nul) + 1;
        const std::size_t room =
            size - static_cast<std::size_t>(host - reinterpret_cast<const char*>(data));
        const std::size_t hostLength = info.m_strHostName.size();
        if (hostLength > room || std::memcmp(host, info.m_strHostName.data(), hostLength) != 0)
            return "host name not taken from the datagram";
    }
    for (int bNoResponse : {0, 1}) {
        info.m_bNoResponse = bNoResponse;
        char line[256];
        std::memset(line, 'x', sizeof line);
        FormatServerLine(&info, line, sizeof line);
        if (!std::memchr(line, 0, sizeof line))
            return "display line without terminator";
        if (std::strlen(line) < 24 || std::string(line + 9, 15) != "10.1.2.3       ")
            return std::string("address column moved: ") + line;
    }
    return {};
}

} // namespace fuzzcheck
