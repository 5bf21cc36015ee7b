#include "launch/QwCommandLine.h"

#include "launch/GameCommandLine.h"
#include "platform/os/BoundedText.h"

#include <cstdint>
#include <cstring>

namespace {
bool FormatConnect(const ServerAddress& address, char* text, std::size_t size) {
    std::uint32_t ip = 0;
    if (!address.Ipv4(ip))
        return false;
    std::uint8_t b[4];
    std::memcpy(b, &ip, sizeof b); // network order: the first byte is the first number
    FormatText(text, size, " +connect %u.%u.%u.%u:%u", unsigned{b[0]}, unsigned{b[1]},
               unsigned{b[2]}, unsigned{b[3]}, unsigned{address.port});
    return true;
}

// A file name the client's exec takes as one word and nothing more.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

bool Append(char* line, std::size_t size, const char* text) {
    const std::size_t n = std::strlen(line);
    if (n + std::strlen(text) >= size)
        return false;
    CopyText(line + n, size - n, text);
    return true;
}
} // namespace

namespace {
// "a.b.c.d:port" from the address's own numbers; false for IPv6.
bool Ipv4Text(const ServerAddress& address, char* text, std::size_t size) {
    std::uint32_t ip = 0;
    if (!address.Ipv4(ip))
        return false;
    std::uint8_t b[4];
    std::memcpy(b, &ip, sizeof b);
    FormatText(text, size, "%u.%u.%u.%u:%u", unsigned{b[0]}, unsigned{b[1]}, unsigned{b[2]},
               unsigned{b[3]}, unsigned{address.port});
    return true;
}
} // namespace

bool BuildQwCommandLine(const char* pszProgramDir, const char* pszCmdLine,
                        const ServerAddress& address, char* line, std::size_t size,
                        const std::vector<ServerAddress>& proxies) {
    QwWayIn wayIn;
    wayIn.address = address;
    wayIn.proxies = proxies;
    return BuildQwWayLine(pszProgramDir, pszCmdLine, wayIn, line, size);
}

bool BuildQwWayLine(const char* pszProgramDir, const char* pszCmdLine, const QwWayIn& wayIn,
                    char* line, std::size_t size) {
    if (!line || size == 0)
        return false;
    // What goes after the program, built first so nothing half-made is left.
    std::string tail;
    if (wayIn.way == WayIn::WatchQtv) {
        if (!IsQtvStream(wayIn.qtvStream))
            return false;
        tail = " +qtvplay " + wayIn.qtvStream;
    } else {
        char connect[40];
        if (!FormatConnect(wayIn.address, connect, sizeof connect))
            return false;
        if (wayIn.way == WayIn::Spectate)
            tail += " +set spectator 1";
        if (wayIn.proxies.size() > 2)
            return false;
        for (std::size_t i = 0; i < wayIn.proxies.size(); ++i) {
            char hop[24];
            if (!Ipv4Text(wayIn.proxies[i], hop, sizeof hop))
                return false;
            tail += std::string(i == 0 ? " +set cl_proxyaddr " : "@") + hop;
        }
        if (!wayIn.passwordFile.empty()) {
            if (!IsPlainFileName(wayIn.passwordFile))
                return false;
            tail += " +exec " + wayIn.passwordFile;
        }
        tail += connect;
    }
    // The directory and the program as the NetQuake line writes them, then
    // the way in, in place of the script.
    if (!BuildProgramPrefix(pszProgramDir, pszCmdLine ? pszCmdLine : "", line, size))
        return false;
    return Append(line, size, tail.c_str());
}
