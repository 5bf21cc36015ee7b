/*
 * Turns a QuakeWorld status reply into a server record in three stages. CQwStatusText joins the
 * datagrams of one reply into one text, ParseQwStatus reads the info line and then the client and
 * stream lines from it, and ApplyQwStatus writes the result into the record. The parsers fill a
 * local value and hand it out only on success, so a failed read leaves the caller's object as it
 * was. An info line that cannot be read fails the whole reply, while a later line that fits no
 * known form is skipped.
 */
#include "probe/QwStatus.h"

#include "probe/ServerDetails.h"
#include "servers/KeyValueReader.h"
#include "servers/NumberReader.h"
#include "servers/QuakeText.h"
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
constexpr std::size_t kMaxTitle = 256;
constexpr int kMaxViewers = 65535;
// mvdsv's ping of a KTX bot.
constexpr int kMvdsvBotPing = 10;

// Where a server tells more than one of a list's names, the first gives it.
// maxclients is read apart: a relay's thousand slots are no 255.
const InfoKeys kQwKeys{{"hostname"}, {"map"}, {"*gamedir", "modname"}, {}, {}, {}};

// Reads one line from left to right, each reader skipping blanks and then removing what it
// matched. When Word or Quoted fails, only blanks are gone and another form may be tried at the
// same place; after a failed Number the line should be given up. It holds a view, so the text must
// outlive it.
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
    bool Quoted(std::string& out, std::size_t maxField = kMaxField) {
        SkipBlanks();
        if (AtEnd() || m_text[0] != '"')
            return false;
        const std::size_t close = m_text.find('"', 1);
        // The opening quote is at 0, so close - 1 is the field's length: "abc" closes at 4 and has
        // 3 characters. There is no escape; the next quote ends the field.
        if (close == std::string_view::npos || close - 1 > maxField)
            return false;
        out.assign(m_text.substr(1, close - 1));
        m_text.remove_prefix(close + 1);
        return true;
    }
    // The word up to the next blank, e.g. mvdsv's "S" for a spectator's frags.
    bool Word(std::string_view word) {
        SkipBlanks();
        if (m_text.substr(0, word.size()) != word)
            return false;
        const std::string_view rest = m_text.substr(word.size());
        // The word must end here too, so "S" does not match the start of "Sx".
        if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t')
            return false;
        m_text = rest;
        return true;
    }
    // The client type, quoted or bare: 'b', 'h', or 0 for anything else.
    bool ClientType(char& out) {
        std::string quoted;
        if (Quoted(quoted)) {
            // An unknown quoted type is accepted as 0 and the line still counts, while an unknown
            // bare word fails it.
            out = quoted == "b" || quoted == "h" ? quoted[0] : 0;
            return true;
        }
        for (const char type : {'b', 'h'})
            if (Word(std::string_view(&type, 1))) {
                out = type;
                return true;
            }
        return false;
    }
    bool AtEnd() const { return m_text.empty(); }

private:
    std::string_view m_text;
};
} // namespace

// Adds one datagram's text, in the order of arrival. False means that nothing was added: the text
// was already full, the header is wrong, the part is a copy, or a bound had been reached.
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
    // Part i lies between m_starts[i] and m_starts[i + 1], so a datagram delivered twice is found
    // by its text and its clients are not listed twice.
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
    // A part that fits exactly also fills the text, as no room is left for another.
    m_bFull = length >= room;
    m_text.append(part.substr(0, room));
    ++m_nDatagrams;
    m_starts[m_nDatagrams] = m_text.size();
    return true;
}

