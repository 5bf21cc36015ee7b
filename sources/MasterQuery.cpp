#include "sources/MasterQuery.h"

#include "platform/os/PollWait.h"
#include "sources/MasterHost.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kMaxGames = 8;
constexpr std::size_t kMaxGameLength = 63;
// Datagrams read in one step, so that a flood cannot hold the window.
constexpr int kReadsPerStep = 64;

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
                           const MasterQueryOptions& options)
    : m_games(games), m_options(options),
      m_collector(static_cast<int>(games.size()), false, options.limits) {
    m_started = Clock::now();
    if (m_games.empty() || !SplitMasterHost(pszHostText, m_szHost, sizeof m_szHost, m_nPort)) {
        End(Outcome::BadHost);
        return;
    }
    if (m_lookup.Start(m_szHost) == CHostLookup::State::Failed) {
        End(Outcome::LookupFailed);
        return;
    }
    if (m_lookup.GetState() == CHostLookup::State::Done)
        BeginWaiting();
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

void CMasterQuery::BeginWaiting() {
    m_ip = m_lookup.Address();
    // Loopback servers are real only when the master itself runs here.
    m_collector =
        CMasterCollector(static_cast<int>(m_games.size()), IsLoopback(m_ip), m_options.limits);
    if (!m_socket.Open(0)) {
        End(Outcome::Refused);
        return;
    }
    m_nAsked = 0;
    if (!AskNext())
        return;
    m_phase = Phase::Waiting;
    m_lastHeard = Clock::now();
}

bool CMasterQuery::AskNext() {
    char request[128];
    const std::size_t n = FormatMasterRequest(m_games[m_nAsked].c_str(), request, sizeof request);
    if (n == 0 || !m_socket.SendTo(m_ip, m_nPort, request, n, nullptr)) {
        End(Answered() ? Outcome::Partial : Outcome::Refused);
        return false;
    }
    ++m_nAsked;
    m_lastHeard = Clock::now();
    return true;
}

void CMasterQuery::Step(int nSliceMs) {
    if (Finished())
        return;
    const int nSlice = std::max(nSliceMs, 0);
    if (m_phase == Phase::Resolving) {
        const CHostLookup::State state = m_lookup.Poll(nSlice);
        if (state == CHostLookup::State::Failed)
            End(Outcome::LookupFailed);
        else if (state == CHostLookup::State::Done)
            BeginWaiting();
        return;
    }
    PollItem item;
    item.fd = m_socket.Handle();
    const auto now = Clock::now();
    const auto silence = m_lastHeard + std::chrono::milliseconds(m_options.nWaitMs);
    const auto limit = m_started + std::chrono::milliseconds(m_options.nMaxTotalMs);
    const auto due = std::min(silence, limit);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
    PollReadable(&item, 1, static_cast<int>(std::clamp<long long>(left, 0, nSlice)));
    Receive();
    if (Finished())
        return;
    const auto after = Clock::now();
    if (after >= m_lastHeard + std::chrono::milliseconds(m_options.nWaitMs) || after >= limit)
        End(Answered() ? Outcome::Partial : Outcome::Silent);
}

void CMasterQuery::Receive() {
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
            m_lastHeard = Clock::now();
        if (m_collector.Full()) {
            End(Outcome::Limited);
            return;
        }
        if (m_collector.Complete()) {
            End(Outcome::Complete);
            return;
        }
        // One game's list at a time, so the lists arrive in the games' order.
        if (m_collector.EndMarkers() >= m_nAsked && !AskNext())
            return;
    }
}
