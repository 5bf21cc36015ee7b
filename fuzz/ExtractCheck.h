// What address extraction must hold for any text: every record it makes is a
// plain dotted quad taken from the text, never a loopback 127.0.0 address,
// at most one per line, and a second scan of the same text adds nothing.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "platform/os/Net.h"
#include "servers/ServerAddress.h"
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"

#include <cstring>
#include <string>

namespace fuzzcheck {

inline std::string CheckExtractAddresses(const std::uint8_t* data, std::size_t size) {
    ClearServerList();
    // The text ends at its first zero byte, as a fetched text does.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ExtractAddresses(g_ServerList, text.c_str());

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
    if (g_ServerList.GetCount() > nLines)
        return "more records than lines";
    for (CServerList::POSITION pos = g_ServerList.GetHeadPosition(); pos;) {
        const CServerInfo* info = g_ServerList.GetNext(pos);
        const std::string a = ServerText(info->m_addr);
        if (a.size() < 7 || a.size() > 15)
            return "address of " + std::to_string(a.size()) + " characters: " + a;
        int nDots = 0;
        for (char c : a) {
            if (c == '.')
                ++nDots;
            else if (!IsDigit(c))
                return "address with a character other than digits and dots: " + a;
        }
        if (nDots != 3 || a.front() == '.')
            return "not a dotted quad: " + a;
        std::uint32_t ip = 0;
        if (!ParseDottedQuad(a.c_str(), a.size(), ip) || ip == VARN_INADDR_NONE)
            return "address the strict reading refuses: " + a;
        if (a.compare(0, 7, "127.0.0") == 0)
            return "loopback address taken: " + a;
        if (seen.find(a) == std::string::npos)
            return "address not in the text: " + a;
    }
    const int nFirst = g_ServerList.GetCount();
    ExtractAddresses(g_ServerList, text.c_str());
    if (g_ServerList.GetCount() != nFirst)
        return "a second scan of the same text added records";
    ClearServerList();
    return {};
}

} // namespace fuzzcheck
