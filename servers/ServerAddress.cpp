#include "servers/ServerAddress.h"

bool ParseDottedQuad(const char* text, std::size_t length, std::uint32_t& ip) {
    if (!text)
        return false;
    std::uint32_t parts[4] = {};
    std::size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= length || text[i] != '.')
                return false;
            ++i;
        }
        const std::size_t begin = i;
        std::uint32_t value = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9' && i - begin < 3) {
            value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
            ++i;
        }
        const std::size_t digits = i - begin;
        if (digits == 0 || value > 255 || (digits > 1 && text[begin] == '0'))
            return false;
        parts[part] = value;
    }
    if (i != length)
        return false;
    // Network byte order: the first part is the first byte in memory.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(parts[0]), static_cast<unsigned char>(parts[1]),
        static_cast<unsigned char>(parts[2]), static_cast<unsigned char>(parts[3])};
    std::uint32_t result = 0;
    for (int b = 3; b >= 0; --b)
        result = result << 8 | bytes[b];
    ip = result;
    return true;
}
