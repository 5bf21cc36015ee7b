#include "probe/ProbeRun.h"

#include "platform/os/DatagramSocket.h"
#include "platform/os/EchoSocket.h"
#include "platform/os/PollWait.h"
#include "probe/InfoResponse.h"
#include "probe/ProbeOutcome.h"
#include "probe/QueryPace.h"
#include "probe/ServerReply.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <queue>
#include <random>
#include <unordered_map>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kQueryWaits = 3;
// The reply to the 12-byte request fits the 255 bytes its readers have
// always had; the buffer takes an infoResponse too.
constexpr int kServerReplyMaxSize = 255;
constexpr std::size_t kReceiveBufferSize = kInfoResponseMaxSize;
// Room for the packets of a few milliseconds at full rate, no more.
constexpr double kBurstSeconds = 0.005;
constexpr double kMaxBurst = 20.0;

enum class Phase { Queued, Running, Done, Stopped };
enum class Query { Off, Due, Waiting, Answered, Unanswered };

struct Server {
    CServerInfo* info = nullptr;
    ServerAddress addr;
    Phase phase = Phase::Queued;
    ProbeOutcome outcome;
    int nEchoesToSend = 0;
    int nEchoesPending = 0;
    Query query = Query::Off;
    WallTime querySentWall; // for the round trip of the 12-byte request
    WallTime infoSentWall;  // for the round trip of getinfo
    char challenge[kChallengeSize] = {};
    // The query's waits as one-at-a-time probing has them: the current wait
    // began at waitStart, nWaitsUsed of the three are spent.
    Clock::time_point waitStart;
    int nWaitsUsed = 0;
    Clock::time_point queryDeadline;
};

struct EchoRequest {
    std::size_t server = 0;
    std::uint32_t ip = 0;
    WallTime sentWall;
    Clock::time_point deadline;
};

struct Deadline {
    Clock::time_point when;
    std::size_t server;
    bool bEcho;
    std::uint16_t sequence;
    bool operator>(const Deadline& other) const { return when > other.when; }
};

int WholeMs(Clock::duration d) {
    const auto ms = std::chrono::duration_cast<milliseconds>(d).count();
    return ms < 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1 << 30));
}

// Rounded up, so a wait never ends just before what it waits for.
int CeilMs(Clock::duration d) {
    if (d <= Clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<milliseconds>(d).count();
    return static_cast<int>(std::min<long long>(ms, 1 << 30));
}
} // namespace

struct CProbeRun::Impl {
    explicit Impl(const ProbeOptions& o) : options(o) {
        options.nPings = std::max(0, options.nPings);
        options.nPingWaitMs = std::max(0, options.nPingWaitMs);
        options.nQueryWaitMs = std::max(0, options.nQueryWaitMs);
        options.nMaxInFlight = std::max(1, options.nMaxInFlight);
        options.nSendRate = std::max(1, options.nSendRate);
        burst = std::clamp(options.nSendRate * kBurstSeconds, 1.0, kMaxBurst);
        tokens = burst;
    }

    ProbeOptions options;
    std::vector<Server> servers;
    std::size_t nextToStart = 0;
    std::vector<std::size_t> running; // in the order they started
    std::vector<CServerInfo*> completed;
    int nDone = 0;
    bool bOpened = false;
    bool bStopped = false;

    CEchoSocket echo;
    CDatagramSocket udp;
    std::uint16_t nextSequence = 1;
    std::unordered_map<std::uint16_t, EchoRequest> echoes;
    std::unordered_map<std::uint64_t, std::size_t> queries; // waiting, by ip:port
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines;

    std::mt19937_64 random{RunSeed()};

    double burst = 1.0;
    double tokens = 1.0;
    Clock::time_point lastRefill = Clock::now();

    void Open() {
        bOpened = true;
        if (options.bPing)
            echo.Open();
        // A port of its own: the socket is unconnected, and a fixed port that
        // another program (a local server, a second Varn) also binds with
        // address reuse would take the replies meant for this run.
        if (options.bQuery)
            udp.Open(0);
    }