// Reads user id, frags, minutes, ping, name, skin and two colours, then an optional team and
// client type. For example, 7 S 12 -45 "\s\guest" "base" 4 4 gives a spectator named guest with
// ping -45.
bool ParseQwClientLine(std::string_view line, QwClientLine& out) {
    QwClientLine client;
    LineCursor cursor(line);
    if (!cursor.Number(0, INT_MAX, client.userId))
        return false;
    bool bSpectatorFrags = cursor.Word("S");
    // An "S" stands in the place of the frags, which then keep their default. The order of the
    // calls is the order of the fields.
    if ((!bSpectatorFrags && !cursor.Number(-kMaxScore, kMaxScore, client.frags)) ||
        !cursor.Number(0, kMaxMinutes, client.minutes) ||
        !cursor.Number(-kMaxPing, kMaxPing, client.ping) || !cursor.Quoted(client.name) ||
        !cursor.Quoted(client.skin) || !cursor.Number(0, kMaxColour, client.top) ||
        !cursor.Number(0, kMaxColour, client.bottom))
        return false;
    cursor.SkipBlanks();
    // The type can only follow a team: a single quoted "b" after the colours is read as a team
    // name.
    if (!cursor.AtEnd() && !cursor.Quoted(client.team))
        return false;
    cursor.SkipBlanks();
    if (!cursor.AtEnd() && !cursor.ClientType(client.type))
        return false;
    cursor.SkipBlanks();
    if (!cursor.AtEnd())
        return false;
    constexpr std::string_view kSpectatorMark = "\\s\\";
    if (client.name.compare(0, kSpectatorMark.size(), kSpectatorMark) == 0) {
        client.name.erase(0, kSpectatorMark.size());
        client.bSpectator = true;
    }
    // Any one of four signs makes a spectator: the name mark, the "S", frags of -9999 or a
    // negative ping.
    client.bSpectator =
        client.bSpectator || bSpectatorFrags || client.frags == -9999 || client.ping < 0;
    // Tested after the spectator mark is cut off, so a marked name can still show a bot.
    client.bBot = client.name.compare(0, 4, "BOT:") == 0;
    out = std::move(client);
    return true;
}

// Reads a line such as qtv 1 "title" "stream" 5, where the last number is the viewers. The title
// may be longer than the other quoted fields.
bool ParseQwQtvLine(std::string_view line, QwQtvLine& out) {
    QwQtvLine qtv;
    LineCursor cursor(line);
    if (!cursor.Word("qtv") || !cursor.Number(0, INT_MAX, qtv.id) ||
        !cursor.Quoted(qtv.title, kMaxTitle) || !cursor.Quoted(qtv.stream) ||
        !cursor.Number(0, kMaxViewers, qtv.viewers))
        return false;
    cursor.SkipBlanks();
    if (!cursor.AtEnd())
        return false;
    out = std::move(qtv);
    return true;
}

bool ParseQwStatus(std::string_view text, QwStatus& out) {
    // Without a line break the whole text is the info line, and the reply has no clients.
    const std::size_t infoEnd = text.find('\n');
    CKeyValueReader pairs(static_cast<std::size_t>(kMaxRules));
    // The reply is known to be the server's: an odd field is no reason to
    // call it silent.
    if (!pairs.ReadLenient(text.substr(0, infoEnd)))
        return false;
    QwStatus parsed;
    if (!TakeInfoPairs(pairs, kQwKeys, parsed.info))
        return false;
    // A missing slot count is left unset, but one that is no number or out of range fails the
    // reply. The same holds for maxspectators.
    if (const auto slots = pairs.Find("maxclients")) {
        int n = 0;
        if (!ParseDecimal(*slots, 0, QwStatus::kMaxSlots, n))
            return false;
        parsed.info.nMaxPlayers = n;
    }
    if (const auto spectators = pairs.Find("maxspectators")) {
        int n = 0;
        if (!ParseDecimal(*spectators, 0, QwStatus::kMaxSlots, n))
            return false;
        parsed.nMaxSpectators = n;
    }
    const std::string_view version = pairs.Find("*version").value_or(std::string_view{});
    parsed.kind = KindOfVersion(version);
    // This flag later allows the guesses in IsBot that hold for this server alone.
    parsed.bMvdsv = version.substr(0, 5) == "MVDSV" || pairs.Find("ktxver").has_value();
    for (const KeyValue& pair : pairs.Kept())
        parsed.rules.push_back({std::string(pair.key), std::string(pair.value)});
    text = infoEnd == std::string_view::npos ? std::string_view{} : text.substr(infoEnd + 1);
    // Reading stops at the client bound, so a stream line after it is not seen either.
    while (!text.empty() && parsed.clients.size() < QwStatus::kMaxClients) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        QwClientLine client;
        QwQtvLine qtv;
        // A client line starts with a number and a stream line with "qtv", so no line fits both.
        // Only the first stream line is kept.
        if (ParseQwClientLine(line, client))
            parsed.clients.push_back(std::move(client));
        else if (!parsed.qtv && ParseQwQtvLine(line, qtv))
            parsed.qtv = std::move(qtv);
    }
    out = std::move(parsed);
    return true;
}

