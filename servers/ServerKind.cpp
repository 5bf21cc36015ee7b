/*
 * Sorts servers into game, proxy and relay by how their version text begins, ignoring ASCII case,
 * and gives each kind its word.
 */
#include "servers/ServerKind.h"

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // Keeps text[i] below within the view, which need not end in a zero.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // Only text is folded, so prefix must be given in lower case.
        if (c != prefix[i])
            return false;
    }
    return true;
}
} // namespace

ServerKind KindOfVersion(std::string_view version) {
    if (StartsWithNoCase(version, "qwfwd"))
        return ServerKind::Proxy;
    // "QTV 1.12", "QTVGO 0.9", "qtv 1.3": every relay's name begins so.
    if (StartsWithNoCase(version, "qtv"))
        return ServerKind::Qtv;
    return ServerKind::Game;
}

const char* ServerKindWord(ServerKind kind) {
    switch (kind) {
    case ServerKind::Proxy:
        return "proxy";
    case ServerKind::Qtv:
        return "qtv";
    case ServerKind::Game:
        break;
    }
    return "game";
}
