/*
 * Turns one ServerDetails record into varn-query's two output forms, a block of text lines or a
 * single JSON object. Both take the same path: the server's own fields, the silence note if there
 * is one, the players, then the rules. Texts the server sent go through the helpers over
 * PlainText, JsonString and the name functions before they are joined in. The text form puts "-"
 * for an unknown time, ping or colour, while the JSON form keeps the raw negative number. Nothing
 * is printed or kept here; the caller writes out the returned string.
 */
#include "cli/DetailsOutput.h"

#include "cli/JsonText.h"

#include "servers/QuakeName.h"

#include <cstdio>
#include <cstring>

namespace {
// Takes the array by reference so that N is its real size: a field filled to its last byte, with
// no closing zero, is still read only within its bounds.
template <std::size_t N> std::string Plain(const char (&field)[N]) {
    return PlainText(field, N);
}

std::string Plain(const std::string& text) {
    return PlainText(text.c_str(), text.size());
}

template <std::size_t N> std::string Json(const char (&field)[N]) {
    return JsonString(field, N);
}

std::string Json(const std::string& text) {
    return JsonString(text.c_str(), text.size());
}

std::string Number(int n) {
    return std::to_string(n);
}

// A value the server did not tell prints as "-".
std::string Told(int n) {
    // Zero is a told value and prints as "0"; only a negative number means unknown.
    return n < 0 ? "-" : std::to_string(n);
}

// Minutes are not split into hours: 125 seconds give "2:05" and 3700 give "61:40".
std::string ConnectTime(int seconds) {
    if (seconds < 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// An empty note means there is nothing to say: the text then gets no line and the JSON object no
// "note" key.
std::string Note(const ServerDetails& d) {
    char note[64];
    FormatSilenceNote(d, note, sizeof note);
    return note;
}
} // namespace

std::string DetailsText(const ServerDetails& d) {
    const CServerInfo& s = d.server;
    std::string out;
    out += "Server    " + Plain(ServerText(s.m_addr)) + "\n";
    out += "Name      " + PlainName(s.m_strHostName, true) + "\n";
    out += "Map       " + Plain(s.m_strMapName) + "\n";
    out += "Mod       " + Plain(s.m_strModName) + "\n";
    // Protocol 0 counts as untold here, while DetailsJson writes it as 0.
    out += "Protocol  " + (s.m_nProtocol ? Number(s.m_nProtocol) : std::string("-")) + "\n";
    out += "Players   " + Number(s.m_nPlayers) + " of " + Number(s.m_nMaxPlayers) + "\n";
    if (s.m_family == ProtocolFamily::QuakeWorld) {
        out += "Kind      " + std::string(ServerKindWord(s.m_kind)) + "\n";
        out += "Spectators " + Number(s.m_nSpectators) + " of " + Number(s.m_nMaxSpectators) + "\n";
    }
    const std::string note = Note(d);
    if (!note.empty())
        out += note + "\n";
    out += "\nPlayers\n";
    char line[160];
    // The heading repeats the column widths of the rows below, so a width changed in one format
    // must be changed in the other.
    std::snprintf(line, sizeof line, "  %-31s %6s %8s %5s %5s %5s %s\n", "Name", "Frags", "Time",
                  "Ping", "Shirt", "Pants", "Team");
    out += line;
    for (const PlayerDetails& p : d.players) {
        std::snprintf(
            line, sizeof line, "  %-31s %6d %8s %5s %5s %5s %s\n",
            PlainName(std::string_view(p.szName, strnlen(p.szName, sizeof p.szName))).c_str(),
            p.nFrags, ConnectTime(p.nConnectSeconds).c_str(), Told(p.nPing).c_str(),
            Told(p.nShirt).c_str(), Told(p.nPants).c_str(), Plain(p.szTeam).c_str());
        out += line;
    }
    out += "\nRules\n";
    for (const RuleDetails& r : d.rules)
        out += "  " + Plain(r.szName) + " = " + Plain(r.szValue) + "\n";
    return out;
}

std::string DetailsJson(const ServerDetails& d) {
    const CServerInfo& s = d.server;
    // "answered" needs both flags: a server that answered once and then fell silent is false, the
    // same test that RunDetailsQuery uses for its exit code.
    std::string out =
        "{\"address\":" + Json(HostText(s.m_addr)) + ",\"port\":" + Number(s.m_addr.port) + "," +
        JsonNameFields("hostName", s.m_strHostName, s.m_strHostName.size(), true) +
        ",\"map\":" + Json(s.m_strMapName) + ",\"mod\":" + Json(s.m_strModName) +
        ",\"protocol\":" + Number(s.m_nProtocol) + ",\"players\":" + Number(s.m_nPlayers) +
        ",\"maxPlayers\":" + Number(s.m_nMaxPlayers) +
        ",\"spectators\":" + Number(s.m_nSpectators) +
        ",\"maxSpectators\":" + Number(s.m_nMaxSpectators) + ",\"kind\":\"" +
        ServerKindWord(s.m_kind) + "\"" +
        ",\"answered\":" + (d.bEverAnswered && !d.bSilent ? "true" : "false");
    const std::string note = Note(d);
    if (!note.empty())
        out += ",\"note\":" + JsonString(note.c_str(), note.size());
    out += ",\"playerList\":[";
    // The comma goes before each entry but the first, so an empty list stays a valid "[]".
    for (std::size_t i = 0; i < d.players.size(); ++i) {
        const PlayerDetails& p = d.players[i];
        out +=
            std::string(i ? "," : "") + "{" +
            JsonNameFields("name", std::string_view(p.szName, strnlen(p.szName, sizeof p.szName)),
                           sizeof p.szName, false) +
            ",\"frags\":" + Number(p.nFrags) + ",\"connectSeconds\":" + Number(p.nConnectSeconds) +
            ",\"ping\":" + Number(p.nPing) + ",\"shirt\":" + Number(p.nShirt) +
            ",\"pants\":" + Number(p.nPants) + ",\"team\":" + Json(p.szTeam) +
            ",\"spectator\":" + (p.bSpectator ? "true" : "false") +
            ",\"bot\":" + (p.bBot ? "true" : "false") + "}";
    }
    out += "],\"rules\":[";
    for (std::size_t i = 0; i < d.rules.size(); ++i)
        out += std::string(i ? "," : "") + "{\"name\":" + Json(d.rules[i].szName) +
               ",\"value\":" + Json(d.rules[i].szValue) + "}";
    return out + "]}";
}
