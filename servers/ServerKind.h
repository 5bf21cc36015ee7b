// What a QuakeWorld address is by its "*version": a game server, a qwfwd
// proxy that forwards clients to game servers, or a QTV relay whose clients
// watch a stream. Proxies and relays are no games to join.
#pragma once

#include <cstdint>
#include <string_view>

enum class ServerKind : std::uint8_t {
    Game,
    Proxy, // qwfwd
    Qtv,   // a QTV relay (QTV, QTVGO, "qtv ...")
};

// The kind a "*version" value tells; anything unknown is a game server.
ServerKind KindOfVersion(std::string_view version);

// "game", "proxy" or "qtv", as the JSON names them.
const char* ServerKindWord(ServerKind kind);
