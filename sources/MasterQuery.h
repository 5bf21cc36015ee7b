// One master server asked for its lists, as a run that never waits itself:
// the name is looked up in both families, and to each address found (one
// IPv4, one IPv6) one request per game goes out over that family's socket,
// each once the list before has ended; datagrams of that address and port
// are gathered until every list of both has ended, the master falls silent (each list
// datagram starts the silence anew) or a limit of time, servers, datagrams
// or bytes is reached.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Resolver.h"
#include "platform/os/Run.h"
#include "servers/ServerAddress.h"
#include "servers/ServerInfo.h"
#include "sources/MasterLeg.h"
#include "sources/MasterReply.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct MasterQueryOptions {
    int nWaitMs = 800; // the longest silence of the master
    // The longest the whole exchange may take, so that a master that drips
    // datagrams cannot hold the run.
    int nMaxTotalMs = 16000;
    MasterLimits limits;
    // A QuakeWorld master is asked once, games or not; its list ends when it
    // falls silent, which is then the whole list.
    MasterProtocol protocol = MasterProtocol::DpMaster;
};

class CMasterQuery final : public IRun {
public:
    enum class Outcome {
        Running,
        Complete,     // every list ended
        Partial,      // some replies, then silence or the time limit
        Silent,       // no reply at all
        Limited,      // a limit on servers, datagrams or bytes was reached
        BadHost,      // the text names no host or a bad port
        LookupFailed, // the name did not resolve
        Refused,      // the master's port refused the request, or no socket
        Stopped,
    };

    // pszHostText: "host" or "host:port" (27950, or 27000 for QuakeWorld,
    // without one); games: the game names to ask for, not used for QuakeWorld.
    // The lookup starts at once; the time limits count from here.
    CMasterQuery(const char* pszHostText, const std::vector<std::string>& games,
                 const MasterQueryOptions& options, IClock& clock);

    // The sockets once the requests are out; none while the name is looked up.
    std::vector<Wait> Fds() const override;
    // The end of the silence or of the whole exchange, whichever is first;
    // soon while a lookup runs, for it tells its end to nobody.
    TimePoint NextDue() const override;
    void Process(const Ready& ready, TimePoint now) override;
    // Ends the query at once; what was gathered stays.
    void Stop() override;
    bool Finished() const override { return m_outcome != Outcome::Running; }
    IClock& Clock() const { return m_clock; }
    Outcome GetOutcome() const { return m_outcome; }
    // True while the name is still being looked up.
    bool Resolving() const { return m_phase == Phase::Resolving; }

    const char* Host() const { return m_host.c_str(); }
    std::uint16_t Port() const { return m_nPort; }
    std::uint32_t Ip() const { return m_ip; } // once looked up; network order; 0: none
    // The master's IPv6 address once looked up, when it has one.
    bool HasIpv6() const { return m_bHas6; }
    const NetIp& Ip6() const { return m_ip6; }
    // The servers in the order the master sent them, each once over both
    // families.
    const std::vector<ServerAddress>& Servers() const { return m_servers; }
    // Whether any list reply came.
    bool Answered() const;
    // The family its servers speak, as far as the master tells.
    ProtocolFamily Family() const;

    // The games that a request goes out for: blank-separated names of
    // printable characters, at most 8 of 63 characters each.
    static std::vector<std::string> SplitGames(const char* pszNames);

private:
    enum class Phase { Resolving, Waiting, Done };

    void BeginWaiting(TimePoint now);
    void Receive(TimePoint now);
    // Takes the servers the legs gathered since the last call.
    void Merge();
    // Ends the query once every leg has; false while one still runs.
    bool EndIfLegsDone();
    void End(Outcome outcome);

    std::string m_host;
    std::uint16_t m_nPort = 0;
    std::uint32_t m_ip = 0;
    NetIp m_ip6;
    bool m_bHas6 = false;
    std::vector<std::string> m_games;
    MasterQueryOptions m_options;
    Phase m_phase = Phase::Resolving;
    Outcome m_outcome = Outcome::Running;
    CHostLookup m_lookup;
    std::vector<std::unique_ptr<CMasterLeg>> m_legs;
    std::vector<std::size_t> m_merged; // per leg, its servers taken so far
    std::vector<ServerAddress> m_servers;
    std::unordered_set<ServerAddress> m_seen;
    IClock& m_clock;
    TimePoint m_started;
    TimePoint m_lastHeard;
    std::uint8_t m_buffer[8192] = {};
};
