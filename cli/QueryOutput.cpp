#include "cli/QueryOutput.h"

#include "servers/ServerInfo.h"
#include "servers/ServerLine.h"

#include <cstdio>
#include <cstring>

// Server texts are raw bytes: shown as the window shows them (Quake's
// coloured characters as their 7-bit counterparts, control bytes as
// blanks), so the output is plain ASCII and valid JSON.
std::string PlainText(const char* text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < limit && text[i]; ++i) {
        char c = static_cast<char>(static_cast<unsigned char>(text[i]) & 0x7f);
        out += c < 32 || c == 127 ? ' ' : c;
    }
    return out;
}

std::string JsonString(const char* text, std::size_t limit) {
    std::string out = "\"";
    for (const char c : PlainText(text, limit)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

namespace {
std::string JsonField(const std::string& text) {
    return JsonString(text.c_str(), text.size());
}
} // namespace

std::string QueryTextLine(const CServerInfo& info) {
    char line[256];
    FormatServerLine(&info, line, sizeof line);
    return line;
}

std::string QueryJsonLine(const CServerInfo& info, const char* pszSource) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers,
                  ",\"port\":%u,\"ping\":%d,\"timeouts\":%d,\"noResponse\":%s,", info.m_addr.port,
                  info.m_nPing, info.m_nTimeouts, info.m_bNoResponse ? "true" : "false");
    char counts[96];
    std::snprintf(counts, sizeof counts, ",\"players\":%d,\"maxPlayers\":%d,\"protocol\":%d",
                  info.m_nPlayers, info.m_nMaxPlayers, info.m_nProtocol);
    // Only a server that answered tells which queries it speaks.
    const char* family = info.m_family == ProtocolFamily::NetQuake         ? "netquake"
                         : info.m_family == ProtocolFamily::DarkPlacesText ? "darkplaces"
                         : info.m_family == ProtocolFamily::QuakeWorld     ? "quakeworld"
                                                                           : nullptr;
    // Only a server that told its game directory has one.
    const std::string mod =
        !info.m_strModName.empty() ? ",\"mod\":" + JsonField(info.m_strModName) : std::string();
    return "{\"address\":" + JsonField(HostText(info.m_addr)) + numbers +
           "\"hostName\":" + JsonField(info.m_strHostName) +
           ",\"map\":" + JsonField(info.m_strMapName) + mod + counts +
           (family ? std::string(",\"family\":\"") + family + "\"" : std::string()) +
           (pszSource ? ",\"source\":" + JsonString(pszSource, 512) : std::string()) + "}";
}
