#include "probe/ProbeRun.h"

#include "platform/os/StampedReceive.h"

#include "probe/EchoTable.h"
#include "probe/PlayerRecord.h"
#include "probe/PlayerWalk.h"
#include "probe/ProbeOutcome.h"
#include "probe/ProbePlaces.h"
#include "probe/ProbeSockets.h"
#include "probe/QueryPace.h"
#include "probe/QueryWaits.h"
#include "probe/QwPing.h"
#include "probe/SendRate.h"
#include "probe/family/ProbeFamilies.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <queue>
#include <random>
#include <unordered_map>

namespace {
using std::chrono::milliseconds;
using Duration = TimePoint::duration;

// How soon a query held behind another of the run to the same address looks again.
constexpr auto kSameAddressRetry = milliseconds(10);

enum class Phase { Queued, Running, Done, Stopped };
// Gathering: the first part of a reply in parts came, the rest may follow.
enum class Query { Off, Due, Waiting, Gathering, Answered, Unanswered };

struct Server {
    CServerInfo* info = nullptr;
    ServerAddress addr;
    Phase phase = Phase::Queued;
    ProbeOutcome outcome;
    int nEchoesToSend = 0;
    int nEchoesPending = 0;
    Query query = Query::Off;
    ProtocolFamily family = ProtocolFamily::Unknown; // as known when it started
    FamilyExchange exchange;
    const IProbeFamily* pGathering = nullptr; // whose reply comes in parts
    const IProbeFamily* pPinger = nullptr;    // whose ping goes over the server's port
    CPlayerWalk walk;                         // a NetQuake server's players, after its reply
    CQwPingSeries udpPing; // a QuakeWorld server's ping where no echo socket opens
    CQueryWaits waits;
    ProbePlace place;
};

enum class Due { Echo, Query, Walk, UdpPing };

struct Deadline {
    TimePoint when;
    std::size_t server;
    Due kind;
    std::uint16_t sequence;
    bool operator>(const Deadline& other) const { return when > other.when; }
};

int WholeMs(Duration d) {
    const auto ms = std::chrono::duration_cast<milliseconds>(d).count();
    return ms < 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1 << 30));
}

// A wall-clock stamp of the kernel placed on the run's clock: as old, seen
// from now, as it is on the wall clock.
TimePoint ToRunTime(WallTime stamp, TimePoint now, WallTime wallNow) {
    const auto age = wallNow - stamp;
    if (age <= WallTime::duration::zero())
        return now;
    return now - std::chrono::duration_cast<Duration>(age);
}
} // namespace

struct CProbeRun::Impl {
    Impl(const ProbeOptions& o, CPacedClock& c)
        : options(o), clock(c), places(o.nMaxInFlight), sends(std::max(1, o.nSendRate)),
          walkSends(CSendRate::WalkRate(std::max(1, o.nSendRate))) {
        options.nPings = std::max(0, options.nPings);
        options.nPingWaitMs = std::max(0, options.nPingWaitMs);
        options.nQueryWaitMs = std::max(0, options.nQueryWaitMs);
        options.nMaxInFlight = std::max(1, options.nMaxInFlight);
        options.nSendRate = std::max(1, options.nSendRate);
    }

    ProbeOptions options;
    CPacedClock& clock;
    // Every server added, in order; the probe's own state only from its
    // start until it is done, for at 5,000 servers a state for each would be
    // most of the run's heap.
    struct Entry {
        CServerInfo* info = nullptr;
        std::unique_ptr<Server> state;
    };
    std::vector<Entry> servers;
    // Done in this turn: let go at its end, when nothing holds them any more.
    std::vector<std::size_t> finished;
    std::size_t nextToStart = 0;
    std::vector<std::size_t> running; // in the order they started
    CProbePlaces places;
    std::vector<CServerInfo*> completed;
    int nDone = 0;
    bool bOpened = false;
    bool bStopped = false;
    TimePoint nextDue = kNeverDue;

    CProbeSockets sockets;
    int nIpv6LeftOut = 0;
    CEchoTable echoes;
    std::unordered_map<ServerAddress, std::size_t> queries; // waiting, by address
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines;

    std::mt19937_64 random{RunSeed()};
    CProbeFamilies families;

    CSendRate sends;     // echoes, queries and the QuakeWorld ping
    CSendRate walkSends; // the NetQuake walk's requests

