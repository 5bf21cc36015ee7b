#include "launch/QwCommandLine.h"

#include "launch/GameCommandLine.h"
#include "platform/os/BoundedText.h"

#include <cstdint>
#include <cstring>

bool BuildQwCommandLine(const char* pszProgramDir, const char* pszCmdLine,
                        const ServerAddress& address, char* line, std::size_t size) {
    std::uint32_t ip = 0;
    if (!line || size == 0 || !address.Ipv4(ip))
        return false;
    std::uint8_t b[4];
    std::memcpy(b, &ip, sizeof b); // network order: the first byte is the first number
    char connect[40];
    FormatText(connect, sizeof connect, " +connect %u.%u.%u.%u:%u", unsigned{b[0]}, unsigned{b[1]},
               unsigned{b[2]}, unsigned{b[3]}, unsigned{address.port});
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
