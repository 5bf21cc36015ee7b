#include "sources/ExtractIpv6.h"

#include <cstring>
#include <string>

namespace {
// The longest text inside the brackets: eight groups of four and seven
// colons, or six groups with a dotted quad.
constexpr std::size_t kMaxInside = 45;

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool InBare(char c) {
    return IsHex(c) || c == ':' || c == '.';
}

// What may stand around a bare address: blanks and the marks that set a
// word apart in text and markup.
bool Delimits(char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == ',' || c == ';' || c == '(' || c == ')' ||
           c == '<' || c == '>' || c == '"' || c == '\'' || c == '|';
}

// Addresses that a list of public servers cannot mean.
bool Usable(const ServerAddress& address) {
    static constexpr ServerAddress::Bytes kLoopback = {0, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 0, 0, 0, 0, 0, 1};
    // A mapped address is read as the IPv4 server it names, where its dotted
    // quad stands; in hex it would be an address the text does not show.
    return !address.IsIpv4() && ServerAddressPossible(address) &&
           address.AddressBytes() != kLoopback;
}

bool Bracketed(const char* line, std::size_t length, bool bCut, ServerAddress& out) {
    for (const char* open = std::strchr(line, '['); open; open = std::strchr(open + 1, '[')) {
        const char* close = std::strchr(open + 1, ']');
        if (!close)
            return false;
        const auto inside = static_cast<std::size_t>(close - open - 1);
        if (inside == 0 || inside > kMaxInside)
            continue;
        const char* end = close + 1;
        if (*end == ':') {
            const char* p = end + 1;
            while (IsDigit(*p) && p - end <= 6)
                ++p;
            if (p > end + 1 && !IsDigit(*p))
                end = p;
        }
        // Cut at the line's end: the port may go on in the next line.
        if (bCut && end == line + length)
            return false;
        ServerAddress address;
        if (ParseServerText(open, static_cast<std::size_t>(end - open), address) &&
            Usable(address)) {
            out = address;
            return true;
        }
    }
    return false;
}

bool Bare(const char* line, std::size_t length, bool bCut, bool bGoesOn, ServerAddress& out) {
    std::size_t start = 0;
    if (bGoesOn)
        while (start < length && !Delimits(line[start]))
            ++start;
    while (start < length) {
        while (start < length && !InBare(line[start]))
            ++start;
        std::size_t end = start;
        while (end < length && InBare(line[end]))
            ++end;
        const bool bWord = (start == 0 || Delimits(line[start - 1])) && Delimits(line[end]);
        const bool bAtCut = bCut && end == length;
        if (bWord && !bAtCut && end - start <= kMaxInside) {
            const std::string word(line + start, end - start);
            std::size_t colons = 0;
            for (const char c : word)
                colons += c == ':';
            // Two colons alone are a time of day; "::" or eight groups are not.
            if (word.find("::") != std::string::npos || colons == 7) {
                const std::string text = "[" + word + "]";
                ServerAddress address;
                if (ParseServerText(text.c_str(), text.size(), address) && !address.IsIpv4() &&
                    Usable(address)) {
                    out = address;
                    return true;
                }
            }
        }
        start = end > start ? end : start + 1;
    }
    return false;
}
} // namespace

bool FindIpv6InLine(const char* line, bool bCut, bool bGoesOn, ServerAddress& out) {
    const std::size_t length = std::strlen(line);
    return Bracketed(line, length, bCut, out) || Bare(line, length, bCut, bGoesOn, out);
}
