/*
 * Builds the getstatus request, reads the datagram that answers it into a StatusReply, and carries
 * that into a server record. Parsing runs on views of the received bytes: small readers take their
 * piece off the front of a line, and a player or reply is gathered in a local value that is handed
 * over only once it is whole. The request and the parser must be given the same challenge, as a
 * reply is matched by it. Two routes then lead into the record: one keeps what the reply left out,
 * the other blanks it.
 */
#include "probe/StatusResponse.h"

#include "platform/os/BoundedText.h"
#include "probe/PlayerRecord.h"
#include "servers/KeyValueReader.h"
#include "servers/NumberReader.h"
#include "servers/ServerCountry.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace {
// Without its NUL this is 14 bytes, the 14 in kStatusRequestMaxSize, so the two change together.
constexpr char kRequestPrefix[] = "\xFF\xFF\xFF\xFFgetstatus ";
constexpr char kReplyPrefix[] = "\xFF\xFF\xFF\xFFstatusResponse\n";
constexpr int kMaxColour = 15;

// Where a server tells more than one of a list's names, the first gives it.
const InfoKeys kStatusKeys{
    {"hostname", "sv_hostname"}, {"mapname"}, {"modname", "fs_game", "gamedir"}, {},
    {"sv_maxclients"},           {"protocol"}};

// The view into the field, cut to fit and terminated inside its width.
template <std::size_t N> void CutInto(char (&field)[N], std::string_view text) {
    // One byte stays free for the NUL: a 40-byte name in a field of 32 keeps its first 31 bytes.
    const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    if (length) // an empty view may have no data at all
        std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Plain ASCII ranges, so the result does not hang on the locale and a negative char is simply
// refused.
bool IsAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True when at least one blank went, so a caller can demand a separator or ignore the result where
// blanks are optional.
bool SkipBlanks(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    text.remove_prefix(i);
    return i > 0;
}

// There is no escape for a quote: the next one ends the text. On failure both views stay as they
// were; on success `"red" "Bob"` gives red and leaves ` "Bob"`.
bool ReadQuoted(std::string_view& text, std::string_view& out) {
    if (text.empty() || text[0] != '"')
        return false;
    const std::size_t end = text.find('"', 1);
    if (end == std::string_view::npos)
        return false;
    out = text.substr(1, end - 1);
    text.remove_prefix(end + 1);
    return true;
}

bool ReadInt(std::string_view& text, int& out) {
    return ReadDecimal(text, INT_MIN, INT_MAX, out);
}

bool ReadPlayer(std::string_view line, PlayerDetails& player) {
    PlayerDetails parsed;
    std::string_view name;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (!ReadInt(line, parsed.nFrags) || !SkipBlanks(line) || !ReadInt(line, parsed.nPing) ||
        !SkipBlanks(line))
        return false;
    if (!line.empty() && line[0] == '"') {
        std::string_view first;
        if (!ReadQuoted(line, first))
            return false;
        // A first quoted text may be the team or the name, and only what follows decides. The look
        // ahead uses a copy: in `5 40 "Bob"` nothing follows, so Bob is the name; in `5 40 "red"
        // "Bob"` red becomes the team.
        std::string_view rest = line;
        SkipBlanks(rest);
        if (rest.empty()) {
            name = first;
        } else {
            CutInto(parsed.szTeam, first);
            if (!ReadQuoted(rest, name))
                return false;
            line = rest;
        }
    } else {
        // The colour form: `4_13 "Bob"` gives shirt 4 and pants 13.
        if (!ReadDecimal(line, 0, kMaxColour, parsed.nShirt) || line.empty() || line[0] != '_')
            return false;
        line.remove_prefix(1);
        if (!ReadDecimal(line, 0, kMaxColour, parsed.nPants) || !SkipBlanks(line) ||
            !ReadQuoted(line, name))
            return false;
    }
    SkipBlanks(line);
    if (!line.empty())
        return false; // something after the name: a shape not known
    CutInto(parsed.szName, name);
    player = parsed;
    return true;
}
} // namespace

std::size_t BuildStatusRequest(const char* challenge, unsigned char* out, std::size_t size) {
    if (!out || !challenge)
        return 0;
    const std::size_t prefix = sizeof kRequestPrefix - 1;
    // Looks at no more than 32 bytes, enough to tell a challenge that is too long from one of
    // exactly 31.
    const std::size_t length = strnlen(challenge, kStatusChallengeMaxLength + 1);
    if (length == 0 || length > kStatusChallengeMaxLength || size < prefix + length)
        return 0;
    // Checked in full before the first copy, so a refused challenge leaves out untouched.
    for (std::size_t i = 0; i < length; ++i)
        if (!IsAlphanumeric(challenge[i]))
            return 0;
    std::memcpy(out, kRequestPrefix, prefix);
    std::memcpy(out + prefix, challenge, length);
    // No NUL is written; the returned size alone marks the end.
    return prefix + length;
}

