#include "sources/MasterQuery.h"

#include "sources/MasterHost.h"
#include "sources/QwMasterReply.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kMaxGames = 8;
constexpr std::size_t kMaxGameLength = 63;
// Datagrams read in one turn, so that a flood cannot hold the window.
constexpr int kReadsPerStep = 64;
// How often a running lookup is looked at: it has no socket to wait on.
constexpr int kLookupLookMs = 10;

bool IsLoopback(std::uint32_t ip) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &ip, sizeof bytes);
    return bytes[0] == 127;
}
} // namespace

std::vector<std::string> CMasterQuery::SplitGames(const char* pszNames) {
    std::vector<std::string> games;
    const char* p = pszNames ? pszNames : "";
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
    : m_games(games), m_options(options),
      m_collector(static_cast<int>(games.size()), false, options.limits, options.protocol),
      m_clock(clock) {
    m_started = m_clock.Now();
    m_lastProcess = m_started;
    const bool bQw = m_options.protocol == MasterProtocol::QuakeWorld;
    if (bQw)
        m_games = {std::string()}; // one request, for every game the master knows
    if (m_games.empty() || !SplitMasterHost(pszHostText, m_szHost, sizeof m_szHost, m_nPort,
                                            bQw ? kQwMasterPort : kDefaultMasterPort)) {
        End(Outcome::BadHost);
        return;
    }
    if (m_lookup.Start(m_szHost) == CHostLookup::State::Failed) {
        End(Outcome::LookupFailed);
        return;
    }
    if (m_lookup.GetState() == CHostLookup::State::Done)
        BeginWaiting(m_started);
}

void CMasterQuery::End(Outcome outcome) {
    m_lookup.Cancel();
    m_socket.Close();
    m_phase = Phase::Done;
    m_outcome = outcome;
}

void CMasterQuery::Stop() {
    if (!Finished())
        End(Outcome::Stopped);
}

void CMasterQuery::BeginWaiting(TimePoint now) {
    m_ip = m_lookup.Address();
    // Loopback servers are real only when the master itself runs here.
    m_collector = CMasterCollector(static_cast<int>(m_games.size()), IsLoopback(m_ip),
                                   m_options.limits, m_options.protocol);
    if (!m_socket.Open(0)) {
        End(Outcome::Refused);
        return;
    }
    m_nAsked = 0;
    if (!AskNext(now))
        return;
    m_phase = Phase::Waiting;
}

bool CMasterQuery::AskNext(TimePoint now) {
    char request[128];
    std::size_t n = 0;
    if (m_options.protocol == MasterProtocol::QuakeWorld) {
        std::memcpy(request, kQwMasterRequest, sizeof kQwMasterRequest);
        n = sizeof kQwMasterRequest;
    } else {
        n = FormatMasterRequest(m_games[m_nAsked].c_str(), request, sizeof request);
    }
    if (n == 0 || !m_socket.SendTo(m_ip, m_nPort, request, n, nullptr)) {
        End(Answered() ? Outcome::Partial : Outcome::Refused);
        return false;
    }
    ++m_nAsked;
    m_lastHeard = now;
    return true;
}

std::vector<Wait> CMasterQuery::Fds() const {
    if (m_phase == Phase::Waiting && m_socket.IsOpen())
        return {Wait{m_socket.Handle(), false}};
    return {};
}

TimePoint CMasterQuery::NextDue() const {
    switch (m_phase) {
    case Phase::Resolving:
        return m_lastProcess + std::chrono::milliseconds(kLookupLookMs);
    case Phase::Waiting:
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
    m_lastProcess = now;
    if (m_phase == Phase::Resolving) {
        const CHostLookup::State state = m_lookup.Poll(0);
        if (state == CHostLookup::State::Failed)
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
    if (now >= m_started + std::chrono::milliseconds(m_options.nMaxTotalMs)) {
        End(Answered() ? Outcome::Partial : Outcome::Silent);
    } else if (now >= m_lastHeard + std::chrono::milliseconds(m_options.nWaitMs)) {
        // A QuakeWorld list has no end marker: its silence ends it whole.
        const bool bQw = m_options.protocol == MasterProtocol::QuakeWorld;
        End(!Answered() ? Outcome::Silent : bQw ? Outcome::Complete : Outcome::Partial);
    }
}

ProtocolFamily CMasterQuery::Family() const {
    return m_options.protocol == MasterProtocol::QuakeWorld ? ProtocolFamily::QuakeWorld
                                                            : ProtocolFamily::Unknown;
}

void CMasterQuery::Receive(TimePoint now) {
    for (int i = 0; i < kReadsPerStep; ++i) {
        DatagramEvent event;
        if (!m_socket.Receive(m_buffer, sizeof m_buffer, event))
            return;
        // Only the master's own address and port speak for it.
        if (event.ip != m_ip || event.port != m_nPort)
            continue;
        if (event.kind == DatagramEvent::Kind::Unreachable) {
            End(Answered() ? Outcome::Partial : Outcome::Refused);
            return;
        }
        const std::size_t size =
            event.kind == DatagramEvent::Kind::Datagram ? static_cast<std::size_t>(event.size) : 0;
        if (m_collector.Take(m_buffer, size))
            m_lastHeard = now;
        if (m_collector.Full()) {
            End(Outcome::Limited);
            return;
        }
        if (m_collector.Complete()) {
            End(Outcome::Complete);
            return;
        }
        // One game's list at a time, so the lists arrive in the games' order.
        if (m_collector.EndMarkers() >= m_nAsked && !AskNext(now))
            return;
    }
}
