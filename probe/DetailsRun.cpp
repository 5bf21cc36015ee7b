/*
 * Asks one server for its details in repeated rounds over a UDP socket of its own. BeginRound
 * picks the first request by protocol family, Send puts it out once the pace allows, and a reply
 * or a passed deadline leads through Advance to the next request or to EndRound. Results gather in
 * the round's own fields and replace the published details at the end, if anything was answered.
 * The caller waits on Fds until NextDue and then calls Process, and Stop ends the run for good.
 */
#include "probe/DetailsRun.h"

#include "platform/os/BoundedText.h"
#include "platform/os/DatagramSocket.h"
#include "probe/PlayerInfo.h"
#include "probe/PlayerRecord.h"
#include "probe/QueryPace.h"
#include "probe/QwQuery.h"
#include "probe/QwStatus.h"
#include "probe/RuleInfo.h"
#include "probe/ServerReply.h"
#include "probe/StatusResponse.h"
#include "servers/PeerAddress.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
using std::chrono::milliseconds;

constexpr int kStatusWaits = 3;
// A status reply of many players is far longer than a NetQuake reply.
// A QuakeWorld part may be as long as the whole reply.
constexpr std::size_t kReplyBufferSize = CQwStatusText::kMaxBytes + 6;

enum class Request { None, ServerInfo, Player, Rule, Status, QwStatus };

// The bytes of text into the field, cut to fit, terminated inside its width.
template <std::size_t N> void CutInto(char (&field)[N], const std::string& text) {
    CopyText(field, N, text.c_str());
}

std::vector<RuleDetails> RulesOfRecord(const CServerInfo& server) {
    std::vector<RuleDetails> rules;
    for (const ServerRule& rule : server.m_rules) {
        // The same bound ends the rule walk in Advance.
        if (rules.size() >= static_cast<std::size_t>(kMaxRules))
            break;
        RuleDetails r;
        CutInto(r.szName, rule.key);
        CutInto(r.szValue, rule.value);
        rules.push_back(r);
    }
    return rules;
}

} // namespace

struct CDetailsRun::Impl {
    Impl(const CServerInfo& server, const DetailsOptions& o, CPacedClock& c)
        : options(o), clock(c) {
        // A wait of at least 1 ms puts each deadline after its send. After the clamp, 0 rounds
        // means no limit and a refresh of 0 starts the next round at once.
        options.nRequestWaitMs = std::max(1, options.nRequestWaitMs);
        options.nRefreshMs = std::max(0, options.nRefreshMs);
        options.nRounds = std::max(0, options.nRounds);
        details.server = server;
        // What the pass found shows at once; the first round replaces it.
        details.players = PlayersOfRecord(server);
        details.rules = RulesOfRecord(server);
        addr = server.m_addr;
        peer = PeerIp(addr);
        // The first round is due immediately.
        nextRound = clock.Now();
        // A port of its own and the server's family, so that nothing meant
        // for another run comes here. Unopened, every request goes
        // unanswered and its wait decides.
        udp.Open(0, peer.bIpv6);
    }

    DetailsOptions options;
    // Only a reference is held, so the clock must outlive the run.
    CPacedClock& clock;
    ServerAddress addr;
    NetIp peer; // what is sent to, of the server's family
    ServerDetails details;
    bool bChanged = false;
    int nRounds = 0;
    long nSent = 0;
    bool bStopped = false;
    CDatagramSocket udp;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(kReplyBufferSize);

    // The round under way.
    bool bInRound = false;
    TimePoint roundStart;
    TimePoint nextRound;
    bool bRoundAnswered = false;
    WallTime roundAnsweredAt;
    CServerInfo roundServer;
    std::vector<PlayerDetails> roundPlayers;
    std::vector<RuleDetails> roundRules;
    int nPlayerCount = 0;

    // The request to send next, or the one out.
    Request next = Request::None;
    // The player asked for, counted from 0; a reply about another number is refused.
    int nPlayer = 0;
    bool bWaiting = false;
    TimePoint deadline;
    TimePoint sendAllowed; // when the next request may go
    char szChallenge[16] = {};
    CQwGather qw;

    bool SpeaksInfo() const { return details.server.m_family == ProtocolFamily::DarkPlacesText; }
    bool SpeaksQw() const { return details.server.m_family == ProtocolFamily::QuakeWorld; }

