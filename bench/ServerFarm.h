// Many fake Quake servers behind one UDP socket: it listens on every address
// of a namespace and answers the server-information request (and the player
// requests after it), or getstatus for a server of the text queries, from the
// address it was sent to, for the addresses that answer; the others receive
// and stay quiet. One thread for all of them, so a thousand cost no more
// than one. It stops when destroyed, and by itself after its lifetime.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fixtures {
class NetNamespace;
}

namespace bench {

class ServerFarm {
public:
    struct Server {
        std::string address;  // dotted quad, already given to the namespace
        std::string hostName; // what the reply names
        bool bAnswer;         // false: the request is taken and not answered
        int nPlayers = 0;
        bool bTextQueries = false; // answers getstatus, not the 12-byte request
    };

    // Opens the socket inside the namespace; Ok() tells whether it could.
    ServerFarm(const fixtures::NetNamespace& ns, const std::vector<Server>& servers,
               std::uint16_t port, int lifetimeMs);
    ~ServerFarm();
    ServerFarm(const ServerFarm&) = delete;
    ServerFarm& operator=(const ServerFarm&) = delete;

    bool Ok() const { return m_fd >= 0; }
    // Requests received for a listed address, and replies sent.
    std::uint64_t Requests() const { return m_nRequests; }
    std::uint64_t Replies() const { return m_nReplies; }

private:
    void Run(int lifetimeMs);

    int m_fd = -1;
    struct Answers {
        Server server;
        std::vector<std::uint8_t> reply; // to the 12-byte request; empty: quiet
    };
    // The reply to the datagram, or nothing.
    static std::vector<std::uint8_t> Answer(const Answers& answers, const std::uint8_t* data,
                                            std::size_t n);
    // By destination address, in network byte order.
    std::map<std::uint32_t, Answers> m_replies;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_nRequests{0};
    std::atomic<std::uint64_t> m_nReplies{0};
    std::thread m_thread;
};

} // namespace bench
