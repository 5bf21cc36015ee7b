/*
 * Converts server addresses between text, bytes and hash values. ParseServerText separates host
 * from port and gives the host to the quad or the IPv6 reader; the parsers fill locals first, so a
 * refused text leaves the caller's value as it was. IPv4 bytes stand in network order in the first
 * four places and are copied by memcpy, never swapped. An IPv4 address written in IPv6's mapped
 * form becomes plain IPv4, so both spellings give one address. The text functions all build on
 * HostText.
 */
#include "servers/ServerAddress.h"

#include "platform/os/BoundedText.h"
#include "servers/NumberReader.h"

#include <cstring>

namespace {
bool ParseQuad(const char* text, std::size_t length, bool bLeadingZeros, std::uint8_t (&bytes)[4]) {
    if (!text)
        return false;
    std::uint8_t parsed[4] = {};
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
        // Up to three zeros are skipped and three digits read, so "000001" is 1, while a seventh
        // digit refuses the text.
        const std::size_t digitsBegin = i;
        unsigned value = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9' && i - digitsBegin < 3) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++i;
        }
        const std::size_t digits = i - digitsBegin;
        // A digit still waiting means that the part was longer than the loop reads; "1234" must
        // not pass as 123 with a rest.
        if (digits == 0 || value > 255 || (i < length && text[i] >= '0' && text[i] <= '9'))
            return false;
        // A lone "0" is fine, but "010" is refused: inet_aton, for one, would read it as octal 8.
        if (!bLeadingZeros && digits > 1 && text[begin] == '0')
            return false;
        parsed[part] = static_cast<std::uint8_t>(value);
    }
    if (i != length)
        return false;
    std::memcpy(bytes, parsed, sizeof bytes);
    return true;
}

// The text between the brackets: eight groups of 1 to 4 hex digits, or
// fewer with one "::" standing for at least one zero group; the last two
// groups may be written as a strict dotted quad.
bool ParseIpv6(const char* text, std::size_t length, ServerAddress::Bytes& bytes) {
    // Groups before the "::" go to head and those after it to tail, because the length of the gap
    // is known only at the end.
    std::uint16_t head[8] = {};
    std::uint16_t tail[8] = {};
    int nHead = 0;
    int nTail = 0;
    bool bGap = false;
    std::size_t i = 0;
    const auto add = [&](std::uint16_t group) {
        // The shared limit of eight also keeps both arrays from being written past their end.
        if (nHead + nTail >= 8)
            return false;
        (bGap ? tail[nTail++] : head[nHead++]) = group;
        return true;
    };
    // A gap at the very front is taken here, since the loop expects a group first. A single colon
    // there is refused.
    if (length >= 2 && text[0] == ':' && text[1] == ':') {
        bGap = true;
        i = 2;
    } else if (length == 0 || text[0] == ':') {
        return false;
    }
    while (i < length) {
        std::size_t end = i;
        bool bDotted = false;
        while (end < length && text[end] != ':') {
            bDotted = bDotted || text[end] == '.';
            ++end;
        }
        if (bDotted) {
            std::uint8_t quad[4];
            if (end != length || !ParseQuad(text + i, end - i, false, quad) ||
                !add(static_cast<std::uint16_t>(quad[0] << 8 | quad[1])) ||
                !add(static_cast<std::uint16_t>(quad[2] << 8 | quad[3])))
                return false;
            break;
        }
        // An empty group means a stray colon, as in "1:::2", where the third colon stands in place
        // of a group.
        if (end == i || end - i > 4)
            return false;
        unsigned group = 0;
        for (std::size_t k = i; k < end; ++k) {
            const int digit = HexDigit(text[k]);
            if (digit < 0)
                return false;
            group = group << 4 | static_cast<unsigned>(digit);
        }
        if (!add(static_cast<std::uint16_t>(group)))
            return false;
        if (end == length)
            break;
        if (end + 1 < length && text[end + 1] == ':') {
            // With two gaps nobody could tell how many zero groups each stands for.
            if (bGap)
                return false;
            bGap = true;
            // This may reach the end, as in "fe80::"; the loop then stops with an empty tail.
            i = end + 2;
        } else {
            i = end + 1;
            if (i == length)
                return false; // a lone colon at the end
        }
    }
    // A gap must stand for one group or more, so at most seven may be written beside it; without a
    // gap all eight are needed.
    if (bGap ? nHead + nTail > 7 : nHead != 8)
        return false;
    std::uint16_t groups[8] = {};
    for (int k = 0; k < nHead; ++k)
        groups[k] = head[k];
    // The tail is set against the right end: in "1::2:3" the 2 and 3 land in groups 6 and 7, and
    // the zeros between are the gap.
    for (int k = 0; k < nTail; ++k)
        groups[8 - nTail + k] = tail[k];
    for (int k = 0; k < 8; ++k) {
        // High byte first, the network order that FormatIpv6 reads back.
        bytes[static_cast<std::size_t>(2 * k)] = static_cast<std::uint8_t>(groups[k] >> 8);
        bytes[static_cast<std::size_t>(2 * k + 1)] = static_cast<std::uint8_t>(groups[k]);
    }
    return true;
}

