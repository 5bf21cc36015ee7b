#include "sources/MasterHost.h"

#include "servers/ServerAddress.h"

#include <cstring>

bool SplitMasterHost(const char* pszText, char* pszHost, std::size_t size, std::uint16_t& port,
                     std::uint16_t defaultPort) {
    if (!pszText || !pszHost || size == 0)
        return false;
    // Blanks around the text are no part of the name.
    while (*pszText == ' ' || *pszText == '\t')
        ++pszText;
    std::size_t length = std::strlen(pszText);
    while (length > 0 && (pszText[length - 1] == ' ' || pszText[length - 1] == '\t'))
        --length;
    const char* colon = nullptr;
    for (std::size_t i = 0; i < length; ++i)
        if (pszText[i] == ':')
            colon = pszText + i;
    std::uint16_t parsed = defaultPort;
    if (colon) {
        const auto nDigits = static_cast<std::size_t>(pszText + length - colon - 1);
        if (!ParsePort(colon + 1, nDigits, parsed))
            return false;
        length = static_cast<std::size_t>(colon - pszText);
    }
    if (length == 0 || length >= size)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (pszText[i] == ' ' || pszText[i] == '\t')
            return false;
    std::memcpy(pszHost, pszText, length);
    pszHost[length] = '\0';
    port = parsed;
    return true;
}

bool MasterPortValid(const char* pszText) {
    char host[256];
    std::uint16_t port = 0;
    return !pszText || !std::strchr(pszText, ':') ||
           SplitMasterHost(pszText, host, sizeof host, port);
}
