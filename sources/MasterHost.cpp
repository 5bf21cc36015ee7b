/*
 * Finds the host and port inside a master's text. FindMasterHost does the parsing and gives a
 * pointer and length into the caller's own text, so it copies nothing and sets no bound on the
 * host. The two SplitMasterHost forms add that bound and the copy, and MasterPortValid runs the
 * same parse for its verdict alone. Results go to locals first, so a refused text leaves the
 * caller's variables as they were.
 */
#include "sources/MasterHost.h"

#include "servers/ServerAddress.h"

#include <cstring>

namespace {
bool HoldsBlank(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] == ' ' || text[i] == '\t')
            return true;
    return false;
}

// Where the host lies in pszText and its port, without a bound on its length.
bool FindMasterHost(const char* pszText, const char*& hostBegin, std::size_t& hostLength,
                    std::uint16_t& port, std::uint16_t defaultPort) {
    if (!pszText)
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
        const auto inside = static_cast<std::size_t>(close - pszText - 1);
        // For "[::1]:27950" inside is 3 and rest is 6, the colon and five digits. The test below
        // reads close[1] only when rest is above 0.
        const auto rest = static_cast<std::size_t>(pszText + length - close - 1);
        std::uint16_t parsed = kDefaultMasterPort;
        if (inside == 0 ||
            (rest > 0 && (close[1] != ':' || !ParsePort(close + 2, rest - 1, parsed))) ||
            HoldsBlank(pszText + 1, inside))
            return false;
        hostBegin = pszText + 1;
        hostLength = inside;
        port = parsed;
        return true;
    }
    // The last colon marks the port: "a:b:80" gives the host "a:b" and hands "80" to ParsePort.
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
    // ":80" arrives here with length 0, its port already cut off, and is refused.
    if (length == 0 || HoldsBlank(pszText, length))
        return false;
    hostBegin = pszText;
    hostLength = length;
    port = parsed;
    return true;
}
} // namespace

bool SplitMasterHost(const char* pszText, std::string& host, std::uint16_t& port,
                     std::uint16_t defaultPort) {
    const char* begin = nullptr;
    std::size_t length = 0;
    std::uint16_t parsed = 0;
    if (!FindMasterHost(pszText, begin, length, parsed, defaultPort) || length > kMaxMasterHost)
        return false;
    host.assign(begin, length);
    port = parsed;
    return true;
}

bool SplitMasterHost(const char* pszText, char* pszHost, std::size_t size, std::uint16_t& port,
                     std::uint16_t defaultPort) {
    const char* begin = nullptr;
    std::size_t length = 0;
    std::uint16_t parsed = 0;
    // The length must stay below size to leave a byte for the NUL: a buffer of 16 takes a host of
    // up to 15 bytes.
    if (!pszHost || size == 0 || !FindMasterHost(pszText, begin, length, parsed, defaultPort) ||
        length >= size)
        return false;
    std::memcpy(pszHost, begin, length);
    pszHost[length] = '\0';
    port = parsed;
    return true;
}

bool MasterPortValid(const char* pszText) {
    std::string host;
    std::uint16_t port = 0;
    // A bracketed IPv6 address has colons of its own, so even "[::1]" without a port goes through
    // the full parse.
    return !pszText || !std::strchr(pszText, ':') || SplitMasterHost(pszText, host, port);
}