bool IsIpv4Mapped(const ServerAddress::Bytes& b) {
    for (std::size_t k = 0; k < 10; ++k)
        if (b[k] != 0)
            return false;
    return b[10] == 0xff && b[11] == 0xff;
}

// RFC 5952: lower case, no leading zeros, the longest run of two or more
// zero groups (the first of equal ones) as "::".
std::string FormatIpv6(const ServerAddress::Bytes& b) {
    unsigned groups[8];
    for (int k = 0; k < 8; ++k)
        groups[k] = static_cast<unsigned>(b[static_cast<std::size_t>(2 * k)]) << 8 |
                    b[static_cast<std::size_t>(2 * k + 1)];
    int bestStart = -1;
    // Starting at 1 keeps a single zero group written as "0", and the strict comparison below lets
    // the first of equal runs win.
    int bestLength = 1;
    for (int k = 0; k < 8;) {
        if (groups[k] != 0) {
            ++k;
            continue;
        }
        int end = k;
        while (end < 8 && groups[end] == 0)
            ++end;
        if (end - k > bestLength) {
            bestStart = k;
            bestLength = end - k;
        }
        k = end;
    }
    std::string out;
    for (int k = 0; k < 8; ++k) {
        if (k == bestStart) {
            out += "::";
            // The loop's own step adds the last one, so the next group is the first after the run.
            k += bestLength - 1;
            continue;
        }
        // No colon is added after "::", which already ends in one. Thus 2001:db8:0:0:1:0:0:1
        // becomes "2001:db8::1:0:0:1".
        if (!out.empty() && out.back() != ':')
            out += ':';
        char group[8];
        FormatText(group, sizeof group, "%x", groups[k]);
        out += group;
    }
    return out;
}

// Each step can be undone, so different inputs never give the same output, while the shifts carry
// high bits down to the low ones that hash tables use.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}
} // namespace

// The value is copied as it lies in memory, so ip must already be in network order. The family is
// not set here: it relies on what a new ServerAddress starts with.
ServerAddress ServerAddress::FromIpv4(std::uint32_t ip, std::uint16_t port) {
    ServerAddress address;
    std::memcpy(address.m_bytes.data(), &ip, sizeof ip);
    address.port = port;
    return address;
}

ServerAddress ServerAddress::FromIpv6(const Bytes& bytes, std::uint16_t port) {
    ServerAddress address;
    address.m_family = AddressFamily::IPv6;
    address.m_bytes = bytes;
    address.port = port;
    return address;
}

// For an IPv6 address ip stays untouched, so the result must be checked before it is used.
bool ServerAddress::Ipv4(std::uint32_t& ip) const {
    if (m_family != AddressFamily::IPv4)
        return false;
    std::memcpy(&ip, m_bytes.data(), sizeof ip);
    return true;
}

std::size_t std::hash<ServerAddress>::operator()(const ServerAddress& address) const noexcept {
    const ServerAddress::Bytes& b = address.AddressBytes();
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::memcpy(&high, b.data(), sizeof high);
    std::memcpy(&low, b.data() + sizeof high, sizeof low);
    // The port fills the low 16 bits and the family stands above them, so neither can disturb the
    // other. All 16 address bytes are hashed, for IPv4 too, so its unused bytes must be the same
    // in equal addresses.
    const std::uint64_t tag = static_cast<std::uint64_t>(address.Family()) << 16 | address.port;
    return static_cast<std::size_t>(Mix(Mix(Mix(high) ^ low) ^ tag));
}

bool ParseDottedQuad(const char* text, std::size_t length, std::uint32_t& ip) {
    std::uint8_t bytes[4];
    if (!ParseQuad(text, length, false, bytes))
        return false;
    std::memcpy(&ip, bytes, sizeof ip);
    return true;
}

