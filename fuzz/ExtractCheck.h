// What address extraction must hold for any text: every record it makes is a
// plain dotted quad taken from the text, with the port that followed it there
// when that is not the game's own, never a loopback 127.0.0 address nor one
// no server can have, at most one per line, and a second scan of the same text adds nothing.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "platform/os/Net.h"
#include "servers/ServerAddress.h"
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"

#include <cstring>
#include <string>

namespace fuzzcheck {

// True when the text holds the dotted quad followed by ':' and 1 to 5 digits
// that read as the port (leading zeros and all, as the extraction reads them).
inline bool HoldsAddressWithPort(const std::string& text, const std::string& quad,
                                 std::uint16_t port) {
    const std::string head = quad + ':';
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        unsigned value = 0;
        std::size_t digits = 0;
        for (std::size_t i = at + head.size(); i < text.size() && IsDigit(text[i]); ++i) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            if (++digits > 5)
                break;
        }
        if (digits >= 1 && digits <= 5 && value == port)
            return true;
    }
    return false;
}

// An IPv6 server taken from the text: in its one written form, of hex
// digits, colons and its brackets only, no loopback, and listed in the text
// in brackets (with its port when it is not the game's) or as a bare word.
inline std::string CheckIpv6Taken(const std::string& seen, const ServerAddress& taken) {
    const std::string a = ServerText(taken);
    for (char c : a)
        if (!IsDigit(c) && !(c >= 'a' && c <= 'f') && c != ':' && c != '[' && c != ']')
            return "IPv6 address with a character other than hex digits, colons and brackets";
    ServerAddress again;
    if (!ParseServerText(a.c_str(), a.size(), again) || !(again == taken))
        return "IPv6 address the strict reading refuses";
    if (HostText(taken) == "::1")
        return "loopback address taken";
    auto same = [&](const std::string& text) {
        ServerAddress parsed;
        return ParseServerText(text.c_str(), text.size(), parsed) && !parsed.IsIpv4() &&
               parsed.AddressBytes() == taken.AddressBytes() &&
               (parsed.port == taken.port || text.back() == ']');
    };
    for (std::size_t open = seen.find('['); open != std::string::npos;
         open = seen.find('[', open + 1)) {
        const std::size_t close = seen.find(']', open);
        if (close == std::string::npos)
            break;
        std::size_t end = close + 1;
        if (end < seen.size() && seen[end] == ':')
            for (++end; end < seen.size() && IsDigit(seen[end]); ++end) {
            }
        // With the port behind it, or bare when the port is the game's.
        if (same(seen.substr(open, end - open)) ||
            (taken.port == kDefaultQuakePort && same(seen.substr(open, close + 1 - open))))
            return {};
    }
    if (taken.port != kDefaultQuakePort)
        return "port not behind its address in the text";
    auto bare = [](char c) {
        return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
               c == '.';
    };
    for (std::size_t i = 0; i < seen.size();) {
        if (!bare(seen[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < seen.size() && bare(seen[j]))
            ++j;
        if (same("[" + seen.substr(i, j - i) + "]"))
            return {};
        i = j;
    }
    return "IPv6 address not in the text";
}

inline std::string CheckExtractAddresses(const std::uint8_t* data, std::size_t size) {
    // A list of its own for each input, gone with it.
    CServerList store;
    // The text ends at its first zero byte, as a fetched text does.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ExtractAddresses(store, text.c_str());

    // The reader drops carriage returns wherever they stand.
    std::string seen;
    int nLines = 0;
    int nLineLength = 0;
    for (std::size_t i = 0; i < text.size() && i < 65535 && text[i] != '\0'; ++i) {
        if (text[i] == '\r')
            continue;
        seen += text[i];
        if (nLineLength == 0)
            ++nLines;
        nLineLength = (text[i] == '\n' || nLineLength + 1 == 1023) ? 0 : nLineLength + 1;
    }
    if (store.GetCount() > nLines)
        return "more records than lines";
    for (CServerList::POSITION pos = store.GetHeadPosition(); pos;) {
        const CServerInfo* info = store.GetNext(pos);
        const std::string a = ServerText(info->m_addr);
        if (!info->m_addr.IsIpv4()) {
            const std::string why = CheckIpv6Taken(seen, info->m_addr);
            if (!why.empty())
                return why + ": " + a;
            continue;
        }
        // Only digits, dots and one colon can reach the connection script.
        for (char c : a)
            if (!IsDigit(c) && c != '.' && c != ':')
                return "address with a character other than digits, dots and a colon: " + a;
        ServerAddress address;
        if (!ParseServerText(a.c_str(), a.size(), address))
            return "address the strict reading refuses: " + a;
        std::uint32_t ip = 0;
        if (!address.Ipv4(ip) || ip == VARN_INADDR_NONE)
            return "broadcast or other-family address taken: " + a;
        if (!ServerAddressPossible(address))
            return "address no server can have taken: " + a;
        char canonical[kServerTextSize];
        FormatServerText(address, canonical, sizeof canonical);
        if (a != canonical)
            return "address not in its one written form: " + a + " (" + canonical + ")";
        const std::string quad = a.substr(0, a.find(':'));
        if (quad.size() < 7 || quad.size() > 15)
            return "dotted quad of " + std::to_string(quad.size()) + " characters: " + a;
        if (quad.compare(0, 7, "127.0.0") == 0)
            return "loopback address taken: " + a;
        if (seen.find(quad) == std::string::npos)
            return "address not in the text: " + a;
        if (address.port != kDefaultQuakePort && !HoldsAddressWithPort(seen, quad, address.port))
            return "port not behind its address in the text: " + a;
    }
    const int nFirst = store.GetCount();
    ExtractAddresses(store, text.c_str());
    if (store.GetCount() != nFirst)
        return "a second scan of the same text added records";
    return {};
}

} // namespace fuzzcheck
