#include "servers/ServerAddress.h"

#include "platform/os/BoundedText.h"

#include <cstring>

namespace {
bool Parse(const char* text, std::size_t length, bool bLeadingZeros, std::uint32_t& ip) {
    if (!text)
        return false;
    unsigned char bytes[4] = {};
    std::size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= length || text[i] != '.')
                return false;
            ++i;
        }
        const std::size_t begin = i;
        // Zeros in front carry no value; they are counted apart so that a
        // long run of them cannot pass for a small number.
        if (bLeadingZeros)
            while (i + 1 < length && text[i] == '0' && text[i + 1] >= '0' && text[i + 1] <= '9' &&
                   i - begin < 3)
                ++i;
        const std::size_t digitsBegin = i;
        unsigned value = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9' && i - digitsBegin < 3) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++i;
        }
        const std::size_t digits = i - digitsBegin;
        if (digits == 0 || value > 255 || (i < length && text[i] >= '0' && text[i] <= '9'))
            return false;
        if (!bLeadingZeros && digits > 1 && text[begin] == '0')
            return false;
        bytes[part] = static_cast<unsigned char>(value);
    }
    if (i != length)
        return false;
    // Network byte order: the first part is the first byte in memory.
    std::uint32_t result = 0;
    for (int b = 3; b >= 0; --b)
        result = result << 8 | bytes[b];
    ip = result;
    return true;
}
} // namespace

bool ParseDottedQuad(const char* text, std::size_t length, std::uint32_t& ip) {
    return Parse(text, length, false, ip);
}

bool ParseDottedQuadLeadingZeros(const char* text, std::size_t length, std::uint32_t& ip) {
    return Parse(text, length, true, ip);
}

void FormatDottedQuad(std::uint32_t ip, char* buffer, std::size_t size) {
    const auto* b = reinterpret_cast<const unsigned char*>(&ip);
    FormatText(buffer, size, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

bool ParsePort(const char* text, std::size_t length, std::uint16_t& port) {
    if (!text || length == 0 || length > 5)
        return false;
    unsigned value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

bool ParseServerText(const char* text, std::size_t length, ServerAddress& address,
                     bool bLeadingZeros) {
    if (!text)
        return false;
    std::size_t hostLength = 0;
    while (hostLength < length && text[hostLength] != ':')
        ++hostLength;
    ServerAddress parsed;
    if (!Parse(text, hostLength, bLeadingZeros, parsed.ip))
        return false;
    if (hostLength < length &&
        !ParsePort(text + hostLength + 1, length - hostLength - 1, parsed.port))
        return false;
    address = parsed;
    return true;
}

void FormatServerText(const ServerAddress& address, char* buffer, std::size_t size) {
    char dotted[16];
    FormatDottedQuad(address.ip, dotted, sizeof dotted);
    if (address.port == kDefaultQuakePort)
        CopyText(buffer, size, dotted);
    else
        FormatText(buffer, size, "%s:%u", dotted, static_cast<unsigned>(address.port));
}

bool ServerAddressPossible(const ServerAddress& address) {
    if (address.port == 0)
        return false;
    // The first byte of the address as it is kept, network order.
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address.ip, sizeof bytes);
    return bytes[0] != 0 && bytes[0] < 224;
}
