#include "probe/InfoResponse.h"

#include <cstring>

namespace {
constexpr char kRequestPrefix[] = "\xFF\xFF\xFF\xFFgetinfo ";
constexpr char kResponseHeader[] = "\xFF\xFF\xFF\xFFinfoResponse\n";
constexpr int kResponseHeaderSize = sizeof kResponseHeader - 1;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kAlphabetSize = sizeof kAlphabet - 1;
constexpr int kMaxCount = 255;
constexpr int kMaxProtocol = 65535;

static_assert(sizeof kRequestPrefix - 1 == kInfoRequestPrefixSize);

struct Slice {
    const char* text = nullptr;
    std::size_t size = 0;
    bool bSeen = false;
};

bool Equals(const char* text, std::size_t size, const char* word) {
    return std::strlen(word) == size && std::memcmp(text, word, size) == 0;
}

bool IsChallengeCharacter(char c) {
    return std::memchr(kAlphabet, c, kAlphabetSize) != nullptr && c != '\0';
}

// The slice into a field of size bytes, cut and terminated.
// Up to a NUL, as the text would read in a C string.
void CopySlice(std::string& field, const Slice& s) {
    const void* nul = s.size ? std::memchr(s.text, '\0', s.size) : nullptr;
    field.assign(s.size ? s.text : "",
                 nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - s.text) : s.size);
}

// A decimal number with an optional sign, clamped to 0..max; a missing key
// reads as 0. False when the value is no number.
bool ReadNumber(const Slice& s, int max, int* out) {
    *out = 0;
    if (!s.bSeen)
        return true;
    std::size_t i = 0;
    bool bNegative = false;
    if (i < s.size && (s.text[i] == '-' || s.text[i] == '+'))
        bNegative = s.text[i++] == '-';
    if (i == s.size)
        return false;
    long long value = 0;
    for (; i < s.size; ++i) {
        const char c = s.text[i];
        if (c < '0' || c > '9')
            return false;
        if (value <= max) // beyond it the clamp decides; no overflow
            value = value * 10 + (c - '0');
    }
    *out = bNegative ? 0 : static_cast<int>(value > max ? max : value);
    return true;
}
} // namespace

void MakeChallenge(const std::uint8_t* random, std::size_t n, char (&challenge)[kChallengeSize]) {
    auto byte = [&](std::size_t i) -> std::uint8_t { return random && i < n ? random[i] : 0; };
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
    std::memcpy(out + kInfoRequestPrefixSize, challenge, length);
    return total;
}

bool LooksLikeInfoResponse(const unsigned char* data, int n) {
    return data && n >= kResponseHeaderSize &&
           std::memcmp(data, kResponseHeader, kResponseHeaderSize) == 0;
}

bool ParseInfoResponse(const unsigned char* data, int n, const char* challenge, CServerInfo* info) {
    if (!info || !challenge || !LooksLikeInfoResponse(data, n) ||
        static_cast<std::size_t>(n) > kInfoResponseMaxSize)
        return false;
    const char* p = reinterpret_cast<const char*>(data) + kResponseHeaderSize;
    std::size_t left = static_cast<std::size_t>(n - kResponseHeaderSize);
    if (left > 0 && p[left - 1] == '\0')
        --left;
    if (left == 0 || p[0] != '\\' || std::memchr(p, '\0', left))
        return false;

    Slice host, map, clients, maxClients, mod, protocol, echoed;
    const struct {
        const char* key;
        Slice* slice;
    } known[] = {{"hostname", &host},   {"mapname", &map},
                 {"clients", &clients}, {"sv_maxclients", &maxClients},
                 {"modname", &mod},     {"protocol", &protocol},
                 {"challenge", &echoed}};

    std::size_t i = 1; // past the leading backslash
    for (;;) {
        // A key up to the next backslash, then a value up to the next one or the end.
        const char* key = p + i;
        const void* keyEnd = std::memchr(key, '\\', left - i);
        if (!keyEnd)
            return false; // a key without a value
        const std::size_t keySize =
            static_cast<std::size_t>(static_cast<const char*>(keyEnd) - key);
        if (keySize == 0)
            return false;
        i += keySize + 1;
        const char* value = p + i;
        const void* valueEnd = i < left ? std::memchr(value, '\\', left - i) : nullptr;
        const std::size_t valueSize =
            valueEnd ? static_cast<std::size_t>(static_cast<const char*>(valueEnd) - value)
                     : left - i;
        i += valueSize + 1;
        for (const auto& k : known) {
            if (!Equals(key, keySize, k.key))
                continue;
            if (k.slice->bSeen)
                return false; // told twice: which one holds is anybody's guess
            *k.slice = Slice{value, valueSize, true};
        }
        if (!valueEnd)
            break;
    }

    if (!echoed.bSeen || !Equals(echoed.text, echoed.size, challenge))
        return false;
    int nPlayers = 0, nMaxPlayers = 0, nProtocol = 0;
    if (!ReadNumber(clients, kMaxCount, &nPlayers) ||
        !ReadNumber(maxClients, kMaxCount, &nMaxPlayers) ||
        !ReadNumber(protocol, kMaxProtocol, &nProtocol))
        return false;
    CopySlice(info->m_strHostName, host);
    CopySlice(info->m_strMapName, map);
    CopySlice(info->m_strModName, mod);
    info->m_nPlayers = nPlayers;
    info->m_nMaxPlayers = nMaxPlayers;
    info->m_nProtocol = nProtocol;
    return true;
}