bool LooksLikeStatusResponse(const unsigned char* data, int n) {
    const int prefix = static_cast<int>(sizeof kReplyPrefix - 1);
    return data && n >= prefix && std::memcmp(data, kReplyPrefix, sizeof kReplyPrefix - 1) == 0;
}

bool ParseStatusResponse(const unsigned char* data, int n, const char* challenge,
                         StatusReply* reply) {
    const std::size_t prefix = sizeof kReplyPrefix - 1;
    // The prefix is compared as an int so that a negative n is refused here, before the casts to
    // size_t would make it huge.
    if (!data || !reply || !challenge || !*challenge || n < static_cast<int>(prefix) ||
        static_cast<std::size_t>(n) > kStatusResponseMaxSize ||
        std::memcmp(data, kReplyPrefix, prefix) != 0)
        return false;
    std::string_view text(reinterpret_cast<const char*>(data) + prefix,
                          static_cast<std::size_t>(n) - prefix);
    text = text.substr(0, text.find('\0'));
    const std::size_t infoEnd = text.find('\n');
    CKeyValueReader pairs(static_cast<std::size_t>(kMaxRules));
    // With no line feed infoEnd is npos and the whole text is read as pairs. A missing challenge
    // differs from the one sent, so it is refused too.
    if (!pairs.Read(text.substr(0, infoEnd)) ||
        pairs.Find("challenge") != std::string_view(challenge))
        return false;
    StatusReply parsed;
    if (!TakeInfoPairs(pairs, kStatusKeys, parsed.info))
        return false;
    for (const KeyValue& pair : pairs.Kept()) {
        RuleDetails rule;
        CutInto(rule.szName, pair.key);
        CutInto(rule.szValue, pair.value);
        parsed.rules.push_back(rule);
    }
    // The npos case needs its own branch: npos + 1 wraps to 0, which would read the pairs again as
    // player lines, and in the loop below would never end.
    text = infoEnd == std::string_view::npos ? std::string_view{} : text.substr(infoEnd + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        PlayerDetails player;
        if (parsed.players.size() < static_cast<std::size_t>(kMaxStatusPlayers) &&
            ReadPlayer(line, player))
            parsed.players.push_back(player);
    }
    // DarkPlaces counts its bots in the rules and lists each with ping 0;
    // a connected client's ping is never below 1 there.
    int nBots = 0;
    // The count only switches the marking on and is not matched against the marks: with bots at 1
    // and pings 0, 35, 0, the first and third players are both marked.
    if (const auto bots = pairs.Find("bots");
        bots && ParseDecimal(*bots, 0, INT_MAX, nBots) && nBots > 0)
        for (PlayerDetails& player : parsed.players)
            player.bBot = player.nPing == 0;
    *reply = std::move(parsed);
    return true;
}

// The player count is overwritten even when no line was read, then with 0. The reply's rules and
// players are not carried over here.
void ApplyStatusReply(const StatusReply& reply, CServerInfo& info) {
    const InfoReply& told = reply.info;
    if (told.hostName)
        info.m_strHostName = *told.hostName;
    if (told.mapName)
        info.m_strMapName = *told.mapName;
    if (told.modName)
        info.m_strModName = *told.modName;
    if (told.nMaxPlayers)
        info.m_nMaxPlayers = *told.nMaxPlayers;
    if (told.nProtocol)
        info.m_nProtocol = *told.nProtocol;
    info.m_nPlayers = static_cast<int>(reply.players.size());
}

void ApplyStatusToRecord(const StatusReply& reply, CServerInfo& info) {
    const InfoReply& told = reply.info;
    info.m_strHostName = told.hostName.value_or("");
    info.m_strMapName = told.mapName.value_or("");
    info.m_strModName = told.modName.value_or("");
    info.m_nMaxPlayers = told.nMaxPlayers.value_or(0);
    info.m_nProtocol = told.nProtocol.value_or(0);
    int nPlayers = static_cast<int>(reply.players.size());
    // Built to its size, as the record keeps it until the next answer.
    std::vector<ServerRule> rules;
    rules.reserve(reply.rules.size());
    for (const RuleDetails& rule : reply.rules) {
        rules.push_back({rule.szName, rule.szValue});
        int nClients = 0;
        // The larger number wins: 20 lines with clients at 24 give 24, and 24 lines with clients
        // at 20 stay 24.
        if (std::strcmp(rule.szName, "clients") == 0 &&
            ParseDecimal(rule.szValue, 0, kMaxStatusPlayers, nClients))
            nPlayers = std::max(nPlayers, nClients);
    }
    info.m_rules = std::move(rules);
    info.m_nPlayers = nPlayers;
    // This gets nothing but the record, so it must come after the reply's names and rules are
    // stored there.
    TakeToldCountry(info);
    KeepPlayers(reply.players, info);
}
