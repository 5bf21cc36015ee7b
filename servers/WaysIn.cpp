/*
 * Answers, from one CServerInfo at a time, which ways into a server exist and which need a
 * password. The numeric rules go through RuleNumber, which gives 0 when a rule is absent or
 * unreadable. The stream goes through IsQtvStream wherever it comes from, so OffersWay and
 * QtvStreamOf agree on what counts as one. Nothing is kept between calls.
 */
#include "servers/WaysIn.h"

#include "servers/NumberReader.h"
#include "servers/ServerRules.h"

#include <cctype>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHostByte(char c) {
    // The cast keeps isalnum defined for bytes that are negative as char, and the bound shuts out
    // letters beyond ASCII that a locale may count as alphanumeric.
    return std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128;
}

int RuleNumber(const CServerInfo& info, const char* key, int high) {
    const std::string* value = RuleValue(info, key);
    int n = 0;
    if (!value || !ParseDecimal(*value, 0, high, n))
        return 0;
    return n;
}
} // namespace

int NeedPassBits(const CServerInfo& info) {
    return RuleNumber(info, "needpass", 7);
}

bool NeedsAnyPassword(const CServerInfo& info) {
    return NeedPassBits(info) != 0;
}

// The bits are tested one by one: a value of 5 (1 + 4) needs a password to join but none to
// spectate, though NeedsAnyPassword is true for it.
bool NeedsPassword(const CServerInfo& info, WayIn way) {
    switch (way) {
    case WayIn::Join:
        return (NeedPassBits(info) & kNeedPassPlayer) != 0;
    case WayIn::Spectate:
        return (NeedPassBits(info) & kNeedPassSpectator) != 0;
    case WayIn::WatchQtv:
        break;
    }
    return false;
}

bool IsQtvStream(const std::string& text) {
    const std::size_t at = text.find('@');
    const std::size_t colon = text.rfind(':');
    // The shortest text to pass here is like 1@a:2, with '@' at 1 and the colon at 3, so host
    // holds at least one character and front() below is valid.
    if (at == std::string::npos || at == 0 || at > 9 || colon == std::string::npos ||
        colon < at + 2)
        return false;
    for (std::size_t i = 0; i < at; ++i)
        if (!IsDigit(text[i]))
            return false;
    const std::string host = text.substr(at + 1, colon - at - 1);
    if (host.size() > 255)
        return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        for (std::size_t i = 1; i + 1 < host.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' &&
                host[i] != '.')
                return false;
    } else {
        for (char c : host)
            if (!IsHostByte(c) && c != '.' && c != '-')
                return false;
        if (host.front() == '-' || host.front() == '.')
            return false;
    }
    // The reader clamps, so the range is checked on a wider one.
    int port = 0;
    const std::string_view digits = std::string_view(text).substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || !IsDigit(digits[0]) ||
        !ParseDecimal(digits, 0, 99999, port))
        return false;
    // 70000 arrives here as read and is refused; clamped to 65535 it would pass.
    return port >= 1 && port <= 65535;
}

std::string QtvStreamOf(const CServerInfo& info) {
    // The stream line of the status reply, else a "qtv" key of the info.
    if (IsQtvStream(info.m_strQtvStream))
        return info.m_strQtvStream;
    const std::string* value = RuleValue(info, "qtv");
    return value && IsQtvStream(*value) ? *value : std::string();
}

int SpectatorSlots(const CServerInfo& info) {
    return RuleNumber(info, "maxspectators", 1000);
}

bool OffersWay(const CServerInfo& info, WayIn way) {
    switch (way) {
    case WayIn::Join:
        return true;
    case WayIn::Spectate:
        return info.m_family == ProtocolFamily::QuakeWorld && SpectatorSlots(info) > 0;
    case WayIn::WatchQtv:
        return !QtvStreamOf(info).empty();
    }
    return false;
}
