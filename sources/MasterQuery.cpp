/*
 * Runs one master query as a state machine that its driver advances through Process. The
 * constructor checks the host text and starts the lookup; once that is done, BeginWaiting makes a
 * leg per usable address family and sends the first requests. Each later Process call reads the
 * legs, merges their servers into one list, and then tests whether the legs have ended or a time
 * limit has passed. Every ending goes through End, which sets phase and outcome together. The legs
 * hold a reference to m_games, so that vector must not change once they exist.
 */
#include "sources/MasterQuery.h"

#include "sources/MasterHost.h"
#include "sources/QwMasterReply.h"

#include <algorithm>

namespace {
constexpr std::size_t kMaxGames = 8;
constexpr std::size_t kMaxGameLength = 63;

} // namespace

std::vector<std::string> CMasterQuery::SplitGames(const char* pszNames) {
    std::vector<std::string> games;
    const char* p = pszNames ? pszNames : "";
    // The limit counts accepted names only, so refused or repeated ones use up no place: "q3 a\b
    // q3 ut" gives "q3" and "ut".
    while (*p && games.size() < kMaxGames) {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* start = p;
        bool bPrintable = true;
        while (*p && *p != ' ' && *p != '\t') {
            const auto c = static_cast<unsigned char>(*p);
            // A backslash or quote would change what the master reads.
            if (c < 33 || c > 126 || c == '\\' || c == '"')
                bPrintable = false;
            ++p;
        }
        // Trailing blanks lead to one last pass with length 0, which adds nothing.
        const auto length = static_cast<std::size_t>(p - start);
        if (length > 0 && length <= kMaxGameLength && bPrintable) {
            std::string game(start, length);
            if (std::find(games.begin(), games.end(), game) == games.end())
                games.push_back(game);
        }
    }
    return games;
}

CMasterQuery::CMasterQuery(const char* pszHostText, const std::vector<std::string>& games,
                           const MasterQueryOptions& options, IClock& clock)
    : m_games(games), m_options(options), m_clock(clock) {
    m_started = m_clock.Now();
    const bool bQw = m_options.protocol == MasterProtocol::QuakeWorld;
    // The one empty name also carries a query without games past the empty check below.
    if (bQw)
        m_games = {std::string()}; // one request, for every game the master knows
    if (m_games.empty() ||
        !SplitMasterHost(pszHostText, m_host, m_nPort, bQw ? kQwMasterPort : kDefaultMasterPort)) {
        End(Outcome::BadHost);
        return;
    }
    if (m_lookup.Start(m_host.c_str(), true) == CHostLookup::State::Failed) {
        End(Outcome::LookupFailed);
        return;
    }
    // A lookup that is done as soon as it starts goes straight on to the requests; a pending one
    // is taken up by Process.
    if (m_lookup.GetState() == CHostLookup::State::Done)
        BeginWaiting(m_started);
}

bool CMasterQuery::Answered() const {
    for (const auto& leg : m_legs)
        if (leg->Answered())
            return true;
    return false;
}

// The legs are closed but kept, so Answered still works after the end.
void CMasterQuery::End(Outcome outcome) {
    m_lookup.Cancel();
    for (const auto& leg : m_legs)
        leg->Close();
    m_phase = Phase::Done;
    m_outcome = outcome;
}

void CMasterQuery::Stop() {
    if (!Finished())
        End(Outcome::Stopped);
}

void CMasterQuery::BeginWaiting(TimePoint now) {
    m_ip = m_lookup.HasIpv4() ? m_lookup.Address() : 0;
    m_bHas6 = m_lookup.HasIpv6();
    m_ip6 = m_lookup.Address6();
    const MasterProtocol protocol = m_options.protocol;
    if (m_lookup.HasIpv4())
        m_legs.push_back(std::make_unique<CMasterLeg>(NetIp::V4(m_ip), m_nPort, m_games,
                                                      m_options.limits, protocol));
    // A master that has an IPv6 address lists its IPv6 servers only there. A
    // QuakeWorld list holds IPv4 servers only, so one family is enough.
    if (m_bHas6 && (protocol != MasterProtocol::QuakeWorld || m_legs.empty()))
        m_legs.push_back(
            std::make_unique<CMasterLeg>(m_ip6, m_nPort, m_games, m_options.limits, protocol));
    // Merge indexes this by leg, so it needs one count per leg before the first Receive.
    m_merged.assign(m_legs.size(), 0);
    // A leg that fails to begin keeps that in its state, and EndIfLegsDone below ends the query at
    // once if no leg is left running.
    for (const auto& leg : m_legs)
        leg->Begin();
    // The silence is counted from the requests, not from the start of the lookup: with a wait of
    // 800 ms and a lookup of 3000 ms, it runs out at 3800 ms.
    m_lastHeard = now;
    m_phase = Phase::Waiting;
    EndIfLegsDone();
}