    // Seeded anew for each run, so that challenges cannot be foretold from
    // an earlier run's.
    static std::uint64_t RunSeed() {
        std::uint64_t seed = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            seed ^= static_cast<std::uint64_t>(device()) << 32 | device();
        } catch (...) {
            // No entropy source: the clock alone still differs per run.
        }
        return seed;
    }

    void Refill(Clock::time_point now) {
        const double seconds = std::chrono::duration<double>(now - lastRefill).count();
        lastRefill = now;
        if (seconds > 0)
            tokens = std::min(burst, tokens + seconds * options.nSendRate);
    }

    bool TakeToken() {
        if (tokens < 1.0)
            return false;
        tokens -= 1.0;
        return true;
    }

    Clock::time_point NextToken(Clock::time_point now) const {
        if (tokens >= 1.0)
            return now;
        const double seconds = (1.0 - tokens) / options.nSendRate;
        return now +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    void Start(std::size_t index) {
        Server& s = servers[index];
        s.phase = Phase::Running;
        s.addr = s.info->m_addr;
        if (options.bPing && echo.IsOpen()) {
            s.outcome.bEchoRan = true;
            s.outcome.echo.nRequested = options.nPings;
            s.nEchoesToSend = options.nPings;
        }
        if (options.bQuery) {
            // The mark tells of this probe's query alone.
            s.info->m_bNoResponse = 0;
            if (udp.IsOpen()) {
                s.query = Query::Due;
            } else {
                // No socket: the names go as they would before a send.
                ClearTold(s.info);
            }
        }
        running.push_back(index);
        FinishIfDone(index);
    }

    bool IsDone(const Server& s) const {
        return s.nEchoesToSend == 0 && s.nEchoesPending == 0 && s.query != Query::Due &&
               s.query != Query::Waiting;
    }

    void FinishIfDone(std::size_t index) {
        Server& s = servers[index];
        if (s.phase != Phase::Running || !IsDone(s))
            return;
        StoreOutcome(s.outcome, s.info);
        s.phase = Phase::Done;
        running.erase(std::find(running.begin(), running.end(), index));
        completed.push_back(s.info);
        ++nDone;
    }

    std::uint16_t FreeSequence() {
        // Unique among the requests still waiting; the 16 bits wrap only after
        // far more requests than can be waiting at once.
        while (echoes.count(nextSequence))
            ++nextSequence;
        return nextSequence++;
    }

    void SendEcho(std::size_t index) {
        Server& s = servers[index];
        --s.nEchoesToSend;
        const std::uint16_t sequence = FreeSequence();
        EchoRequest request;
        request.server = index;
        request.ip = s.addr.ip;
        if (!echo.Send(s.addr.ip, sequence, &request.sentWall)) {
            ++s.outcome.echo.nTimeouts; // as a request that nobody answered
            return;
        }
        const Clock::time_point sent = Clock::now();
        request.deadline = sent + milliseconds(options.nPingWaitMs);
        echoes[sequence] = request;
        ++s.nEchoesPending;
        deadlines.push({request.deadline, index, true, sequence});
    }

    // What a query's answer tells goes before it is sent.
    static void ClearTold(CServerInfo* info) {
        info->m_szHostName[0] = '\0';
        info->m_szMapName[0] = '\0';
        info->m_szModName[0] = '\0';
        info->m_nProtocol = 0;
    }

    void NewChallenge(Server& s) {
        std::uint8_t bytes[kChallengeRandomBytes];
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            if (i % 8 == 0)
                bits = random();
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * (i % 8)));
        }
        MakeChallenge(bytes, sizeof bytes, s.challenge);
    }

    // Both requests go as one exchange: getinfo first, for a DarkPlaces
    // server answers one query a second from an address and ignores the
    // 12-byte request on its own protocol; the 12-byte request right after,
    // for the servers that know nothing else.
    void SendQuery(std::size_t index) {
        Server& s = servers[index];
        ClearTold(s.info);
        NewChallenge(s);
        unsigned char request[kInfoRequestMaxSize];
        const std::size_t size = BuildInfoRequest(s.challenge, request, sizeof request);
        // The results of the sends are not looked at: an unsent query is one
        // that nobody answers.
        udp.SendTo(s.addr.ip, s.addr.port, request, size, &s.infoSentWall);
        udp.SendTo(s.addr.ip, s.addr.port, kServerInfoRequest, kServerInfoRequestSize,
                   &s.querySentWall);
        // The second datagram's token is taken on credit; the sends after it
        // wait it off.
        tokens -= 1.0;
        const Clock::time_point sent = Clock::now();
        QueryPace::NoteSent(s.addr, sent);
        s.outcome.bQueryRan = true;
        s.query = Query::Waiting;
        s.waitStart = sent;
        s.nWaitsUsed = 0;
        s.queryDeadline = sent + milliseconds(options.nQueryWaitMs) * kQueryWaits;
        queries[ServerKey(s.addr)] = index;
        deadlines.push({s.queryDeadline, index, false, 0});
    }

    // Starts what the cap allows and sends what the pace allows. Returns the
    // time something held back may go, or max() when nothing is held back.
    Clock::time_point StartAndSend(Clock::time_point now) {
        Refill(now);
        while (running.size() < static_cast<std::size_t>(options.nMaxInFlight) &&
               nextToStart < servers.size())
            Start(nextToStart++);
        Clock::time_point held = Clock::time_point::max();
        bool bOutOfTokens = false;
        // Oldest first, so that servers finish and give up their place.
        const std::vector<std::size_t> order = running;
        for (const std::size_t index : order) {
            Server& s = servers[index];
            while (s.nEchoesToSend > 0 && TakeToken())
                SendEcho(index);
            if (s.nEchoesToSend > 0) {
                bOutOfTokens = true;
                break;
            }
            if (s.query == Query::Due) {
                const std::uint64_t key = ServerKey(s.addr);
                const Clock::time_point allowed = QueryPace::NextAllowed(s.addr, now);
                if (queries.count(key) || allowed > now) {
                    // Another server of the run waits on the same address, or
                    // the server was asked too recently.
                    held = std::min(held, queries.count(key) ? now + milliseconds(10) : allowed);
                } else if (TakeToken()) {
                    SendQuery(index);
                } else {
                    bOutOfTokens = true;
                    break;
                }
            }
            FinishIfDone(index);
        }
        while (running.size() < static_cast<std::size_t>(options.nMaxInFlight) &&
               nextToStart < servers.size())
            Start(nextToStart++);
        if (bOutOfTokens)
            held = std::min(held, NextToken(now));
        return held;
    }

    void EndQuery(std::size_t index, Query result) {
        Server& s = servers[index];
        s.query = result;
        s.outcome.bQueryAnswered = result == Query::Answered;
        queries.erase(ServerKey(s.addr));
        FinishIfDone(index);
    }

    // A datagram from the server that is no reply spends the wait it came in,
    // and the next wait starts then, as one-at-a-time probing has it.
    void SpendWait(std::size_t index, Clock::time_point at) {
        Server& s = servers[index];
        const Clock::duration wait = milliseconds(options.nQueryWaitMs);
        if (wait > Clock::duration::zero()) {
            const auto elapsed = (at - s.waitStart) / wait;
            if (elapsed > 0) {
                s.nWaitsUsed += static_cast<int>(elapsed);
                s.waitStart += wait * elapsed;
            }
        }
        ++s.nWaitsUsed;
        s.waitStart = at;
        if (s.nWaitsUsed >= kQueryWaits) {
            EndQuery(index, Query::Unanswered);
            return;
        }
        s.queryDeadline = at + wait * (kQueryWaits - s.nWaitsUsed);
        deadlines.push({s.queryDeadline, index, false, 0});
    }

    void TakeEchoReplies(Clock::time_point steadyNow, WallTime wallNow) {
        EchoReply reply;
        while (echo.IsOpen() && echo.Receive(reply)) {
            if (reply.identifier != echo.Identifier())
                continue;
            const auto it = echoes.find(reply.sequence);
            if (it == echoes.end() || it->second.ip != reply.ip)
                continue;
            const EchoRequest request = it->second;
            const Clock::time_point received = ToSteady(reply.received, steadyNow, wallNow);
            if (received > request.deadline)
                continue; // late: the wait decides
            echoes.erase(it);
            Server& s = servers[request.server];
            --s.nEchoesPending;
            ++s.outcome.echo.nAnswered;
            s.outcome.echo.nSum += static_cast<std::uint32_t>(WholeMs(
                std::chrono::duration_cast<Clock::duration>(reply.received - request.sentWall)));
            FinishIfDone(request.server);
        }
    }

    void TakeDatagrams(Clock::time_point steadyNow, WallTime wallNow) {
        unsigned char buffer[kReceiveBufferSize];
        DatagramEvent event;
        while (udp.IsOpen() && udp.Receive(buffer, sizeof buffer, event)) {
            const auto it = queries.find(ServerKey(ServerAddress{event.ip, event.port}));
            if (it == queries.end())
                continue; // nobody of this run asked that address
            const std::size_t index = it->second;
            Server& s = servers[index];
            if (event.kind == DatagramEvent::Kind::Unreachable) {
                EndQuery(index, Query::Unanswered);
                continue;
            }
            const Clock::time_point received = ToSteady(event.received, steadyNow, wallNow);
            if (received > s.queryDeadline)
                continue; // late: the wait decides
            if (event.kind == DatagramEvent::Kind::Datagram && TakeAnswer(s, buffer, event)) {
                EndQuery(index, Query::Answered);
                continue;
            }
            SpendWait(index, std::max(received, s.waitStart));
        }
    }

    // Whichever answer comes first is taken; the query then ends, and an
    // answer of the other kind that follows finds nobody waiting.
    static bool TakeAnswer(Server& s, const unsigned char* data, const DatagramEvent& event) {
        WallTime sent;
        if (LooksLikeInfoResponse(data, event.size)) {
            InfoReply reply;
            if (!ParseInfoResponse(data, event.size, s.challenge, &reply))
                return false;
            ApplyInfoReply(reply, *s.info);
            s.info->m_bSpeaksInfo = true;
            sent = s.infoSentWall;
        } else {
            NetQuakeReply reply;
            if (event.size > kServerReplyMaxSize || !ParseServerReply(data, event.size, &reply))
                return false;
            ApplyServerReply(reply, *s.info);
            s.info->m_bSpeaksInfo = false;
            sent = s.querySentWall;
        }
        s.outcome.nQueryRoundTrip = static_cast<int>(
            WholeMs(std::chrono::duration_cast<Clock::duration>(event.received - sent)));
        return true;
    }

    static Clock::time_point ToSteady(WallTime stamp, Clock::time_point steadyNow,
                                      WallTime wallNow) {
        const auto age = wallNow - stamp;
        if (age <= WallTime::duration::zero())
            return steadyNow;
        return steadyNow - std::chrono::duration_cast<Clock::duration>(age);
    }

    void TakeReplies() {
        const Clock::time_point steadyNow = Clock::now();
        const WallTime wallNow = std::chrono::system_clock::now();
        TakeEchoReplies(steadyNow, wallNow);
        TakeDatagrams(steadyNow, wallNow);
    }

    void EndDue(Clock::time_point now) {
        while (!deadlines.empty() && deadlines.top().when <= now) {
            const Deadline d = deadlines.top();
            deadlines.pop();
            Server& s = servers[d.server];
            if (d.bEcho) {
                const auto it = echoes.find(d.sequence);
                if (it == echoes.end() || it->second.server != d.server ||
                    it->second.deadline != d.when)
                    continue; // answered, or the number was taken again
                echoes.erase(it);
                --s.nEchoesPending;
                ++s.outcome.echo.nTimeouts;
                FinishIfDone(d.server);
            } else if (s.query == Query::Waiting && s.queryDeadline == d.when) {
                EndQuery(d.server, Query::Unanswered);
            }
        }
    }

    // Takes replies, ends what is due, sends what may go; the time of the
    // next thing to do.
    Clock::time_point Turn() {
        TakeReplies();
        const Clock::time_point now = Clock::now();
        EndDue(now);
        Clock::time_point next = StartAndSend(now);
        if (!deadlines.empty())
            next = std::min(next, deadlines.top().when);
        return next;
    }

    void StopNow() {
        bStopped = true;
        for (const std::size_t index : running) {
            Server& s = servers[index];
            // Echoes still waiting count neither way; a query still waiting
            // is one without an answer, one not yet sent never ran.
            StoreOutcome(s.outcome, s.info);
            s.phase = Phase::Stopped;
        }
        running.clear();
        echoes.clear();
        queries.clear();
        deadlines = {};
        echo.Close();
        udp.Close();
    }
};

