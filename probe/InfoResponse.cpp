/*
 * Turns random bytes into a challenge, puts it behind the getinfo prefix, and accepts an
 * infoResponse only if it carries the same challenge back. A reply passes its header and size
 * checks first, is then split into key/value pairs, and ends as optional values that are handed
 * out only once every number has been read. No state is kept between calls, so the caller has to
 * hold on to the challenge until the reply is in.
 */
#include "probe/InfoResponse.h"

#include "servers/NumberReader.h"

#include <cstring>

namespace {
constexpr char kRequestPrefix[] = "\xFF\xFF\xFF\xFFgetinfo ";
constexpr char kResponseHeader[] = "\xFF\xFF\xFF\xFFinfoResponse\n";
constexpr int kResponseHeaderSize = sizeof kResponseHeader - 1;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kAlphabetSize = sizeof kAlphabet - 1;
constexpr int kMaxCount = 255;
constexpr int kMaxProtocol = 65535;

// BuildInfoRequest copies by the header's size, so the literal must match it: four 0xFF bytes and
// eight characters make 12.
static_assert(sizeof kRequestPrefix - 1 == kInfoRequestPrefixSize);

const InfoKeys kInfoKeys{{"hostname"}, {"mapname"},       {"modname"},
                         {"clients"},  {"sv_maxclients"}, {"protocol"}};

std::optional<std::string_view> First(const CKeyValueReader& pairs,
                                      const std::vector<std::string_view>& keys) {
    for (const std::string_view key : keys)
        if (const auto value = pairs.Find(key))
            return value;
    return std::nullopt;
}

void TakeText(const CKeyValueReader& pairs, const std::vector<std::string_view>& keys,
              std::optional<std::string>& out) {
    if (const auto value = First(pairs, keys))
        out = std::string(*value);
}

// An absent key is a success that leaves out unset; only a value that ParseDecimal refuses fails.
bool TakeNumber(const CKeyValueReader& pairs, const std::vector<std::string_view>& keys, int max,
                std::optional<int>& out) {
    const auto value = First(pairs, keys);
    if (!value)
        return true;
    int number = 0;
    if (!ParseDecimal(*value, 0, max, number))
        return false;
    out = number;
    return true;
}

bool IsChallengeCharacter(char c) {
    return std::memchr(kAlphabet, c, kAlphabetSize) != nullptr && c != '\0';
}
} // namespace

void MakeChallenge(const std::uint8_t* random, std::size_t n, char (&challenge)[kChallengeSize]) {
    // Missing bytes read as 0, so a null random gives the shortest challenge, eight times 'A'.
    auto byte = [&](std::size_t i) -> std::uint8_t { return random && i < n ? random[i] : 0; };
    // The modulus is 5: a first byte of 13 gives 8 + 3 = 11 characters.
    const std::size_t length =
        kChallengeMinLength + byte(0) % (kChallengeMaxLength - kChallengeMinLength + 1);
    for (std::size_t i = 0; i < length; ++i)
        challenge[i] = kAlphabet[byte(1 + i) % kAlphabetSize];
    challenge[length] = '\0';
}

std::size_t BuildInfoRequest(const char* challenge, unsigned char* out, std::size_t size) {
    if (!challenge || !out)
        return 0;
    std::size_t length = 0;
    // Stops at 13 characters at the latest, so an overlong or unterminated challenge is scanned no
    // further; 13 then fails the range check.
    while (length <= kChallengeMaxLength && challenge[length])
        ++length;
    if (length < kChallengeMinLength || length > kChallengeMaxLength)
        return 0;
    for (std::size_t i = 0; i < length; ++i)
        if (!IsChallengeCharacter(challenge[i]))
            return 0;
    const std::size_t total = kInfoRequestPrefixSize + length;
    if (size < total)
        return 0;
    std::memcpy(out, kRequestPrefix, kInfoRequestPrefixSize);
    // No NUL goes out with the challenge; the returned length alone marks the end.
    std::memcpy(out + kInfoRequestPrefixSize, challenge, length);
    return total;
}

bool LooksLikeInfoResponse(const unsigned char* data, int n) {
    return data && n >= kResponseHeaderSize &&
           std::memcmp(data, kResponseHeader, kResponseHeaderSize) == 0;
}

bool TakeInfoPairs(const CKeyValueReader& pairs, const InfoKeys& keys, InfoReply& reply) {
    // Collected aside, so that a bad number met after the texts still leaves reply as it was.
    InfoReply told;
    TakeText(pairs, keys.host, told.hostName);
    TakeText(pairs, keys.map, told.mapName);
    TakeText(pairs, keys.mod, told.modName);
    if (!TakeNumber(pairs, keys.players, kMaxCount, told.nPlayers) ||
        !TakeNumber(pairs, keys.maxPlayers, kMaxCount, told.nMaxPlayers) ||
        !TakeNumber(pairs, keys.protocol, kMaxProtocol, told.nProtocol))
        return false;
    reply = std::move(told);
    return true;
}

bool ParseInfoResponse(const unsigned char* data, int n, const char* challenge, InfoReply* reply) {
    // The header check also proves n to be at least the header's size, so the cast and the
    // subtraction below cannot wrap.
    if (!reply || !challenge || !*challenge || !LooksLikeInfoResponse(data, n) ||
        static_cast<std::size_t>(n) > kInfoResponseMaxSize)
        return false;
    std::string_view text(reinterpret_cast<const char*>(data) + kResponseHeaderSize,
                          static_cast<std::size_t>(n - kResponseHeaderSize));
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1); // the server's own terminator
    CKeyValueReader pairs;
    // A missing challenge key compares unequal as well, so a reply without one is refused.
    if (!pairs.Read(text) || pairs.Find("challenge") != std::string_view(challenge))
        return false;
    return TakeInfoPairs(pairs, kInfoKeys, *reply);
}

void ApplyInfoReply(const InfoReply& reply, CServerInfo& info) {
    info.m_strHostName = reply.hostName.value_or("");
    info.m_strMapName = reply.mapName.value_or("");
    info.m_strModName = reply.modName.value_or("");
    info.m_nPlayers = reply.nPlayers.value_or(0);
    info.m_nMaxPlayers = reply.nMaxPlayers.value_or(0);
    info.m_nProtocol = reply.nProtocol.value_or(0);
}
