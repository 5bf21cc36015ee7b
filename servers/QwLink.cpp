#include "servers/QwLink.h"

#include "servers/NumberReader.h"

#include <cctype>
#include <string_view>

namespace {
bool IsNameByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The test for ASCII comes first, so the locale cannot let other letters through isalnum.
    return u < 128 && (std::isalnum(u) || c == '.' || c == '-');
}

bool IsHost(std::string_view host) {
    if (host.empty() || host.size() > 255)
        return false;
    if (host.front() == '[') {
        // The shortest bracketed host is "[::]". Only the kind of characters is checked here, not
        // whether they form an IPv6 address.
        if (host.size() < 4 || host.back() != ']')
            return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return false;
        return true;
    }
    if (host.front() == '-' || host.front() == '.')
        return false;
    for (char c : host)
        if (!IsNameByte(c))
            return false;
    return true;
}

// The prefix must be given in lower case, as only the text is lowered.
bool IsLowerPrefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
} // namespace

bool ParseQwLink(const std::string& text, QwLink* pLink) {
    std::string_view rest(text);
    if (!pLink || text.size() > 512 || !IsLowerPrefix(rest, "qw://"))
        return false;
    rest.remove_prefix(5);
    const std::size_t slash = rest.find('/');
    // Without a slash the position is npos, and substr then takes all that is left.
    const std::string_view authority = rest.substr(0, slash);
    std::string_view action = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    if (action.size() > 1 && action.back() == '/')
        action.remove_suffix(1);
    QwLink link;
    if (action.empty())
        link.way = WayIn::Join;
    else if (action == "observe")
        link.way = WayIn::Spectate;
    else if (action == "qtvplay")
        link.way = WayIn::WatchQtv;
    else
        return false;

    std::string_view hostPort = authority;
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        // Only a stream's id stands before the host.
        if (link.way != WayIn::WatchQtv || at == 0 || at > 9)
            return false;
        for (char c : authority.substr(0, at))
            if (c < '0' || c > '9')
                return false;
        hostPort = authority.substr(at + 1);
    } else if (link.way == WayIn::WatchQtv) {
        return false;
    }
    // The last colon is the one before the port, since an IPv6 host has colons of its own:
    // "[::1]:27500" splits after the bracket.
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string_view::npos || !IsHost(hostPort.substr(0, colon)))
        return false;
    if (hostPort.front() == '[' && hostPort[colon - 1] != ']')
        return false;
    const std::string_view digits = hostPort.substr(colon + 1);
    int port = 0;
    // ParseDecimal would accept a sign, so the first byte must be a digit. Its upper bound lies
    // above 65535 because it clamps: 70000 comes back as 70000 and is refused, where a bound of
    // 65535 would turn it into a valid port.
    if (digits.empty() || digits.size() > 5 ||
        !std::isdigit(static_cast<unsigned char>(digits[0])) ||
        !ParseDecimal(digits, 0, 99999, port) || port < 1 || port > 65535)
        return false;
    link.host = std::string(hostPort.substr(0, colon));
    link.port = static_cast<std::uint16_t>(port);
    // The stream keeps the id, host and port together, while link.host is without the id.
    if (link.way == WayIn::WatchQtv)
        link.stream = std::string(authority);
    *pLink = link;
    return true;
}

std::string RefusedLinkText(const std::string& text) {
    std::string shown;
    // The cut bounds the message, and control bytes become '?' so that a line break in the link
    // cannot split it.
    for (char c : text.substr(0, 200))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return "Not a QuakeWorld link Varn can follow: \"" + shown +
           "\" (qw://host:port/, qw://host:port/observe or qw://id@host:port/qtvplay)";
}
