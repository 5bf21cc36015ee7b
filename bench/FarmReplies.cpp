/*
 * Works out what a planned server sends back for one datagram. FarmReply picks the protocol by the
 * server's family, matches the request and builds the answer from the server's data alone, so
 * nothing is remembered between requests. An empty result means that the request gets no answer.
 */
#include "bench/FarmReplies.h"

#include "tools/fixtures/FakeDetailsServer.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/FakeQwServer.h"

#include <cstring>
#include <string_view>

namespace bench {
namespace {
constexpr std::uint8_t kServerInfoRequest[] = {0x80, 0x00, 0x00, 0x0C, 0x02, 'Q',
                                               'U',  'A',  'K',  'E',  0x00, 0x01};
constexpr std::uint8_t kPlayerRequestCode = 0x03;
// The space at the end is part of the prefix, so that the challenge starts right after it. The
// letter after the last \xFF must not be a hex digit, or it would be read as part of the escape.
constexpr std::string_view kGetInfo = "\xFF\xFF\xFF\xFFgetinfo ";
constexpr std::string_view kGetStatus = "\xFF\xFF\xFF\xFFgetstatus ";
constexpr std::string_view kQwStatus = "\xFF\xFF\xFF\xFFstatus ";
constexpr std::string_view kQwPing = "\xFF\xFF\xFF\xFFk\n";
constexpr std::string_view kPingStatus = "\xFF\xFF\xFF\xFFpingstatus";

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The challenge a text query carries: the rest of the datagram, up to a
// line end.
std::string Challenge(std::string_view request, std::size_t prefix) {
    // The caller has matched the prefix, so it lies within the request. Without a line end,
    // find_first_of gives npos and the whole rest is taken: both "getinfo abc" and "getinfo abc\n"
    // yield "abc".
    std::string_view rest = request.substr(prefix);
    return std::string(rest.substr(0, rest.find_first_of("\r\n")));
}

// DarkPlaces tells its status as the info pairs, then one line a player.
std::string DarkPlacesStatus(const ServerFarm::Server& s, const std::string& challenge) {
    std::string text = "\xFF\xFF\xFF\xFFstatusResponse\n\\gamename\\DarkPlaces-Quake\\modname\\"
                       "id1\\gameversion\\0\\sv_maxclients\\" +
                       std::to_string(s.maxPlayers) + "\\clients\\" +
                       std::to_string(s.players.size()) + "\\bots\\0\\mapname\\" + s.mapName +
                       "\\hostname\\" + s.hostName + "\\protocol\\3\\challenge\\" + challenge +
                       "\n";
    for (const ServerFarm::Player& p : s.players)
        text += std::to_string(p.frags) + " " + std::to_string(p.ping) + " \"" + p.name + "\"\n";
    return text;
}

// An mvdsv status 183: the server info line, a line a client, one NUL.
std::string QuakeWorldStatus(const ServerFarm::Server& s) {
    std::vector<std::string> clients;
    int userId = 1;
    for (const ServerFarm::Player& p : s.players) {
        const int frags = p.bSpectator ? -9999 : p.frags;
        const int ping = p.bSpectator ? -p.ping : p.ping;
        clients.push_back(std::to_string(userId++) + " " + std::to_string(frags) + " 12 " +
                          std::to_string(ping) + " \"" + (p.bSpectator ? "\\s\\" : "") + p.name +
                          "\" \"base\" 4 11 \"red\"");
    }
    std::string text = "\xFF\xFF\xFF\xFFn" + fixtures::FakeQwServer::StatusText(
                                                 s.hostName, s.mapName, s.maxPlayers, clients);
    // A proxy tells itself by its version.
    const std::string mvdsv = "MVDSV 0.35";
    // Only a server with a pingStatus is made a proxy, the same condition under which FarmReply
    // answers the pingstatus request.
    if (!s.pingStatus.empty() && text.find(mvdsv) != std::string::npos)
        text.replace(text.find(mvdsv), mvdsv.size(), "qwfwd 1.2");
    // The string counts this NUL in its size, and Bytes copies by size, so it is sent too.
    text.push_back('\0');
    return text;
}

std::vector<std::uint8_t> NetQuakeReply(const ServerFarm::Server& s, const std::uint8_t* data,
                                        std::size_t n) {
    // The length is compared first, so memcmp never reads past the datagram.
    if (n == sizeof kServerInfoRequest && std::memcmp(data, kServerInfoRequest, n) == 0)
        return fixtures::FakeQuakeServer::BuildReply(FarmServerText(s), s.hostName, s.mapName,
                                                     static_cast<int>(s.players.size()),
                                                     s.maxPlayers);
    // The player request: the control header, its code and the player's number.
    if (n == 6 && data[0] == 0x80 && data[1] == 0x00 && data[2] == 0x00 && data[3] == 0x06 &&
        data[4] == kPlayerRequestCode && data[5] < s.players.size()) {
        // The player number counts from zero and was checked against the list: with three players,
        // 0 to 2 are answered and 3 gets nothing.
        const ServerFarm::Player& p = s.players[data[5]];
        fixtures::FakeDetailsServer::Player player;
        player.name = p.name;
        player.frags = p.frags;
        player.ping = p.ping;
        player.connectSeconds = 600;
        player.shirt = 4;
        player.pants = 11;
        return fixtures::FakeDetailsServer::PlayerReply(data[5], player);
    }
    return {};
}
} // namespace

std::string FarmServerText(const ServerFarm::Server& server) {
    // A colon in the address marks IPv6, which needs brackets to keep the port apart: fd77::5 with
    // port 26000 gives [fd77::5]:26000.
    const bool bIpv6 = server.address.find(':') != std::string::npos;
    return (bIpv6 ? "[" + server.address + "]" : server.address) + ":" +
           std::to_string(server.port);
}

std::vector<std::uint8_t> FarmReply(const ServerFarm::Server& server, const std::uint8_t* data,
                                    std::size_t n) {
    // The view carries its length, so the datagram needs no closing NUL and may hold zero bytes.
    const std::string_view request(reinterpret_cast<const char*>(data), n);
    switch (server.family) {
    case GameFamily::NetQuake:
        return NetQuakeReply(server, data, n);
    case GameFamily::DarkPlaces:
        // On a datagram shorter than the prefix, substr gives what there is, which then compares
        // unequal.
        if (request.substr(0, kGetInfo.size()) == kGetInfo)
            return fixtures::FakeQuakeServer::BuildInfoResponse(
                server.hostName, server.mapName, static_cast<int>(server.players.size()),
                server.maxPlayers, "id1", 3, Challenge(request, kGetInfo.size()));
        if (request.substr(0, kGetStatus.size()) == kGetStatus)
            return Bytes(DarkPlacesStatus(server, Challenge(request, kGetStatus.size())));
        return {};
    case GameFamily::QuakeWorld:
        // The whole datagram must match, line end included. The answer is the single byte l,
        // without the four 0xFF bytes that open the status reply.
        if (request == kQwPing)
            return {'l'};
        if (request.substr(0, kQwStatus.size()) == kQwStatus)
            return Bytes(QuakeWorldStatus(server));
        if (request == kPingStatus && !server.pingStatus.empty())
            return server.pingStatus;
        return {};
    }
    return {};
}

} // namespace bench
