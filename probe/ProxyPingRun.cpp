/*
 * Asks a list of proxies for their ping tables over one shared socket. A proxy is Waiting until
 * the pace lets it be asked, Asked until its table, an unreachable notice or the end of its wait,
 * and then Done; a failed send also ends it. The caller sleeps on Fds and NextDue and calls
 * Process, which reads replies, ends overdue waits and sends what is due, in that order. The
 * socket closes once no proxy is left or the run is stopped, and the tables gathered so far stay
 * readable.
 */
#include "probe/ProxyPingRun.h"

#include "probe/family/QwfwdFamily.h"
#include "servers/PeerAddress.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

// A wait below 1 ms is raised to 1 ms, so a request always gets a deadline later than its own
// sending. For a proxy listed twice the first entry's player ping is kept.
CProxyPingRun::CProxyPingRun(const std::vector<ProxyAsk>& proxies, int nWaitMs, CPacedClock& clock)
    : m_clock(clock), m_wait(std::chrono::milliseconds(std::max(nWaitMs, 1))) {
    for (const ProxyAsk& ask : proxies) {
        // Once each, however often the list names it.
        const bool bSeen = std::any_of(m_proxies.begin(), m_proxies.end(),
                                       [&](const Proxy& p) { return p.ask.proxy == ask.proxy; });
        if (ask.proxy.IsIpv4() && !bSeen)
            m_proxies.push_back({ask, State::Waiting, {}});
    }
    // With no proxy left after the filter no socket is opened, and the run counts as finished from
    // the start.
    if (!m_proxies.empty() && !m_socket.Open(0))
        m_bStopped = true; // no socket: no routes, nothing else lost
}

std::vector<Wait> CProxyPingRun::Fds() const {
    if (Finished() || !m_socket.IsOpen())
        return {};
    return {Wait{m_socket.Handle(), false}};
}

TimePoint CProxyPingRun::NextDue() const {
    if (Finished())
        return kNeverDue;
    // No due time is set before the first turn, so the run asks for that turn at once.
    if (!m_bStarted)
        return m_clock.Now();
    TimePoint next = kNeverDue;
    for (const Proxy& p : m_proxies)
        if (p.state != State::Done)
            next = std::min(next, p.due);
    return next;
}

bool CProxyPingRun::Finished() const {
    return m_bStopped || std::all_of(m_proxies.begin(), m_proxies.end(),
                                     [](const Proxy& p) { return p.state == State::Done; });
}

void CProxyPingRun::Stop() {
    m_bStopped = true;
    m_socket.Close();
}

void CProxyPingRun::Process(const Ready& ready, TimePoint now) {
    if (Finished())
        return;
    // Replies are read before waits are ended, so a table already in the socket still counts when
    // this turn comes after its deadline.
    if (m_socket.IsOpen() && ready.Readable(m_socket.Handle()))
        Receive();
    if (!m_bStarted) {
        m_bStarted = true;
        for (Proxy& p : m_proxies)
            p.due = m_clock.Pace().NextAllowed(p.ask.proxy, now);
    }
    for (Proxy& p : m_proxies)
        if (p.state == State::Asked && now >= p.due)
            p.state = State::Done; // silent: no table from it
    SendDue(now);
    if (Finished())
        m_socket.Close();
}

void CProxyPingRun::SendDue(TimePoint now) {
    for (Proxy& p : m_proxies) {
        if (p.state != State::Waiting || now < p.due)
            continue;
        // Another run may have asked it meanwhile: the pace has the last word.
        const TimePoint allowed = m_clock.Pace().NextAllowed(p.ask.proxy, now);
        if (allowed > now) {
            p.due = allowed;
            continue;
        }
        unsigned char request[kPingStatusRequestSize];
        const std::size_t size = CQwfwdFamily().Request(request, sizeof request);
        WallTime sent;
        // A refused send is neither noted with the pace nor counted in Sent, and it is not tried
        // again.
        if (!m_socket.SendTo(PeerIp(p.ask.proxy), p.ask.proxy.port, request, size, &sent)) {
            p.state = State::Done;
            continue;
        }
        m_clock.Pace().NoteSent(p.ask.proxy, now);
        ++m_nSent;
        p.state = State::Asked;
        p.due = now + m_wait;
    }
}

void CProxyPingRun::Receive() {
    const CQwfwdFamily family;
    std::uint8_t buffer[CQwfwdFamily::kReplyMaxSize];
    DatagramEvent event;
    while (m_socket.Receive(buffer, sizeof buffer, event)) {
        const ServerAddress from = PeerAddress(event.from, event.port);
        // Only the proxy asked, from its own address and port, and once.
        const auto it = std::find_if(m_proxies.begin(), m_proxies.end(), [&](const Proxy& p) {
            // The state test drops a second copy of a reply, since its proxy is Done by then.
            return p.state == State::Asked && p.ask.proxy == from;
        });
        if (it == m_proxies.end())
            continue;
        if (event.kind == DatagramEvent::Kind::Unreachable) {
            it->state = State::Done;
            continue;
        }
        const std::size_t size = static_cast<std::size_t>(event.size);
        if (event.kind != DatagramEvent::Kind::Datagram || !family.Recognises(buffer, size))
            continue; // not its table; the wait goes on
        ProxyTable table;
        table.proxy = it->ask.proxy;
        table.nPlayerPingMs = it->ask.nPlayerPingMs;
        // A reply that cannot be read leaves the proxy Asked, so a good one may still come before
        // the deadline.
        if (!family.Take(buffer, size, table))
            continue;
        m_tables.push_back(std::move(table));
        it->state = State::Done;
    }
}
