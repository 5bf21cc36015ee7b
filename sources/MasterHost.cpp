#include "sources/MasterHost.h"

#include <cstring>

namespace {
// The port after the last colon, when there is a colon at all.
bool ParsePort(const char* pszDigits, std::uint16_t& port) {
    if (!*pszDigits || std::strlen(pszDigits) > 5)
        return false;
    unsigned long value = 0;
    for (const char* p = pszDigits; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(*p - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}
} // namespace

bool SplitMasterHost(const char* pszText, char* pszHost, std::size_t size, std::uint16_t& port) {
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
    std::uint16_t parsed = kDefaultMasterPort;
    if (colon) {
        char digits[8] = {};
        const auto nDigits = static_cast<std::size_t>(pszText + length - colon - 1);
        if (nDigits >= sizeof digits)
            return false;
        std::memcpy(digits, colon + 1, nDigits);
        if (!ParsePort(digits, parsed))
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