    void BeginRound(TimePoint t) {
        bInRound = true;
        roundStart = t;
        bRoundAnswered = false;
        // Replies are applied to this copy, so a round without an answer leaves the published
        // record untouched.
        roundServer = details.server;
        roundPlayers.clear();
        roundRules.clear();
        // Bounds the walk, which sends one request for each player counted.
        nPlayerCount = std::clamp(details.server.m_nPlayers, 0, 255);
        // DarkPlaces and QuakeWorld servers tell everything in answer to one status request. Other
        // servers are walked: server info, then each player, then each rule.
        if (SpeaksInfo())
            next = Request::Status;
        else if (SpeaksQw())
            next = Request::QwStatus;
        else if (clock.Pace().NextAllowed(addr, t) <= t)
            next = Request::ServerInfo;
        else
            AfterServerInfo(); // asked too recently: the record's count serves
    }

    void AfterServerInfo() {
        nPlayer = 0;
        next = nPlayerCount > 0 ? Request::Player : Request::Rule;
    }

    void EndRound(TimePoint t) {
        bInRound = false;
        next = Request::None;
        bWaiting = false;
        ++nRounds;
        // A single answer is enough to publish the whole round, so a player whose reply was lost
        // is simply missing from the new list.
        if (bRoundAnswered) {
            details.server = roundServer;
            details.players = std::move(roundPlayers);
            details.rules = std::move(roundRules);
            details.bEverAnswered = true;
            details.bSilent = false;
            details.lastAnswer = roundAnsweredAt;
        } else {
            // The older details stay in place, and this flag tells that the last round did not
            // confirm them.
            details.bSilent = true;
        }
        roundPlayers.clear();
        roundRules.clear();
        bChanged = true;
        // Counted from the start of the round, so the refresh is a period. With 10 s, a round
        // begun at 0 that takes 4 s is followed at 10 s, and one that takes 12 s is followed at
        // once.
        nextRound = std::max(roundStart + milliseconds(options.nRefreshMs), t);
    }

    // What follows the request just ended, answered or not.
    void Advance(TimePoint t, bool bRulesEnded) {
        bWaiting = false;
        switch (next) {
        case Request::ServerInfo:
            AfterServerInfo();
            return;
        case Request::Player:
            // A player who did not answer is passed over and not asked again this round. With a
            // count of 3, numbers 0, 1 and 2 are asked before the rules.
            if (++nPlayer >= nPlayerCount)
                next = Request::Rule;
            return;
        case Request::Rule:
            // Otherwise next stays Rule, and the following Send asks for the rule after the one
            // just stored.
            if (bRulesEnded || roundRules.size() >= static_cast<std::size_t>(kMaxRules))
                EndRound(t);
            return;
        case Request::Status:
        case Request::QwStatus:
        case Request::None:
            EndRound(t);
            return;
        }
    }

    TimePoint Allowed(TimePoint t) const {
        // Status requests keep to the general pace, player and rule requests to the walk's, and
        // server info to both. Send notes each request under the same limits, so the two must be
        // changed together.
        switch (next) {
        case Request::Status:
        case Request::QwStatus:
            return clock.Pace().NextAllowed(addr, t);
        case Request::ServerInfo:
            return std::max(clock.Pace().NextAllowed(addr, t),
                            clock.Pace().NextWalkAllowed(addr, t));
        default:
            return clock.Pace().NextWalkAllowed(addr, t);
        }
    }

