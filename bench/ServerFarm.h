// Many fake Quake servers behind one UDP socket: it listens on every address
// of a namespace and answers the server-information request from the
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
    // Destination address (network byte order) to its reply; an empty reply
    // for a server that stays quiet.
    std::map<std::uint32_t, std::vector<std::uint8_t>> m_replies;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_nRequests{0};
    std::atomic<std::uint64_t> m_nReplies{0};
    std::thread m_thread;
};

} // namespace bench
