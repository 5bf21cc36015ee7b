/*
 * Splits a master's text into host and port and checks it on the way. SplitMasterHost trims the
 * blanks, takes the bracketed or the plain form, and writes its results after the last check.
 * MasterPortValid runs the same split into a buffer of its own and keeps just the verdict.
 */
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
    // "[v6]" or "[v6]:port": the brackets keep the address's colons from
    // the port's.
    if (length > 0 && pszText[0] == '[') {
        const char* close = static_cast<const char*>(std::memchr(pszText, ']', length));
        if (!close)
            return false;
        const auto hostLength = static_cast<std::size_t>(close - pszText - 1);
        // For "[::1]:80" the host length is 3 and the rest is 3, the colon and the two digits that
        // ParsePort gets.
        const auto rest = static_cast<std::size_t>(pszText + length - close - 1);
        std::uint16_t parsed = kDefaultMasterPort;
        if (hostLength == 0 || hostLength >= size ||
            (rest > 0 && (close[1] != ':' || !ParsePort(close + 2, rest - 1, parsed))))
            return false;
        for (std::size_t i = 1; i <= hostLength; ++i)
            if (pszText[i] == ' ' || pszText[i] == '\t')
                return false;
        std::memcpy(pszHost, pszText + 1, hostLength);
        pszHost[hostLength] = '\0';
        port = parsed;
        return true;
    }
    const char* colon = nullptr;
    for (std::size_t i = 0; i < length; ++i)
        if (pszText[i] == ':')
            colon = pszText + i;
    std::uint16_t parsed = defaultPort;
    if (colon) {
        // For "dm6.uk:27950" the colon is at 6, which leaves 5 digits and then a host length of 6.
        const auto nDigits = static_cast<std::size_t>(pszText + length - colon - 1);
        if (!ParsePort(colon + 1, nDigits, parsed))
            return false;
        length = static_cast<std::size_t>(colon - pszText);
    }
    // A host of exactly size characters is refused, as its zero byte would not fit.
    if (length == 0 || length >= size)
        return false;
    // This runs after the port is cut off, so "host :80" is refused as well.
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
