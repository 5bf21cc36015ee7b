#include "launch/QwCommandLine.h"

#include "launch/GameCommandLine.h"
#include "platform/os/BoundedText.h"

#include <cstdint>
#include <cstring>

namespace {
// "a.b.c.d:port" from the address's own numbers; false for IPv6.
bool Ipv4Text(const ServerAddress& address, char* text, std::size_t size) {
    std::uint32_t ip = 0;
    if (!address.Ipv4(ip))
        return false;
    std::uint8_t b[4];
    std::memcpy(b, &ip, sizeof b); // network order: the first byte is the first number
    FormatText(text, size, "%u.%u.%u.%u:%u", unsigned{b[0]}, unsigned{b[1]}, unsigned{b[2]},
               unsigned{b[3]}, unsigned{address.port});
    return true;
}
} // namespace

bool BuildQwCommandLine(const char* pszProgramDir, const char* pszCmdLine,
                        const ServerAddress& address, char* line, std::size_t size,
                        const std::vector<ServerAddress>& proxies) {
    char server[24];
    if (!line || size == 0 || proxies.size() > 2 || !Ipv4Text(address, server, sizeof server))
        return false;
    char via[64] = "";
    for (const ServerAddress& proxy : proxies) {
        char hop[24];
        if (!Ipv4Text(proxy, hop, sizeof hop))
            return false;
        const std::size_t n = std::strlen(via);
        FormatText(via + n, sizeof via - n, "%s%s", n == 0 ? " +set cl_proxyaddr " : "@", hop);
    }
    char connect[104];
    FormatText(connect, sizeof connect, "%s +connect %s", via, server);
    // The directory and the program as the NetQuake line writes them, then
    // the connect in place of the script.
    if (!BuildProgramPrefix(pszProgramDir, pszCmdLine ? pszCmdLine : "", line, size))
        return false;
    const std::size_t n = std::strlen(line);
    if (n + std::strlen(connect) >= size)
        return false;
    CopyText(line + n, size - n, connect);
    return true;
}
