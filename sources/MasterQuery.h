// One master server asked for its lists, as a run that never waits itself:
// the name is looked up, one request per game goes out, each once the list
// before has ended, and datagrams of the master's own address and port are
// gathered until every list has ended, the master falls silent (each list
// datagram starts the silence anew) or a limit of time, servers, datagrams
// or bytes is reached.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/DatagramSocket.h"
#include "platform/os/Resolver.h"
#include "platform/os/Run.h"
#include "servers/ServerAddress.h"
#include "servers/ServerInfo.h"
#include "sources/MasterReply.h"

#include <string>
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
                 const MasterQueryOptions& options = {}, IClock& clock = RealClock());

    // The socket once the request is out; none while the name is looked up.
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

    const char* Host() const { return m_szHost; }
    std::uint16_t Port() const { return m_nPort; }
    std::uint32_t Ip() const { return m_ip; } // once looked up; network order
    // The servers in the order the master sent them.
    const std::vector<ServerAddress>& Servers() const { return m_collector.Servers(); }
    // Whether any list reply came.
    bool Answered() const { return m_collector.Replies() > 0; }
    // The family its servers speak, as far as the master tells.
    ProtocolFamily Family() const;

    // The games that a request goes out for: blank-separated names of
    // printable characters, at most 8 of 63 characters each.
    static std::vector<std::string> SplitGames(const char* pszNames);

private:
    enum class Phase { Resolving, Waiting, Done };

    void BeginWaiting(TimePoint now);
    // Sends the request for the next game; false when the query ended.
    bool AskNext(TimePoint now);
    void Receive(TimePoint now);
    void End(Outcome outcome);

    char m_szHost[256] = {};
    std::uint16_t m_nPort = 0;
    std::uint32_t m_ip = 0;
    std::vector<std::string> m_games;
    int m_nAsked = 0; // requests sent, one game after another
    MasterQueryOptions m_options;
    Phase m_phase = Phase::Resolving;
    Outcome m_outcome = Outcome::Running;
    CHostLookup m_lookup;
    CDatagramSocket m_socket;
    CMasterCollector m_collector;
    IClock& m_clock;
    TimePoint m_started;
    TimePoint m_lastHeard;
    TimePoint m_lastProcess;
    std::uint8_t m_buffer[8192] = {};
};
