#include "launch/QwCommandLine.h"

#include "launch/GameCommandLine.h"
#include "platform/os/BoundedText.h"

#include <cstdint>
#include <cstring>

namespace {
// "a.b.c.d:port" from the address's own numbers; "" for IPv6.
std::string Ipv4Text(const ServerAddress& address) {
    std::uint32_t ip = 0;
    if (!address.Ipv4(ip))
        return {};
    std::uint8_t b[4];
    std::memcpy(b, &ip, sizeof b); // network order: the first byte is the first number
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]) + ":" + std::to_string(address.port);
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
        const std::string connect = Ipv4Text(wayIn.address);
        if (connect.empty())
            return false;
        if (wayIn.way == WayIn::Spectate)
            tail += " +set spectator 1";
        if (wayIn.proxies.size() > 2)
            return false;
        for (std::size_t i = 0; i < wayIn.proxies.size(); ++i) {
            const std::string hop = Ipv4Text(wayIn.proxies[i]);
            if (hop.empty())
                return false;
            tail += std::string(i == 0 ? " +set cl_proxyaddr " : "@") + hop;
        }
        if (!wayIn.passwordFile.empty()) {
            if (!IsPlainFileName(wayIn.passwordFile))
                return false;
            tail += " +exec " + wayIn.passwordFile;
        }
        tail += " +connect " + connect;
    }
    // The directory and the program as the NetQuake line writes them, then
    // the way in, in place of the script.
    if (!BuildProgramPrefix(pszProgramDir, pszCmdLine ? pszCmdLine : "", line, size))
        return false;
    return Append(line, size, tail.c_str());
}