bool ParsePort(const char* text, std::size_t length, std::uint16_t& port) {
    // Five digits at most keep the value below 100000, so the sum cannot overflow. Zeros in front
    // are allowed within that length: "00080" is 80.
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

// Takes a quad or a bracketed IPv6 address, each with or without a port. An IPv6 address without
// brackets is refused, since its first colon would end the host. bLeadingZeros applies only to the
// unbracketed quad.
bool ParseServerText(const char* text, std::size_t length, ServerAddress& address,
                     bool bLeadingZeros) {
    if (!text || length == 0)
        return false;
    ServerAddress parsed;
    std::size_t hostEnd = 0;
    std::size_t portStart = 0;
    if (text[0] == '[') {
        const void* close = std::memchr(text, ']', length);
        if (!close)
            return false;
        // At least 1, as text[0] is the opening bracket, so the length passed below cannot wrap
        // around.
        hostEnd = static_cast<std::size_t>(static_cast<const char*>(close) - text);
        ServerAddress::Bytes bytes{};
        if (!ParseIpv6(text + 1, hostEnd - 1, bytes))
            return false;
        portStart = hostEnd + 1;
        if (IsIpv4Mapped(bytes)) {
            std::uint32_t ip = 0;
            // The IPv4 address is the last four of the sixteen bytes.
            std::memcpy(&ip, bytes.data() + 12, sizeof ip);
            parsed = ServerAddress::FromIpv4(ip);
        } else {
            parsed = ServerAddress::FromIpv6(bytes);
        }
    } else {
        while (hostEnd < length && text[hostEnd] != ':')
            ++hostEnd;
        std::uint8_t quad[4];
        if (!ParseQuad(text, hostEnd, bLeadingZeros, quad))
            return false;
        std::uint32_t ip = 0;
        std::memcpy(&ip, quad, sizeof ip);
        parsed = ServerAddress::FromIpv4(ip);
        portStart = hostEnd;
    }
    // Without more text the port stays as the factory set it. A colon with nothing after it is
    // refused by ParsePort, and anything but a colon after the host is refused here.
    if (portStart < length) {
        if (text[portStart] != ':' ||
            !ParsePort(text + portStart + 1, length - portStart - 1, parsed.port))
            return false;
    }
    address = parsed;
    return true;
}

std::string HostText(const ServerAddress& address) {
    const ServerAddress::Bytes& b = address.AddressBytes();
    if (!address.IsIpv4())
        return FormatIpv6(b);
    char dotted[16];
    FormatText(dotted, sizeof dotted, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return dotted;
}

namespace {
std::string AddressText(const ServerAddress& address, bool bPortAlways) {
    // Formatted whole: GCC 12 warns falsely (-Wrestrict) about the string
    // concatenations this once was, in an optimised build.
    const std::string host = HostText(address);
    // Brackets keep the colon before the port apart from those inside an IPv6 address.
    const char* open = address.IsIpv4() ? "" : "[";
    const char* close = address.IsIpv4() ? "" : "]";
    char text[64]; // the longest, "[" + 39 + "]:65535", is 47
    if (bPortAlways || address.port != kDefaultQuakePort)
        FormatText(text, sizeof text, "%s%s%s:%u", open, host.c_str(), close,
                   static_cast<unsigned>(address.port));
    else
        FormatText(text, sizeof text, "%s%s%s", open, host.c_str(), close);
    return text;
}

} // namespace

std::string ServerText(const ServerAddress& address) {
    return AddressText(address, false);
}

std::string EndpointText(const ServerAddress& address) {
    return AddressText(address, true);
}

void FormatServerText(const ServerAddress& address, char* buffer, std::size_t size) {
    CopyText(buffer, size, ServerText(address).c_str());
}

// Sorts out addresses that no single server can have; it does not ask whether one answers.
bool ServerAddressPossible(const ServerAddress& address) {
    if (address.port == 0)
        return false;
    const ServerAddress::Bytes& bytes = address.AddressBytes();
    // This leaves out 0.x.x.x and everything from 224 up, which is multicast, reserved or
    // broadcast.
    if (address.IsIpv4())
        return bytes[0] != 0 && bytes[0] < 224; // network order: the first byte is the top
    // IPv6 multicast addresses begin with 0xFF.
    if (bytes[0] == 0xFF)
        return false;
    // One byte other than zero is enough; all zeros is the unspecified address "::".
    for (const std::uint8_t b : bytes)
        if (b != 0)
            return true;
    return false;
}
