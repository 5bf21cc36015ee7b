/*
 * Formats one probed server as varn-query prints it in a list, either as the fixed-column text
 * line or as a JSON object. Both work from the same CServerInfo, leave it unchanged and add the
 * players only when asked. The text line borrows FormatServerLine, so names are cleaned and cut
 * before that call; the JSON line is joined from pieces, some of which are left out when the
 * server told nothing.
 */
#include "cli/QueryOutput.h"

#include "cli/JsonText.h"
#include "cli/WaysInJson.h"

#include "servers/PlayerNames.h"
#include "servers/QuakeName.h"
#include "servers/QuakeText.h"
#include "servers/ServerInfo.h"
#include "servers/ServerLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
std::string JsonField(const std::string& text) {
    return JsonString(text.c_str(), text.size());
}
} // namespace

namespace {
// The line's name column holds 16 bytes: a UTF-8 name is cut before a
// character that would not fit whole.
constexpr std::size_t kNameColumn = 16;
std::string NameForColumn(const std::string& raw) {
    std::string name = PlainName(raw, true);
    if (name.size() <= kNameColumn)
        return name;
    std::size_t end = kNameColumn;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one would split
    // it. With 15 ASCII letters and a two-byte character, byte 16 is a continuation: end steps
    // back to 15 and the whole character goes. A plain ASCII name keeps its full 16 bytes.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}
} // namespace

std::string QueryTextLine(const CServerInfo& info, bool bPlayers) {
    // The line in the window's plain characters, never a control byte.
    CServerInfo shown = info;
    // The cleaned texts go into a copy because FormatServerLine takes a whole record, and info
    // must keep its raw bytes for other uses.
    shown.m_strHostName = NameForColumn(info.m_strHostName);
    shown.m_strMapName = PlainText(info.m_strMapName.c_str(), info.m_strMapName.size());
    char line[256];
    FormatServerLine(&shown, line, sizeof line);
    std::string text = line;
    if (!bPlayers)
        return text;
    // Gives for example " players: Ann 5, Bob -2"; with no players the line ends at the colon.
    text += " players:";
    const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
    for (std::size_t i = 0; i < n; ++i) {
        const ServerPlayer& p = info.m_players[i];
        // A comma inside a name would read as the next player's.
        std::string name = PlainName(std::string_view(p.name).substr(0, kNameBytes));
        std::replace(name.begin(), name.end(), ',', ' ');
        text += (i == 0 ? " " : ", ") + name + " " + std::to_string(p.nFrags);
    }
    return text;
}

namespace {
std::string PlayersJson(const CServerInfo& info) {
    std::string json = ",\"playerList\":[";
    const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
    for (std::size_t i = 0; i < n; ++i) {
        const ServerPlayer& p = info.m_players[i];
        // The closing brace of the player's object is the last character of this format, so a cut
        // text would break the JSON. The longest case, with two 11-character numbers, is 70
        // characters.
        char numbers[128];
        std::snprintf(numbers, sizeof numbers,
                      ",\"frags\":%d,\"ping\":%d,\"bot\":%s,\"spectator\":%s}", p.nFrags, p.nPing,
                      p.bBot ? "true" : "false", p.bSpectator ? "true" : "false");
        json += (i == 0 ? "{" : ",{") + JsonNameFields("name", p.name, kNameBytes, false) + numbers;
    }
    return json + "]";
}
} // namespace

std::string QueryJsonLine(const CServerInfo& info, const char* pszSource, bool bPlayers) {
    char numbers[160];
    // Ends with a comma because JsonNameFields, which follows it, starts with its key and brings
    // none.
    std::snprintf(numbers, sizeof numbers,
                  ",\"port\":%u,\"ping\":%d,\"timeouts\":%d,\"noResponse\":%s,", info.m_addr.port,
                  info.m_nPing, info.m_nTimeouts, info.m_bNoResponse ? "true" : "false");
    char counts[192];
    // Five numbers of up to 11 characters make at most 123 characters, which fits the buffer.
    std::snprintf(counts, sizeof counts,
                  ",\"players\":%d,\"maxPlayers\":%d,\"spectators\":%d,\"maxSpectators\":%d,"
                  "\"protocol\":%d",
                  info.m_nPlayers, info.m_nMaxPlayers, info.m_nSpectators, info.m_nMaxSpectators,
                  info.m_nProtocol);
    // Only a server that answered tells which queries it speaks.
    const char* family = info.m_family == ProtocolFamily::NetQuake         ? "netquake"
                         : info.m_family == ProtocolFamily::DarkPlacesText ? "darkplaces"
                         : info.m_family == ProtocolFamily::QuakeWorld     ? "quakeworld"
                                                                           : nullptr;
    // Only a server that told its game directory has one.
    const std::string mod =
        !info.m_strModName.empty() ? ",\"mod\":" + JsonField(info.m_strModName) : std::string();
    // Only a server whose country is known has one.
    const std::string country = info.m_szCountry[0]
                                    ? std::string(",\"country\":\"") + info.m_szCountry + "\""
                                    : std::string();
    // Apart from the name fields, each piece brings its own leading comma, so an optional one can
    // be empty without leaving a stray comma. WaysInJson must keep to this as well. A null family
    // leaves out "family" and "kind" together, and a null pszSource leaves out "source".
    return "{\"address\":" + JsonField(HostText(info.m_addr)) + numbers +
           JsonNameFields("hostName", info.m_strHostName, info.m_strHostName.size(), true) +
           ",\"map\":" + JsonField(info.m_strMapName) + mod + country + counts +
           (family ? std::string(",\"family\":\"") + family + "\",\"kind\":\"" +
                         ServerKindWord(info.m_kind) + "\""
                   : std::string()) +
           WaysInJson(info) +
           (pszSource ? ",\"source\":" + JsonString(pszSource, 512) : std::string()) +
           (bPlayers ? PlayersJson(info) : std::string()) + "}";
}
