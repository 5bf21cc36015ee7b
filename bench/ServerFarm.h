// Many fake game servers behind a few UDP sockets: one per address family
// and port, listening on every address of a namespace and answering from
// the address a request was sent to. Each server speaks one family and only
// its own queries, as the real ones do: NetQuake the server-information and
// player requests, DarkPlaces getinfo and getstatus, QuakeWorld (mvdsv-like)
// status and its ping. A quiet server receives and never answers. One
// thread for all of them, so a thousand cost no more than one. It stops when
// destroyed, and by itself after its lifetime.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fixtures {
class NetNamespace;
}

namespace bench {

enum class GameFamily { NetQuake, DarkPlaces, QuakeWorld };

class ServerFarm {
public:
    struct Player {
        std::string name;
        int frags = 0;
        int ping = 0;
        bool bSpectator = false; // told by QuakeWorld servers only
    };
    struct Server {
        std::string address; // dotted quad or IPv6 text, already given to the namespace
        std::uint16_t port = 26000;
        GameFamily family = GameFamily::NetQuake;
        std::string hostName; // what the reply names
        std::string mapName = "e1m1";
        int maxPlayers = 16;
        std::vector<Player> players;
        bool bAnswer = true; // false: every request is taken and not answered
        // Not empty: a qwfwd proxy (QuakeWorld only), whose status names
        // qwfwd and whose pingstatus reply is this datagram.
        std::vector<std::uint8_t> pingStatus;
    };

    // Opens the sockets inside the namespace; Ok() tells whether it could.
    ServerFarm(const fixtures::NetNamespace& ns, const std::vector<Server>& servers,
               int lifetimeMs);
    ~ServerFarm();
    ServerFarm(const ServerFarm&) = delete;
    ServerFarm& operator=(const ServerFarm&) = delete;

    bool Ok() const { return m_bOk; }
    // Requests received for a listed server, and replies sent.
    std::uint64_t Requests() const { return m_nRequests; }
    std::uint64_t Replies() const { return m_nReplies; }

private:
    struct Socket {
        int fd = -1;
        bool bIpv6 = false;
        std::uint16_t port = 0;
    };
    void Run(int lifetimeMs);
    void Serve(const Socket& socket);
    // The reply datagram to a request, or nothing.
    std::vector<std::uint8_t> Answer(const Server& server, const std::uint8_t* data,
                                     std::size_t n) const;

    bool m_bOk = false;
    std::vector<Socket> m_sockets;
    // Address text in its normal form, and port, to the server there.
    std::map<std::pair<std::string, std::uint16_t>, Server> m_servers;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_nRequests{0};
    std::atomic<std::uint64_t> m_nReplies{0};
    std::thread m_thread;
};

} // namespace bench