    void Send(TimePoint t) {
        unsigned char packet[64];
        std::size_t size = 0;
        int waits = 1;
        switch (next) {
        case Request::ServerInfo:
            std::memcpy(packet, kServerInfoRequest, kServerInfoRequestSize);
            size = kServerInfoRequestSize;
            break;
        case Request::Player:
            size = BuildPlayerInfoRequest(nPlayer, packet, sizeof packet);
            break;
        case Request::Rule:
            // The server is asked for the rule that follows a given name. The empty name gets the
            // first, and after that the name last received is sent.
            size = BuildRuleInfoRequest(roundRules.empty() ? "" : roundRules.back().szName, packet,
                                        sizeof packet);
            break;
        case Request::Status:
            // A new challenge for each request, made from the time and the send count. The mask
            // leaves at most 8 hex digits, which fit the field with the terminator, and TakeReply
            // gives the same string to the parser.
            FormatText(szChallenge, sizeof szChallenge, "%lx",
                       static_cast<unsigned long>(t.time_since_epoch().count() ^ nSent) &
                           0x7fffffffUL);
            size = BuildStatusRequest(szChallenge, packet, sizeof packet);
            waits = kStatusWaits;
            break;
        case Request::QwStatus:
            std::memcpy(packet, kQwStatusRequest, kQwStatusRequestSize);
            size = kQwStatusRequestSize;
            waits = kStatusWaits;
            // Parts gathered for an earlier request must not be joined with the reply to this one.
            qw.Reset();
            break;
        case Request::None:
            return;
        }
        WallTime sentWall;
        // An unsent request is one that nobody answers: its wait decides.
        if (udp.IsOpen())
            udp.SendTo(peer, addr.port, packet, size, &sentWall);
        // Counts attempts, so a request that could not leave for want of an open socket is
        // included.
        ++nSent;
        const bool bStatus = next == Request::Status || next == Request::QwStatus;
        if (bStatus || next == Request::ServerInfo)
            clock.Pace().NoteSent(addr, t);
        if (!bStatus)
            clock.Pace().NoteWalkSent(addr, t);
        // Until the first answer comes, lastAnswer holds the time of the very first request.
        if (!details.bEverAnswered && nSent == 1)
            details.lastAnswer = clock.WallNow();
        bWaiting = true;
        // With a wait of 500 ms a status request gets 1500 ms and any other 500 ms.
        deadline = t + milliseconds(options.nRequestWaitMs) * waits;
    }

    void Answered() {
        bRoundAnswered = true;
        roundAnsweredAt = clock.WallNow();
    }

    // True when the datagram answers the request out; the round moves on.
    bool TakeReply(const unsigned char* data, int n, TimePoint t) {
        // False means that the datagram did not answer the request. For requests other than
        // QwStatus, that request then stays out and its deadline still runs.
        switch (next) {
        case Request::ServerInfo: {
            NetQuakeReply reply;
            if (!ParseServerReply(data, n, &reply))
                return false;
            ApplyServerReply(reply, roundServer);
            // The fresh reply decides how many players are asked for, in place of the count from
            // the record.
            nPlayerCount = std::clamp(roundServer.m_nPlayers, 0, 255);
            Answered();
            Advance(t, false);
            return true;
        }
        case Request::Player: {
            int number = -1;
            PlayerDetails player;
            // The number is compared as well, so a late reply about player 2 is not taken for
            // player 3.
            if (!ParsePlayerInfoReply(data, n, &number, &player) || number != nPlayer)
                return false;
            roundPlayers.push_back(player);
            Answered();
            Advance(t, false);
            return true;
        }
        case Request::Rule: {
            RuleDetails rule;
            const RuleReply kind = ParseRuleInfoReply(data, n, &rule);
            if (kind == RuleReply::Refused)
                return false;
            // A reply that ends the list adds no rule but still counts as an answer, so a server
            // without rules is not taken for silent.
            if (kind == RuleReply::Rule)
                roundRules.push_back(rule);
            Answered();
            Advance(t, kind == RuleReply::End);
            return true;
        }
        case Request::Status: {
            StatusReply reply;
            if (!ParseStatusResponse(data, n, szChallenge, &reply))
                return false;
            ApplyStatusReply(reply, roundServer);
            roundRules = std::move(reply.rules);
            roundPlayers = std::move(reply.players);
            Answered();
            Advance(t, true);
            return true;
        }
        case Request::QwStatus:
            // A finished gathering is read at once by EndQw. A part that is refused before that
            // changes nothing, and a part that is taken with more to come falls through to the new
            // deadline.
            if (!qw.Take(data, static_cast<std::size_t>(n), t,
                         milliseconds(options.nRequestWaitMs)) ||
                qw.Done())
                return qw.Done() && EndQw(t);
            deadline = qw.Due(); // the rest of the reply comes at once, or not at all
            return true;
        case Request::None:
            return false;
        }
        return false;
    }

    // The parts gathered are the reply; false when they are none.
    bool EndQw(TimePoint t) {
        QwStatus status;
        // An unreadable reply still ends the round. As nothing else is asked in a QuakeWorld
        // round, it then counts as silent.
        if (!qw.Read(status)) {
            Advance(t, true);
            return false;
        }
        ApplyQwStatus(status, roundServer);
        // Rules and players are drawn from the record just updated, whereas a DarkPlaces reply
        // brings lists of its own.
        roundRules = RulesOfRecord(roundServer);
        roundPlayers = PlayersOfRecord(roundServer);
        Answered();
        Advance(t, true);
        return true;
    }