CProbeRun::CProbeRun(const ProbeOptions& options) : m_impl(std::make_unique<Impl>(options)) {}

CProbeRun::~CProbeRun() = default;

void CProbeRun::Add(CServerInfo* info) {
    if (!info || m_impl->bStopped)
        return;
    Server s;
    s.info = info;
    m_impl->servers.push_back(s);
}

void CProbeRun::Step(int nMaxWaitMs) {
    Impl& r = *m_impl;
    if (r.bStopped)
        return;
    const Clock::time_point start = Clock::now();
    const Clock::time_point limit = start + milliseconds(std::max(0, nMaxWaitMs));
    if (!r.bOpened)
        r.Open();
    const Clock::time_point next = r.Turn();
    if (Finished())
        return;
    const Clock::time_point now = Clock::now();
    // Never past the caller's limit, even with a deadline rounded up.
    const int wait = std::min(CeilMs(std::min(next, limit) - now), WholeMs(limit - now));
    PollItem items[2];
    items[0].fd = r.echo.IsOpen() ? r.echo.Handle() : -1;
    items[1].fd = r.udp.IsOpen() ? r.udp.Handle() : -1;
    PollReadable(items, 2, wait);
    r.Turn();
}

std::vector<CServerInfo*> CProbeRun::TakeCompleted() {
    std::vector<CServerInfo*> out;
    out.swap(m_impl->completed);
    return out;
}

void CProbeRun::Stop() {
    if (!m_impl->bStopped)
        m_impl->StopNow();
}

bool CProbeRun::Finished() const {
    return m_impl->bStopped || m_impl->nDone == static_cast<int>(m_impl->servers.size());
}

int CProbeRun::Total() const {
    return static_cast<int>(m_impl->servers.size());
}

int CProbeRun::Done() const {
    return m_impl->nDone;
}

int CProbeRun::InFlight() const {
    return static_cast<int>(m_impl->running.size());
}