    void Open(TimePoint now) {
        bOpened = true;
        sends.Start(now);
        walkSends.Start(now);
        sockets.Open(options.bPing && options.bEchoSocket, options.bQuery);
    }

    // Seeded anew for each run, so that challenges cannot be foretold from
    // an earlier run's.
    static std::uint64_t RunSeed() {
        std::uint64_t seed =
            static_cast<std::uint64_t>(SteadyClock::now().time_since_epoch().count());
        try {
            std::random_device device;
            seed ^= static_cast<std::uint64_t>(device()) << 32 | device();
        } catch (...) {
            // No entropy source: the clock alone still differs per run.
        }
        return seed;
    }

    Server& At(std::size_t index) { return *servers[index].state; }
    const Server& At(std::size_t index) const { return *servers[index].state; }

    void LetFinishedGo() {
        for (const std::size_t index : finished)
            servers[index].state.reset();
        finished.clear();
    }

    bool TakeToken() { return sends.Take(); }

    bool HasPlace() const { return places.HasRoom(); }

    void StartWhatFits() {
        while (HasPlace() && nextToStart < servers.size())
            Start(nextToStart++);
    }

    void Start(std::size_t index) {
        servers[index].state = std::make_unique<Server>();
        Server& s = At(index);
        s.info = servers[index].info;
        s.phase = Phase::Running;
        s.addr = s.info->m_addr;
        if (!sockets.CanProbe(s.addr)) {
            // No IPv6 on this machine: nothing is sent, the record stays as
            // it is, and the run tells how many were left out.
            ++nIpv6LeftOut;
            running.push_back(index);
            FinishIfDone(index);
            return;
        }
        places.Hold(s.place);
        const bool bEchoOpen = sockets.EchoOpen(s.addr);
        if (options.bPing && bEchoOpen) {
            s.outcome.bEchoRan = true;
            s.outcome.echo.nRequested = options.nPings;
            s.nEchoesToSend = options.nPings;
        }
        s.outcome.bEchoUnavailable = options.bPing && !bEchoOpen;
        if (options.bQuery) {
            // The mark tells of this probe's query alone.
            s.info->m_bNoResponse = 0;
            s.family = s.info->m_family;
            if (sockets.UdpOpen(s.addr)) {
                s.query = Query::Due;
                const IProbeFamily* known = families.Of(s.family);
                if (known && known->PingsOverUdp())
                    BeginUdpPing(s, *known);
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
               !Listening(s);
    }

    // Something sent to the server's port may still be answered.
    static bool Listening(const Server& s) {
        return s.query == Query::Waiting || s.query == Query::Gathering || s.walk.Active() ||
               s.udpPing.Active();
    }

    // Where no echo socket opens, a QuakeWorld server's ping goes over UDP.
    void BeginUdpPing(Server& s, const IProbeFamily& family) {
        if (!s.outcome.bEchoUnavailable || s.outcome.bUdpPingRan)
            return;
        s.outcome.bUdpPingRan = true;
        s.pPinger = &family;
        s.udpPing.Begin(options.nPings);
    }

    // The address is free for another server of the run once nothing sent
    // there waits; the server is done when nothing is left to send either.
    void Settle(std::size_t index) {
        Server& s = At(index);
        if (!Listening(s)) {
            const auto it = queries.find(s.addr);
            if (it != queries.end() && it->second == index)
                queries.erase(it);
        }
        FinishIfDone(index);
    }

    void FinishIfDone(std::size_t index) {
        Server& s = At(index);
        if (s.phase != Phase::Running || !IsDone(s))
            return;
        s.outcome.udpPing = s.udpPing.Tally();
        StoreOutcome(s.outcome, s.info);
        const auto it = queries.find(s.addr);
        if (it != queries.end() && it->second == index)
            queries.erase(it);
        s.phase = Phase::Done;
        // What the reply was gathered in is the record's now.
        finished.push_back(index);
        places.Leave(s.place);
        running.erase(std::find(running.begin(), running.end(), index));
        completed.push_back(s.info);
        ++nDone;
    }

    // Sent everything, and had a whole wait for it: the place may go to a
    // server not yet asked.
    static void NoteSend(Server& s, TimePoint sent, int nWaitMs) {
        CProbePlaces::NoteSend(s.place, sent, milliseconds(nWaitMs));
    }

    // A walk holds no place: it only follows an answer, at its own pace.
    bool OnlyWaits(const Server& s) const {
        return s.nEchoesToSend == 0 && s.udpPing.ToSend() == 0 && s.query != Query::Due;
    }

    void SendEcho(std::size_t index, TimePoint now) {
        Server& s = At(index);
        --s.nEchoesToSend;
        const std::uint16_t sequence = echoes.NextSequence();
        EchoRequest request;
        request.server = index;
        request.to = s.addr;
        request.to.port = 0;
        if (!sockets.SendEcho(s.addr, sequence, &request.sentWall)) {
            ++s.outcome.echo.nTimeouts; // as a request that nobody answered
            return;
        }
        request.deadline = now + milliseconds(options.nPingWaitMs);
        echoes.Add(sequence, request);
        ++s.nEchoesPending;
        NoteSend(s, now, options.nPingWaitMs);
        deadlines.push({request.deadline, index, Due::Echo, sequence});
    }

    // What a query's answer tells goes before it is sent; a server that
    // does not answer has no players known.
    static void ClearTold(CServerInfo* info) {
        info->m_strHostName.clear();
        info->m_strMapName.clear();
        info->m_strModName.clear();
        info->m_nProtocol = 0;
        info->m_players.clear();
    }

    // A server of a known family gets its own request alone; one not known
    // yet gets every family's as one exchange, in the table's order. The
    // caller took one token.
    void SendQuery(std::size_t index, TimePoint now) {
        Server& s = At(index);
        ClearTold(s.info);
        const auto toAsk = families.ToAsk(s.family);
        for (const IProbeFamily* family : toAsk) {
            unsigned char request[kFamilyRequestMaxSize];
            const std::size_t size = family->Request(s.exchange, random, request, sizeof request);
            // The results of the sends are not looked at: an unsent query is
            // one that nobody answers.
            sockets.SendDatagram(s.addr, request, size, &s.exchange.SentAt(family->Family()));
            // The player walk that may follow counts it in its own pace.
            if (family->WalksPlayers())
                clock.Pace().NoteWalkSent(s.addr, now);
        }
        // The other datagrams' tokens are taken on credit; the sends after
        // them wait it off.
        if (toAsk.size() > 1)
            sends.Owe(static_cast<double>(toAsk.size() - 1));
        clock.Pace().NoteSent(s.addr, now);
        s.outcome.bQueryRan = true;
        s.query = Query::Waiting;
        s.waits.Begin(now, milliseconds(options.nQueryWaitMs));
        NoteSend(s, now, options.nQueryWaitMs);
        queries[s.addr] = index;
        deadlines.push({s.waits.Deadline(), index, Due::Query, 0});
    }

    // Starts what the cap allows and sends what the pace allows. Returns the
    // time something held back may go, or kNeverDue when nothing is held.
    TimePoint StartAndSend(TimePoint now) {
        sends.Refill(now);
        walkSends.Refill(now);
        TimePoint held = kNeverDue;
        bool bOutOfTokens = false;
        // Again while servers finish or leave their places: each pass
        // starts at least one more.
        for (;;) {
            FreePlaces(now);
            StartWhatFits();
            if (!SendWhatMay(now, held)) {
                bOutOfTokens = true;
                break;
            }
            FreePlaces(now);
            if (!HasPlace() || nextToStart >= servers.size())
                break;
        }
        if (bOutOfTokens)
            held = std::min(held, sends.NextToken(now));
        // With servers queued and every place taken, the next place that
        // frees by time is due too.
        if (!HasPlace() && nextToStart < servers.size())
            for (const std::size_t index : running) {
                const Server& s = At(index);
                if (s.place.bHolding && OnlyWaits(s))
                    held = std::min(held, s.place.freeAt);
            }
        return held;
    }

    // Sends for the running servers, oldest first so that servers finish
    // and give up their place; held gets the time a held query may go.
    // The queries of every running server go before the echoes of any, for
    // a query's three waits end its probe and the echoes' do not; echoes
    // fill the tokens the queries leave. False when the tokens ran out.
    bool SendWhatMay(TimePoint now, TimePoint& held) {
        const std::vector<std::size_t> order = running;
        bool bTokensLeft = true;
        for (const std::size_t index : order) {
            Server& s = At(index);
            if (!bTokensLeft)
                break;
            if (s.query != Query::Due)
                continue;
            const TimePoint allowed = clock.Pace().NextAllowed(s.addr, now);
            if (queries.count(s.addr)) {
                // Another server of the run waits on the same address.
                held = std::min(held, now + kSameAddressRetry);
            } else if (allowed > now) {
                held = std::min(held, allowed); // asked too recently
            } else if (TakeToken()) {
                SendQuery(index, now);
            } else {
                bTokensLeft = false; // the walks below have their own
            }
        }
        for (const std::size_t index : order) {
            Server& s = At(index);
            while (bTokensLeft && s.nEchoesToSend > 0)
                if (TakeToken())
                    SendEcho(index, now);
                else
                    bTokensLeft = false;
            while (bTokensLeft && s.query != Query::Due && s.udpPing.ToSend() > 0)
                if (TakeToken())
                    SendUdpPing(index, now);
                else
                    bTokensLeft = false;
            if (s.walk.Sendable()) {
                const TimePoint allowed = clock.Pace().NextWalkAllowed(s.addr, now);
                if (allowed > now)
                    held = std::min(held, allowed);
                else if (walkSends.Take())
                    SendWalk(index, now);
                else
                    held = std::min(held, walkSends.NextToken(now));
            }
            FinishIfDone(index);
        }
        return bTokensLeft;
    }

    void SendUdpPing(std::size_t index, TimePoint now) {
        Server& s = At(index);
        unsigned char request[kFamilyRequestMaxSize];
        const std::size_t size = s.pPinger->PingRequest(request, sizeof request);
        WallTime sent;
        if (!sockets.SendDatagram(s.addr, request, size, &sent)) {
            s.udpPing.SendFailed();
            return;
        }
        const TimePoint deadline = now + milliseconds(options.nPingWaitMs);
        s.udpPing.Sent(sent, deadline);
        NoteSend(s, now, options.nPingWaitMs);
        deadlines.push({deadline, index, Due::UdpPing, 0});
    }

    void SendWalk(std::size_t index, TimePoint now) {
        Server& s = At(index);
        unsigned char request[16];
        const std::size_t size = s.walk.Request(request, sizeof request);
        // An unsent request is one that nobody answers: its wait decides.
        WallTime sent;
        sockets.SendDatagram(s.addr, request, size, &sent);
        clock.Pace().NoteWalkSent(s.addr, now);
        s.walk.Sent(now);
        deadlines.push({s.walk.Deadline(), index, Due::Walk, 0});
    }

    // Whatever the walk ended with goes into the record.
    void AfterWalk(std::size_t index) {
        Server& s = At(index);
        if (s.walk.Ended()) {
            KeepPlayers(s.walk.Players(), *s.info);
            s.walk.Taken();
        }
        Settle(index);
    }

    void FreePlaces(TimePoint now) {
        for (const std::size_t index : running) {
            Server& s = At(index);
            if (OnlyWaits(s) && CProbePlaces::Due(s.place, now))
                places.Leave(s.place);
        }
    }

    void EndQuery(std::size_t index, Query result) {
        Server& s = At(index);
        s.query = result;
        s.outcome.bQueryAnswered = result == Query::Answered;
        // A silent server keeps the family it last answered with: asking
        // it every family each pass would triple what the silent cost.
        if (result == Query::Unanswered)
            s.walk.End();
        Settle(index);
    }

    // A datagram from the server that is no reply spends the wait it came in.
    void SpendWait(std::size_t index, TimePoint at) {
        Server& s = At(index);
        if (s.waits.Spend(at)) {
            EndQuery(index, Query::Unanswered);
            return;
        }
        deadlines.push({s.waits.Deadline(), index, Due::Query, 0});
    }

    void TakeEchoReplies(TimePoint now, WallTime wallNow) {
        ProbeEchoReply reply;
        while (sockets.ReceiveEcho(reply)) {
            const EchoRequest* pMatch = echoes.Match(reply.sequence, reply.from);
            if (!pMatch)
                continue;
            const EchoRequest request = *pMatch;
            if (ToRunTime(reply.received, now, wallNow) > request.deadline)
                continue; // late: the wait decides
            echoes.Remove(reply.sequence);
            Server& s = At(request.server);
            --s.nEchoesPending;
            ++s.outcome.echo.nAnswered;
            s.outcome.echo.nSum += static_cast<std::uint32_t>(
                WholeMs(std::chrono::duration_cast<Duration>(reply.received - request.sentWall)));
            FinishIfDone(request.server);
        }
    }

    void TakeDatagrams(TimePoint now, WallTime wallNow) {
        unsigned char buffer[CProbeFamilies::kLongestAnswer];
        DatagramEvent event;
        ServerAddress from;
        while (sockets.ReceiveDatagram(buffer, sizeof buffer, event, from)) {
            const auto it = queries.find(from);
            if (it == queries.end())
                continue; // nobody of this run asked that address
            const std::size_t index = it->second;
            Server& s = At(index);
            const TimePoint received = ToRunTime(event.received, now, wallNow);
            // A QuakeWorld part longer than the buffer is cut where the
            // reply's own bound would cut it: the server answered.
            if (event.kind == DatagramEvent::Kind::TooLong) {
                const IProbeFamily* family =
                    families.Recognise(buffer, static_cast<std::size_t>(event.size));
                if (family && family->TakesCutDatagrams())
                    event.kind = DatagramEvent::Kind::Datagram;
            }
            if (event.kind == DatagramEvent::Kind::Unreachable) {
                // Nobody listens there: nothing more will come.
                s.udpPing.Expire(TimePoint::max());
                s.walk.End();
                if (s.query == Query::Waiting || s.query == Query::Gathering)
                    EndQuery(index, Query::Unanswered);
                else
                    AfterWalk(index);
                continue;
            }
            if (event.kind == DatagramEvent::Kind::Datagram && s.pPinger &&
                s.pPinger->IsPingReply(buffer, static_cast<std::size_t>(event.size))) {
                // One after its wait is nobody's, and no answer to the query either.
                s.udpPing.Take(event.received, received);
                Settle(index);
                continue;
            }
            if (s.query != Query::Waiting && s.query != Query::Gathering) {
                // After the answer only the walk's replies count.
                if (event.kind == DatagramEvent::Kind::Datagram && s.walk.Take(buffer, event.size))
                    AfterWalk(index);
                continue;
            }
            if (s.query == Query::Gathering) {
                TakePart(index, buffer, event, received);
                continue;
            }
            if (received > s.waits.Deadline())
                continue; // late: the wait decides
            if (event.kind == DatagramEvent::Kind::Datagram &&
                TakeAnswer(index, buffer, event, received)) {
                if (s.query == Query::Waiting)
                    EndQuery(index, Query::Answered);
                continue;
            }
            SpendWait(index, received);
        }
    }

    // The first part of a reply in parts fixes the family: from then on
    // only its further parts count, and nothing else spends a wait.
    void TakePart(std::size_t index, const unsigned char* data, const DatagramEvent& event,
                  TimePoint received) {
        Server& s = At(index);
        if (event.kind != DatagramEvent::Kind::Datagram)
            return;
        switch (s.pGathering->TakePart(s.exchange, data, static_cast<std::size_t>(event.size),
                                       received, milliseconds(options.nQueryWaitMs))) {
        case PartTake::Complete:
            EndParts(index);
            return;
        case PartTake::Taken:
            deadlines.push({s.pGathering->PartsDue(s.exchange), index, Due::Query, 0});
            return;
        case PartTake::Ignored:
            return;
        }
    }

    void EndParts(std::size_t index) {
        Server& s = At(index);
        if (s.pGathering->EndParts(s.exchange, *s.info)) {
            if (s.pGathering->PingsOverUdp())
                BeginUdpPing(s, *s.pGathering);
            EndQuery(index, Query::Answered);
        } else {
            EndQuery(index, Query::Unanswered);
        }
    }

    // Whichever answer comes first is taken; the query then ends, and an
    // answer of another kind that follows finds nobody waiting. Only an
    // answer of the server's own family (any, while it is not known) to
    // what was sent counts.
    bool TakeAnswer(std::size_t index, const unsigned char* data, const DatagramEvent& event,
                    TimePoint received) {
        Server& s = At(index);
        const std::size_t size = static_cast<std::size_t>(event.size);
        const IProbeFamily* family = families.Recognise(data, size);
        if (!family || (s.family != ProtocolFamily::Unknown && s.family != family->Family()))
            return false;
        const milliseconds wait(options.nQueryWaitMs);
        const FamilyTake taken = family->Take(s.exchange, data, size, received, wait, *s.info);
        if (taken == FamilyTake::Refused)
            return false;
        const Duration roundTrip = std::chrono::duration_cast<Duration>(
            event.received - s.exchange.SentAt(family->Family()));
        s.outcome.nQueryRoundTrip = static_cast<int>(WholeMs(roundTrip));
        if (taken == FamilyTake::FirstPart) {
            s.query = Query::Gathering;
            s.pGathering = family;
            TakePart(index, data, event, received);
            return true;
        }
        if (family->WalksPlayers()) {
            s.info->m_players.clear();
            s.walk.Begin(s.info->m_nPlayers, CPlayerWalk::WaitFor(roundTrip, wait));
        }
        if (family->PingsOverUdp())
            BeginUdpPing(s, *family);
        return true;
    }

    void EndDue(TimePoint now) {
        while (!deadlines.empty() && deadlines.top().when <= now) {
            const Deadline d = deadlines.top();
            deadlines.pop();
            if (!servers[d.server].state)
                continue; // done and let go
            Server& s = At(d.server);
            if (s.phase != Phase::Running)
                continue;
            if (d.kind == Due::UdpPing) {
                s.udpPing.Expire(now);
                Settle(d.server);
            } else if (d.kind == Due::Walk) {
                if (s.walk.Waiting() && s.walk.Deadline() == d.when) {
                    s.walk.Expire(now);
                    AfterWalk(d.server);
                }
            } else if (d.kind == Due::Echo) {
                if (!echoes.Expire(d.sequence, d.server, d.when))
                    continue; // answered, or the number was taken again
                --s.nEchoesPending;
                ++s.outcome.echo.nTimeouts;
                FinishIfDone(d.server);
            } else if (s.query == Query::Waiting && s.waits.Deadline() == d.when) {
                EndQuery(d.server, Query::Unanswered);
            } else if (s.query == Query::Gathering &&
                       s.pGathering->PartsDue(s.exchange) == d.when) {
                EndParts(d.server);
            }
        }
    }

    void Process(TimePoint now) {
        if (!bOpened)
            Open(now);
        const WallTime wallNow = StampClockNow();
        TakeEchoReplies(now, wallNow);
        TakeDatagrams(now, wallNow);
        EndDue(now);
        TimePoint next = StartAndSend(now);
        LetFinishedGo();
        if (!deadlines.empty())
            next = std::min(next, deadlines.top().when);
        nextDue = next;
    }

    void StopNow() {
        bStopped = true;
        for (const std::size_t index : running) {
            Server& s = At(index);
            // Echoes still waiting count neither way; a query still waiting
            // is one without an answer, one not yet sent never ran. A walk
            // keeps the players it found.
            s.outcome.udpPing = s.udpPing.Tally();
            if (s.walk.Active())
                KeepPlayers(s.walk.Players(), *s.info);
            StoreOutcome(s.outcome, s.info);
            s.phase = Phase::Stopped;
        }
        running.clear();
        for (Entry& entry : servers)
            entry.state.reset();
        finished.clear();
        places.Clear();
        echoes.Clear();
        queries.clear();
        deadlines = {};
        sockets.Close();
    }
};

CProbeRun::CProbeRun(const ProbeOptions& options, CPacedClock& clock)
    : m_impl(std::make_unique<Impl>(options, clock)) {}

CProbeRun::~CProbeRun() = default;

void CProbeRun::Add(CServerInfo* info) {
    if (!info || m_impl->bStopped)
        return;
    m_impl->servers.push_back({info, nullptr});
    // A server added to a run that waits only on time may start at once.
    if (m_impl->bOpened && m_impl->HasPlace())
        m_impl->nextDue = TimePoint::min();
}

std::vector<Wait> CProbeRun::Fds() const {
    std::vector<Wait> waits;
    if (Finished())
        return waits;
    return m_impl->sockets.Fds();
}

TimePoint CProbeRun::NextDue() const {
    if (Finished())
        return kNeverDue;
    return m_impl->bOpened ? m_impl->nextDue : TimePoint::min();
}

void CProbeRun::Process(const Ready&, TimePoint now) {
    // Every socket is read until it is empty, whatever the wait found: a
    // reply that came since costs nothing to take now.
    if (!m_impl->bStopped)
        m_impl->Process(now);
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

int CProbeRun::Ipv6LeftOut() const {
    return m_impl->nIpv6LeftOut;
}

int CProbeRun::Holding() const {
    return m_impl->places.Holding();
}

CPacedClock& CProbeRun::Clock() const {
    return m_impl->clock;
}