    void TakeDatagrams(TimePoint t) {
        DatagramEvent event;
        // Empties the socket. Once a reply has cleared bWaiting, whatever else is queued is read
        // and dropped, because the next request goes out only after this loop.
        while (udp.IsOpen() && udp.Receive(buffer.data(), buffer.size(), event)) {
            if (event.from != peer || event.port != addr.port || !bWaiting)
                continue; // not the server, or late
            // Answers that came earlier in the round are still published, as EndRound looks only
            // at bRoundAnswered.
            if (event.kind == DatagramEvent::Kind::Unreachable) {
                // Nobody listens there: no use waiting out the walk.
                EndRound(t);
                continue;
            }
            // A QuakeWorld part past the buffer is cut at the reply's own bound.
            if (event.kind == DatagramEvent::Kind::Datagram ||
                (event.kind == DatagramEvent::Kind::TooLong &&
                 LooksLikeQwStatus(buffer.data(), static_cast<std::size_t>(event.size))))
                TakeReply(buffer.data(), event.size, t);
        }
    }

    bool Finished() const {
        // With nRounds at 0 only Stop finishes the run.
        return bStopped || (options.nRounds > 0 && nRounds >= options.nRounds);
    }

    void Turn(const Ready& ready, TimePoint t) {
        if (Finished())
            return;
        // Datagrams come before the deadline check, so a reply already waiting in the socket is
        // not lost when the caller is late. The steps after that let a new round begin and its
        // first request go out in the same turn.
        if (udp.IsOpen() && ready.Readable(udp.Handle()))
            TakeDatagrams(t);
        if (bWaiting && t >= deadline) {
            // Parts that did arrive are still offered for reading when the rest stayed away.
            if (next == Request::QwStatus && qw.Started())
                EndQw(t);
            else
                Advance(t, true); // a rule unanswered ends the walk: its name is not known
        }
        // Finished is asked again because the steps above may have ended the last round allowed.
        if (!bInRound && !Finished() && t >= nextRound)
            BeginRound(t);
        if (bInRound && !bWaiting && next != Request::None) {
            // Kept for NextDue as well: when the pace says not yet, the caller sleeps until this
            // time and the next turn asks again.
            sendAllowed = Allowed(t);
            if (sendAllowed <= t)
                Send(t);
        }
    }

    TimePoint NextDue() const {
        if (Finished())
            return kNeverDue;
        // In this order because a round is also under way while a reply is awaited. After Turn, a
        // round that is not waiting has a fresh sendAllowed.
        if (bWaiting)
            return deadline;
        if (bInRound)
            return sendAllowed;
        return nextRound;
    }
};

CDetailsRun::CDetailsRun(const CServerInfo& server, const DetailsOptions& options,
                         CPacedClock& clock)
    : m_impl(std::make_unique<Impl>(server, options, clock)) {}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
CDetailsRun::~CDetailsRun() = default;

std::vector<Wait> CDetailsRun::Fds() const {
    // With nothing to wait on, the caller goes by NextDue alone.
    if (m_impl->Finished() || !m_impl->udp.IsOpen())
        return {};
    return {Wait{m_impl->udp.Handle(), false}};
}

TimePoint CDetailsRun::NextDue() const {
    return m_impl->NextDue();
}

void CDetailsRun::Process(const Ready& ready, TimePoint now) {
    m_impl->Turn(ready, now);
}

bool CDetailsRun::Finished() const {
    return m_impl->Finished();
}

void CDetailsRun::Stop() {
    Impl& r = *m_impl;
    // Makes Finished true, so later calls to Process do nothing. The round under way is dropped
    // without being published or counted, and Details keeps what it had.
    r.bStopped = true;
    r.bWaiting = false;
    r.bInRound = false;
    r.next = Request::None;
    r.udp.Close();
}

bool CDetailsRun::AwaitingReply() const {
    return m_impl->bWaiting;
}

const ServerDetails& CDetailsRun::Details() const {
    return m_impl->details;
}

bool CDetailsRun::TakeChanged() {
    // Reading clears the flag, so several rounds that end between two calls are reported as one
    // change. A silent round counts as a change too.
    const bool bChanged = m_impl->bChanged;
    m_impl->bChanged = false;
    return bChanged;
}

int CDetailsRun::RoundsDone() const {
    return m_impl->nRounds;
}

long CDetailsRun::RequestsSent() const {
    return m_impl->nSent;
}
