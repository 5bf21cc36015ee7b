/*
 * Turns the JSON text into a list of checked servers. ReadHubServers first judges the text as a
 * whole, then takes each element through its depth, address and duplicate checks before reading
 * the optional country and stream. Trouble with the whole text or with nesting gives false and an
 * empty list, a bad or repeated address skips one element, and a bad country or stream only leaves
 * that field empty. SplitAddress holds the rules for host and port for both the address and the
 * stream.
 */
#include "sources/HubServers.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace {
constexpr std::size_t kMaxHostLength = 253;
constexpr std::size_t kMaxStreamLength = 300;

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

// "host:port" with a host of letters, digits, dots and hyphens and a port
// of 1 to 65535; IPv6 is not what the hub lists.
bool SplitAddress(const std::string& text, std::string& host, std::uint16_t& port) {
    // The colon's index is also the host's length, so one test covers an empty and an overlong
    // host. With the last colon taken, an IPv6 address keeps colons in its host part and fails the
    // character check.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon > kMaxHostLength)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!IsHostCharacter(text[i]))
            return false;
    const std::string digits = text.substr(colon + 1);
    // Five digits reach 99999 at most, so the sum below cannot overflow before the range check.
    // Leading zeros count as digits: "00080" is port 80, "027500" is refused.
    if (digits.empty() || digits.size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    // The outputs are written only once everything has passed; a refusal leaves them as they were.
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

std::string CountryCode(const QJsonValue& geo) {
    const QString cc = geo.toObject().value(QStringLiteral("cc")).toString();
    // isLetter also accepts letters outside ASCII, hence the bound of 127. A missing or wrongly
    // typed "geo" or "cc" arrives here as an empty string and fails the length test.
    if (cc.size() != 2 || !cc[0].isLetter() || !cc[1].isLetter() || cc[0].unicode() > 127 ||
        cc[1].unicode() > 127)
        return "";
    return cc.toUpper().toStdString();
}

// "<id>@host:port", the id a number: nothing else reaches a command line.
std::string Stream(const QJsonValue& extra) {
    // Qt yields an empty object or string for a missing or mistyped step, so the chain needs no
    // checks between and ends as "" without an '@'.
    const std::string url = extra.toObject()
                                .value(QStringLiteral("qtv_stream"))
                                .toObject()
                                .value(QStringLiteral("url"))
                                .toString()
                                .toStdString();
    const std::size_t at = url.find('@');
    if (url.size() > kMaxStreamLength || at == std::string::npos || at == 0)
        return "";
    for (std::size_t i = 0; i < at; ++i)
        if (url[i] < '0' || url[i] > '9')
            return "";
    std::string host;
    std::uint16_t port = 0;
    // The split is only a test; the text is returned as it came. A second '@' falls into the host
    // part and is refused there.
    return SplitAddress(url.substr(at + 1), host, port) ? url : "";
}

// Counts nested arrays and objects: a plain value is 0, [[1]] is 2. nLimit stops the recursion, so
// hostile nesting cannot exhaust the stack; with a limit of 16 the result never passes 17, which
// is still enough for the caller to see the excess.
int Depth(const QJsonValue& value, int nLimit) {
    if (nLimit < 0)
        return 0;
    int nDeepest = 0;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            nDeepest = std::max(nDeepest, Depth(item, nLimit - 1));
        return 1 + nDeepest;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            nDeepest = std::max(nDeepest, Depth(it.value(), nLimit - 1));
        return 1 + nDeepest;
    }
    return 0;
}
} // namespace

bool ReadHubServers(const std::string& text, std::vector<HubServer>& servers, std::string& reason,
                    const HubLimits& limits) {
    servers.clear();
    if (text.size() > limits.nMaxBytes) {
        reason = "the list is larger than " + std::to_string(limits.nMaxBytes) + " bytes";
        return false;
    }
    QJsonParseError error{};
    // fromRawData wraps the bytes without copying them, so text must stay alive and unchanged
    // while it is parsed.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        reason = "not JSON: " + error.errorString().toStdString();
        return false;
    }
    if (!document.isArray()) {
        reason = "not a list of servers";
        return false;
    }
    std::unordered_set<std::string> seen;
    for (const QJsonValue& item : document.array()) {
        // One element nested too deep refuses the whole list, so the servers gathered before it
        // are dropped too.
        if (Depth(item, limits.nMaxDepth) > limits.nMaxDepth) {
            servers.clear();
            reason = "a server nested deeper than " + std::to_string(limits.nMaxDepth);
            return false;
        }
        if (servers.size() >= limits.nMaxServers)
            break;
        // An item that is no object becomes an empty one, has no address and is skipped below.
        const QJsonObject element = item.toObject();
        HubServer server;
        const std::string address =
            element.value(QStringLiteral("address")).toString().toStdString();
        if (!SplitAddress(address, server.host, server.port))
            continue;
        // One server however its address is spelt: "Host:027500" is "host:27500".
        std::string key = server.host;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The first spelling wins and keeps its own country and stream. Only the key is in lower
        // case; server.host stays as the hub wrote it.
        if (!seen.insert(key + ':' + std::to_string(server.port)).second)
            continue;
        server.country = CountryCode(element.value(QStringLiteral("geo")));
        server.qtvStream = Stream(element.value(QStringLiteral("extra_info")));
        servers.push_back(std::move(server));
    }
    return true;
}