namespace {
// The strongest sign decides first. A type told by the server settles it, so 'h' is no bot even
// when named "BOT:x"; then comes the name, and last the mvdsv guesses, where a player with a ping
// of exactly 10 is taken for a bot.
bool IsBot(const QwClientLine& client, bool bMvdsv) {
    if (client.type != 0)
        return client.type == 'b';
    if (client.bBot)
        return true;
    return bMvdsv && !client.bSpectator &&
           (client.ping == kMvdsvBotPing || PlainQuakeText(client.name) == "[ServeMe]");
}
} // namespace

// Replaces what the record held: a value the reply does not tell becomes empty or 0, so nothing of
// an earlier answer lingers, the stream excepted.
void ApplyQwStatus(const QwStatus& status, CServerInfo& info) {
    info.m_strHostName = status.info.hostName.value_or("");
    info.m_strMapName = status.info.mapName.value_or("");
    info.m_strModName = status.info.modName.value_or("");
    info.m_nMaxPlayers = status.info.nMaxPlayers.value_or(0);
    info.m_nMaxSpectators = status.nMaxSpectators.value_or(0);
    info.m_kind = status.kind;
    // A stream the hub told stays while the server tells none of its own: a
    // server lists a stream only while a relay is connected to it.
    if (status.qtv)
        info.m_strQtvStream = status.qtv->stream;
    info.m_nProtocol = 0;
    // Built to their size, as the record keeps them until the next answer.
    std::vector<ServerPlayer> players;
    players.reserve(status.clients.size());
    // A relay's clients watch its streams: viewers, never players.
    const bool bViewers = status.kind == ServerKind::Qtv;
    int nPlaying = 0;
    int nWatching = 0;
    for (const QwClientLine& client : status.clients) {
        // On a relay this also zeroes the frags and moves every client to the spectator count.
        const bool bSpectator = client.bSpectator || bViewers;
        ServerPlayer player;
        player.name = client.name;
        player.team = client.team;
        player.nFrags = bSpectator ? 0 : client.frags;
        // At the parser's bound of 999999 minutes this is 59999940, well within an int.
        player.nSeconds = client.minutes * 60;
        // A spectator's ping is told negated; 999 is a client still connecting.
        player.nPing = client.ping < 0 ? -client.ping : client.ping;
        player.nShirt = client.top;
        player.nPants = client.bottom;
        player.bSpectator = bSpectator;
        player.bBot = IsBot(client, status.bMvdsv);
        nPlaying += bSpectator ? 0 : 1;
        nWatching += bSpectator ? 1 : 0;
        players.push_back(std::move(player));
    }
    info.m_players = std::move(players);
    // Both counts come from the client lines that were read, so they add up to the size of the
    // player list.
    info.m_nPlayers = nPlaying;
    info.m_nSpectators = nWatching;
    info.m_rules = std::vector<ServerRule>(status.rules.begin(), status.rules.end());
    TakeToldCountry(info);
}
