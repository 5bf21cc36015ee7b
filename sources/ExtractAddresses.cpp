#include "sources/ExtractAddresses.h"

#include "servers/ServerAddress.h"
#include "servers/ServerList.h"
#include "sources/ExtractIpv6.h"
#include "sources/LineReader.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kLineSize = 1024;
constexpr int kCandidateSize = 16;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The platform's conversion stops at a blank and accepts what came before, so
// "1 ;quit;.2.3.4" would pass and later reach Quake's console as a command.
// Only a text of digits and dots can be an address here.
bool DigitsAndDots(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (!IsDigit(text[i]) && text[i] != '.')
            return false;
    return true;
}

// The port of "a.b.c.d:port": a colon right after the address and 1 to 5
// digits of 1 to 65535, ending there. Anything else leaves the game's port.
std::uint16_t PortAfter(const char* text) {
    if (*text != ':')
        return kDefaultQuakePort;
    unsigned port = 0;
    std::size_t digits = 0;
    for (const char* p = text + 1; IsDigit(*p); ++p) {
        if (++digits > 5)
            return kDefaultQuakePort;
        port = port * 10 + static_cast<unsigned>(*p - '0');
    }
    return digits > 0 && port >= 1 && port <= 65535 ? static_cast<std::uint16_t>(port)
                                                    : kDefaultQuakePort;
}

// A character that an address with its port may hold.
bool InAddress(char c) {
    return IsDigit(c) || c == '.' || c == ':';
}

// The same for an IPv6 address, bare or with its port after the bracket.
bool InIpv6Address(char c) {
    return InAddress(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Takes at most one address from the line. bCutInAddress: the line was cut
// where address characters go on in the next line, so a candidate that runs
// to its end is not seen whole. bGoesOn: the line goes on from such a cut,
// so its leading address characters are the tail of one. True when one was
// taken.
bool ScanLine(CServerList& list, const char* line, bool bCutInAddress, bool bGoesOn) {
    const std::size_t length = std::strlen(line);
    std::size_t start = 0;
    while (bGoesOn && start < length && InAddress(line[start]))
        ++start;
    while (start < length) {
        while (start < length && !IsDigit(line[start]))
            ++start;
        if (start >= length)
            return false;
        const char* dot1 = std::strchr(line + start, '.');
        const char* dot2 = dot1 ? std::strchr(dot1 + 1, '.') : nullptr;
        const char* dot3 = dot2 ? std::strchr(dot2 + 1, '.') : nullptr;
        // Starting further on cannot bring more dots to light.
        if (!dot3)
            return false;
        const char* end = dot3 + 1;
        for (int taken = 0; taken < 3 && IsDigit(*end); ++taken)
            ++end;
        const std::size_t candidateLength = static_cast<std::size_t>(end - (line + start));
        const bool bPlain = DigitsAndDots(line + start, candidateLength);
        // A rejected run of digits and dots is skipped whole: its tails (27.0.0.1
        // of 127.0.0.1) are no addresses of the text. A candidate that spans
        // other text may still hold an address further on.
        const std::size_t next = bPlain ? start + candidateLength : start + 1;
        // Where the address and the port behind it end.
        const char* tail = end;
        if (*tail == ':') {
            ++tail;
            while (IsDigit(*tail))
                ++tail;
        }
        const bool bAtCut = bCutInAddress && tail == line + length;
        if (candidateLength >= kCandidateSize || !bPlain || bAtCut) {
            start = next;
            continue;
        }
        char szCandidate[kCandidateSize];
        std::memcpy(szCandidate, line + start, candidateLength);
        szCandidate[candidateLength] = '\0';
        // One strict reading: a part with a leading zero would be shown as
        // typed but probed as another address, so it is no address here.
        std::uint32_t ip = 0;
        if (!ParseDottedQuad(szCandidate, candidateLength, ip) ||
            std::strncmp(szCandidate, "127.0.0", 7) == 0 ||
            !ServerAddressPossible(ServerAddress::FromIpv4(ip, kDefaultQuakePort))) {
            start = next;
            continue;
        }
        const ServerAddress address = ServerAddress::FromIpv4(ip, PortAfter(end));
        list.AddServer(address);
        return true;
    }
    return false;
}

} // namespace

void ExtractAddresses(CServerList& list, const char* text) {
    // 64 KB is too much for one stack frame; the scan never pumps messages,
    // so it cannot be re-entered and one reader serves every call.
    static CLineReader reader;
    char szLine[kLineSize];
    reader.SetText(text);
    bool bGoesOn = false;
    bool bGoesCutV6 = false;
    while (!reader.AtEnd()) {
        reader.ReadLine(szLine, kLineSize - 1);
        const std::size_t length = std::strlen(szLine);
        // The character the next line starts with; carriage returns vanish.
        int nNext = reader.m_nPos;
        while (nNext < reader.m_nLength && reader.m_szText[nNext] == '\r')
            ++nNext;
        const bool bCutInAddress = length == kLineSize - 1 && nNext < reader.m_nLength &&
                                   InAddress(szLine[length - 1]) &&
                                   InAddress(reader.m_szText[nNext]);
        // An IPv4 address first, as the line was always read; an IPv6 one
        // only in a line without one.
        // An IPv6 address that ends right at the cut is whole unless its
        // text goes on in the next line.
        const bool bCut = length == kLineSize - 1 && nNext < reader.m_nLength &&
                          InIpv6Address(reader.m_szText[nNext]);
        ServerAddress address;
        if (!ScanLine(list, szLine, bCutInAddress, bGoesOn) &&
            FindIpv6InLine(szLine, bCut, bGoesCutV6, address))
            list.AddServer(address);
        bGoesOn = bCutInAddress;
        bGoesCutV6 = bCut;
    }
}
