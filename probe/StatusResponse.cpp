#include "probe/StatusResponse.h"

#include "platform/os/BoundedText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
constexpr char kRequestPrefix[] = "\xFF\xFF\xFF\xFFgetstatus ";
constexpr char kReplyPrefix[] = "\xFF\xFF\xFF\xFFstatusResponse\n";
constexpr std::size_t kMaxChallenge = 31;

// Copies the view into the field, cut to fit and terminated.
template <std::size_t N> void CopyView(char (&dst)[N], std::string_view text) {
    const std::size_t length = std::min(text.size(), N - 1);
    if (length) // an empty view may have no data at all
        std::memcpy(dst, text.data(), length);
    dst[length] = '\0';
}

void ReadPairs(std::string_view line, StatusReply& reply) {
    // "\key\value\key\value"; the first backslash may be missing.
    if (!line.empty() && line.front() == '\\')
        line.remove_prefix(1);
    while (!line.empty()) {
        const std::size_t keyEnd = line.find('\\');
        const std::string_view key = line.substr(0, keyEnd);
        std::string_view value;
        if (keyEnd == std::string_view::npos) {
            line = {};
        } else {
            line.remove_prefix(keyEnd + 1);
            const std::size_t valueEnd = line.find('\\');
            value = line.substr(0, valueEnd);
            line =
                valueEnd == std::string_view::npos ? std::string_view{} : line.substr(valueEnd + 1);
        }
        if (key.empty())
            continue;
        if (reply.rules.size() >= static_cast<std::size_t>(kMaxRules))
            return;
        RuleDetails rule;
        CopyView(rule.szName, key);
        CopyView(rule.szValue, value);
        reply.rules.push_back(rule);
    }
}

// A decimal number with an optional minus sign, kept within int.
bool ReadNumber(std::string_view& text, int& out) {
    std::size_t i = 0;
    const bool bNegative = !text.empty() && text[0] == '-';
    if (bNegative)
        i = 1;
    const std::size_t first = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 31);
        ++i;
    }
    if (i == first)
        return false;
    value = bNegative ? -value : value;
    out = static_cast<int>(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
    text.remove_prefix(i);
    return true;
}

bool SkipBlanks(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    text.remove_prefix(i);
    return i > 0;
}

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

bool ReadPlayer(std::string_view line, PlayerDetails& player) {
    PlayerDetails parsed;
    std::string_view name;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (!ReadNumber(line, parsed.nFrags) || !SkipBlanks(line) || !ReadNumber(line, parsed.nPing) ||
        !SkipBlanks(line))
        return false;
    if (!line.empty() && line[0] == '"') {
        std::string_view first;
        if (!ReadQuoted(line, first))
            return false;
        std::string_view rest = line;
        SkipBlanks(rest);
        if (rest.empty()) {
            name = first;
        } else {
            CopyView(parsed.szTeam, first);
            if (!ReadQuoted(rest, name))
                return false;
            line = rest;
        }
    } else {
        int top = 0;
        int bottom = 0;
        if (!ReadNumber(line, top) || line.empty() || line[0] != '_')
            return false;
        line.remove_prefix(1);
        if (!ReadNumber(line, bottom) || !SkipBlanks(line) || !ReadQuoted(line, name))
            return false;
        parsed.nShirt = std::clamp(top, 0, 15);
        parsed.nPants = std::clamp(bottom, 0, 15);
    }
    SkipBlanks(line);
    if (!line.empty())
        return false;
    CopyView(parsed.szName, name);
    player = parsed;
    return true;
}
} // namespace

std::size_t BuildStatusRequest(const char* challenge, unsigned char* out, std::size_t size) {
    if (!out)
        return 0;
    const char* text = challenge ? challenge : "";
    const std::size_t prefix = sizeof kRequestPrefix - 1;
    const std::size_t length = strnlen(text, kMaxChallenge);
    if (size < prefix + length)
        return 0;
    std::memcpy(out, kRequestPrefix, prefix);
    std::memcpy(out + prefix, text, length);
    return prefix + length;
}

bool ParseStatusResponse(const unsigned char* data, int n, const char* challenge,
                         StatusReply* reply) {
    const std::size_t prefix = sizeof kReplyPrefix - 1;
    if (!data || !reply || n < static_cast<int>(prefix) ||
        std::memcmp(data, kReplyPrefix, prefix) != 0)
        return false;
    std::string_view text(reinterpret_cast<const char*>(data) + prefix,
                          static_cast<std::size_t>(n) - prefix);
    // A zero byte ends the text, as it would for the server's own strings.
    text = text.substr(0, text.find('\0'));
    StatusReply parsed;
    const std::size_t infoEnd = text.find('\n');
    ReadPairs(text.substr(0, infoEnd), parsed);
    if (challenge) {
        for (const RuleDetails& rule : parsed.rules)
            if (std::strcmp(rule.szName, "challenge") == 0 &&
                std::strncmp(rule.szValue, challenge, kMaxChallenge) != 0)
                return false;
    }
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
    *reply = std::move(parsed);
    return true;
}
