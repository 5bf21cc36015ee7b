#include "probe/QwStatus.h"

#include "probe/ServerDetails.h"
#include "servers/KeyValueReader.h"
#include "servers/NumberReader.h"
#include "servers/ServerCountry.h"

#include <climits>
#include <cstring>
#include <utility>

namespace {
constexpr std::uint8_t kHeader[] = {0xFF, 0xFF, 0xFF, 0xFF, 'n'};
constexpr std::size_t kMaxField = 64;
constexpr int kMaxScore = 999999;
constexpr int kMaxMinutes = 999999;
constexpr int kMaxPing = 99999;
constexpr int kMaxColour = 15;

// Where a server tells more than one of a list's names, the first gives it.
const InfoKeys kQwKeys{{"hostname"}, {"map"}, {"*gamedir", "modname"}, {}, {"maxclients"}, {}};

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}

    void SkipBlanks() {
        std::size_t i = 0;
        while (i < m_text.size() && (m_text[i] == ' ' || m_text[i] == '\t'))
            ++i;
        m_text.remove_prefix(i);
    }
    bool Number(int low, int high, int& out) {
        SkipBlanks();
        if (!ReadDecimal(m_text, low, high, out))
            return false;
        // A number runs to a blank or the end: "12x" is no number.
        return AtEnd() || m_text[0] == ' ' || m_text[0] == '\t';
    }
    bool Quoted(std::string& out) {
        SkipBlanks();
        if (AtEnd() || m_text[0] != '"')
            return false;
        const std::size_t close = m_text.find('"', 1);
        if (close == std::string_view::npos || close - 1 > kMaxField)
            return false;
        out.assign(m_text.substr(1, close - 1));
        m_text.remove_prefix(close + 1);
        return true;
    }
    bool AtEnd() const { return m_text.empty(); }

private:
    std::string_view m_text;
};
} // namespace

bool CQwStatusText::Take(const std::uint8_t* data, std::size_t size) {
    if (m_bFull || !data || size < sizeof kHeader)
        return false;
    if (std::memcmp(data, kHeader, sizeof kHeader) != 0)
        return false;
    std::size_t length = size - sizeof kHeader;
    const auto* text = reinterpret_cast<const char*>(data + sizeof kHeader);
    // The datagram's text ends at its NUL; whatever follows is no text.
    if (const void* nul = std::memchr(text, '\0', length))
        length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    const std::string_view part(text, length);
    for (int i = 0; i < m_nDatagrams; ++i) {
        const std::string_view taken(m_text.data() + m_starts[i], m_starts[i + 1] - m_starts[i]);
        if (taken == part)
            return false;
    }
    if (m_nDatagrams >= kMaxDatagrams || m_text.size() >= kMaxBytes) {
        m_bFull = true;
        return false;
    }
    // A part past the bound is cut there: what came before it still reads.
    const std::size_t room = kMaxBytes - m_text.size();
    m_bFull = length >= room;
    m_text.append(part.substr(0, room));
    ++m_nDatagrams;
    m_starts[m_nDatagrams] = m_text.size();
    return true;
}

bool ParseQwClientLine(std::string_view line, QwClientLine& out) {
    QwClientLine client;
    LineCursor cursor(line);
    if (!cursor.Number(0, INT_MAX, client.userId) ||
        !cursor.Number(-kMaxScore, kMaxScore, client.frags) ||
        !cursor.Number(0, kMaxMinutes, client.minutes) ||
        !cursor.Number(-kMaxPing, kMaxPing, client.ping) || !cursor.Quoted(client.name) ||
        !cursor.Quoted(client.skin) || !cursor.Number(0, kMaxColour, client.top) ||
        !cursor.Number(0, kMaxColour, client.bottom))
        return false;
    cursor.SkipBlanks();
    if (!cursor.AtEnd() && !cursor.Quoted(client.team))
        return false;
    cursor.SkipBlanks();
    if (!cursor.AtEnd())
        return false;
    constexpr std::string_view kSpectatorMark = "\\s\\";
    if (client.name.compare(0, kSpectatorMark.size(), kSpectatorMark) == 0) {
        client.name.erase(0, kSpectatorMark.size());
        client.bSpectator = true;
    }
    client.bSpectator = client.bSpectator || client.frags == -9999 || client.ping < 0;
    client.bBot = client.name.compare(0, 4, "BOT:") == 0;
    out = std::move(client);
    return true;
}

bool ParseQwStatus(std::string_view text, QwStatus& out) {
    const std::size_t infoEnd = text.find('\n');
    CKeyValueReader pairs(static_cast<std::size_t>(kMaxRules));
    // The reply is known to be the server's: an odd field is no reason to
    // call it silent.
    if (!pairs.ReadLenient(text.substr(0, infoEnd)))
        return false;
    QwStatus parsed;
    if (!TakeInfoPairs(pairs, kQwKeys, parsed.info))
        return false;
    if (const auto spectators = pairs.Find("maxspectators")) {
        int n = 0;
        if (!ParseDecimal(*spectators, 0, 255, n))
            return false;
        parsed.nMaxSpectators = n;
    }
    for (const KeyValue& pair : pairs.Kept())
        parsed.rules.push_back({std::string(pair.key), std::string(pair.value)});
    text = infoEnd == std::string_view::npos ? std::string_view{} : text.substr(infoEnd + 1);
    while (!text.empty() && parsed.clients.size() < QwStatus::kMaxClients) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        QwClientLine client;
        if (ParseQwClientLine(line, client))
            parsed.clients.push_back(std::move(client));
    }
    out = std::move(parsed);
    return true;
}

void ApplyQwStatus(const QwStatus& status, CServerInfo& info) {
    info.m_strHostName = status.info.hostName.value_or("");
    info.m_strMapName = status.info.mapName.value_or("");
    info.m_strModName = status.info.modName.value_or("");
    info.m_nMaxPlayers = status.info.nMaxPlayers.value_or(0);
    info.m_nProtocol = 0;
    info.m_players.clear();
    int nPlaying = 0;
    for (const QwClientLine& client : status.clients) {
        ServerPlayer player;
        player.name = client.name;
        player.team = client.team;
        player.nFrags = client.bSpectator ? 0 : client.frags;
        player.nSeconds = client.minutes * 60;
        // A spectator's ping is told negated; 999 is a client still connecting.
        player.nPing = client.ping < 0 ? -client.ping : client.ping;
        player.nShirt = client.top;
        player.nPants = client.bottom;
        player.bSpectator = client.bSpectator;
        player.bBot = client.bBot;
        nPlaying += client.bSpectator ? 0 : 1;
        info.m_players.push_back(std::move(player));
    }
    info.m_nPlayers = nPlaying;
    info.m_rules = status.rules;
    TakeToldCountry(info);
}