// A limit reached by either leg outweighs the other's result. IPv4 complete with IPv6 refused
// unheard gives Complete; had IPv6 replied before its refusal, the outcome would be Partial.
bool CMasterQuery::EndIfLegsDone() {
    bool bLimited = false;
    // Needed beside bAllComplete, which stays true when there are no legs or when each was refused
    // unheard; those cases must end as Refused.
    bool bAnyComplete = false;
    bool bAllComplete = true;
    for (const auto& leg : m_legs) {
        const CMasterLeg::State state = leg->GetState();
        if (state == CMasterLeg::State::Running)
            return false;
        bLimited = bLimited || state == CMasterLeg::State::Limited;
        bAnyComplete = bAnyComplete || state == CMasterLeg::State::Complete;
        // A family this machine cannot reach, refused before any reply, takes
        // nothing from the lists the other one gathered whole.
        const bool bUnreached = state == CMasterLeg::State::Refused && !leg->Answered();
        bAllComplete = bAllComplete && (state == CMasterLeg::State::Complete || bUnreached);
    }
    if (bLimited)
        End(Outcome::Limited);
    else if (bAllComplete && bAnyComplete)
        End(Outcome::Complete);
    else
        End(Answered() ? Outcome::Partial : Outcome::Refused);
    return true;
}

std::vector<Wait> CMasterQuery::Fds() const {
    std::vector<Wait> waits;
    if (m_phase == Phase::Resolving && m_lookup.Fd() >= 0)
        waits.push_back(Wait{m_lookup.Fd(), false});
    if (m_phase == Phase::Waiting)
        for (const auto& leg : m_legs)
            if (leg->IsOpen())
                waits.push_back(Wait{leg->Handle(), false});
    return waits;
}

TimePoint CMasterQuery::NextDue() const {
    switch (m_phase) {
    case Phase::Resolving:
        // The lookup's descriptor tells its end; a lookup is bounded too.
        return m_started + std::chrono::milliseconds(m_options.nMaxTotalMs);
    case Phase::Waiting:
        // With the default limits and a last list datagram at 15500 ms, silence would end at 16300
        // ms, so the total limit of 16000 ms comes first.
        return std::min(m_lastHeard + std::chrono::milliseconds(m_options.nWaitMs),
                        m_started + std::chrono::milliseconds(m_options.nMaxTotalMs));
    case Phase::Done:
        break;
    }
    return kNeverDue;
}

void CMasterQuery::Process(const Ready&, TimePoint now) {
    if (Finished())
        return;
    if (m_phase == Phase::Resolving) {
        // Only a pending lookup is timed out; one found done after the limit still goes on to
        // BeginWaiting.
        const CHostLookup::State state = m_lookup.Poll(0);
        if (state == CHostLookup::State::Failed ||
            (state == CHostLookup::State::Pending &&
             now >= m_started + std::chrono::milliseconds(m_options.nMaxTotalMs)))
            End(Outcome::LookupFailed);
        else if (state == CHostLookup::State::Done)
            BeginWaiting(now);
        return;
    }
    // Read whatever waits, ready or not: a datagram that came after the
    // wait looked costs nothing to take now.
    Receive(now);
    if (Finished())
        return;
    // Tested before the silence, so a QuakeWorld list cut off by the total time is Partial:
    // FallSilent has not marked its leg complete.
    if (now >= m_started + std::chrono::milliseconds(m_options.nMaxTotalMs)) {
        End(Answered() ? Outcome::Partial : Outcome::Silent);
    } else if (now >= m_lastHeard + std::chrono::milliseconds(m_options.nWaitMs)) {
        // A leg whose list has no end marker takes the silence as its end.
        for (const auto& leg : m_legs)
            leg->FallSilent();
        // After FallSilent an answered QuakeWorld leg is complete, while a getservers leg without
        // its end markers still runs and makes the query Partial.
        if (!Answered())
            End(Outcome::Silent);
        else if (!EndIfLegsDone())
            End(Outcome::Partial);
    }
}

ProtocolFamily CMasterQuery::Family() const {
    return m_options.protocol == MasterProtocol::QuakeWorld ? ProtocolFamily::QuakeWorld
                                                            : ProtocolFamily::Unknown;
}

// Each leg's list only grows, so a count is enough to resume: with 3 taken and 5 now held, entries
// 3 and 4 are looked at. m_seen drops a server that the other leg gave already.
void CMasterQuery::Merge() {
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        const std::vector<ServerAddress>& servers = m_legs[i]->Servers();
        for (; m_merged[i] < servers.size(); ++m_merged[i])
            if (m_seen.insert(servers[m_merged[i]]).second)
                m_servers.push_back(servers[m_merged[i]]);
    }
}

void CMasterQuery::Receive(TimePoint now) {
    bool bHeard = false;
    for (const auto& leg : m_legs)
        if (leg->GetState() == CMasterLeg::State::Running)
            leg->Receive(m_buffer, sizeof m_buffer, &bHeard);
    // Any list datagram of either family starts the silence anew.
    if (bHeard)
        m_lastHeard = now;
    // Merging comes before the end test, so the servers from a leg's last datagram are in the list
    // when the query finishes.
    Merge();
    EndIfLegsDone();
}
