#include "sources/MasterLeg.h"

#include "sources/QwMasterReply.h"

#include <string>

namespace {
// Datagrams read in one turn, so that a flood cannot hold the window.
constexpr int kReadsPerStep = 64;
constexpr std::size_t kMaxMasterRequest = 127;
} // namespace

// Over IPv4 the whole 127.x.x.x range counts, over IPv6 the single address ::1.
bool MasterOnLoopback(const NetIp& master) {
    if (!master.bIpv6)
        return master.bytes[0] == 127;
    static constexpr NetIp::Bytes kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return master.bytes == kLoopback6;
}

CMasterLeg::CMasterLeg(const NetIp& master, std::uint16_t port,
                       const std::vector<std::string>& games, const MasterLimits& limits,
                       MasterProtocol protocol)
    : m_master(master), m_nPort(port), m_protocol(protocol), m_games(games),
      m_collector(static_cast<int>(games.size()), MasterOnLoopback(master), limits, protocol) {}

CMasterLeg::State CMasterLeg::Begin() {
    if (!m_socket.Open(0, m_master.bIpv6) || !AskNext())
        m_state = State::Refused;
    return m_state;
}

void CMasterLeg::FallSilent() {
    // Other protocols mark the end of a list, so their legs stay Running here and the caller can
    // tell a list that broke off.
    if (m_state == State::Running && m_protocol == MasterProtocol::QuakeWorld && Answered()) {
        m_state = State::Complete;
        m_socket.Close();
    }
}

bool CMasterLeg::AskNext() {
    std::string request;
    if (m_protocol == MasterProtocol::QuakeWorld) {
        request.assign(reinterpret_cast<const char*>(kQwMasterRequest), sizeof kQwMasterRequest);
    } else {
        const char* game = m_games[static_cast<std::size_t>(m_nAsked)].c_str();
        request = m_master.bIpv6 ? MasterRequestExt(game) : MasterRequest(game);
    }
    // A request is one small datagram; one for a game name beyond reason is
    // not sent.
    if (request.size() > kMaxMasterRequest ||
        !m_socket.SendTo(m_master, m_nPort, request.data(), request.size(), nullptr))
        return false;
    ++m_nAsked;
    return true;
}

CMasterLeg::State CMasterLeg::Receive(std::uint8_t* buffer, std::size_t size, bool* pHeard) {
    for (int i = 0; i < kReadsPerStep && m_state == State::Running; ++i) {
        DatagramEvent event;
        if (!m_socket.Receive(buffer, size, event))
            break;
        // Only the master's own address and port of this family speak for it.
        if (event.from != m_master || event.port != m_nPort)
            continue;
        if (event.kind == DatagramEvent::Kind::Unreachable) {
            m_state = State::Refused;
            break;
        }
        // Another kind of event has length 0, so bytes an earlier datagram left in the buffer are
        // not taken again.
        const std::size_t length =
            event.kind == DatagramEvent::Kind::Datagram ? static_cast<std::size_t>(event.size) : 0;
        if (m_collector.Take(buffer, length) && pHeard)
            *pHeard = true;
        // Full is tested before Complete, so a list that reached a limit is not reported as whole.
        if (m_collector.Full())
            m_state = State::Limited;
        else if (m_collector.Complete())
            m_state = State::Complete;
        // One game's list at a time, so the lists arrive in the games' order.
        else if (m_collector.EndMarkers() >= m_nAsked && !AskNext())
            m_state = State::Refused;
    }
    if (m_state != State::Running)
        m_socket.Close();
    return m_state;
}
