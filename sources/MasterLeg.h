// One family's exchange with a master: its own socket, the master's address
// of that family, one request per game (getservers over IPv4,
// getserversExt over IPv6), each once the list before has ended, or the one
// QuakeWorld request, and only datagrams from that address and port taken.
#pragma once

#include "platform/os/DatagramSocket.h"
#include "platform/os/NetIp.h"
#include "sources/MasterReply.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMasterLeg {
public:
    enum class State { Running, Complete, Limited, Refused };

    CMasterLeg(const NetIp& master, std::uint16_t port, const std::vector<std::string>& games,
               const MasterLimits& limits, MasterProtocol protocol = MasterProtocol::DpMaster);
    CMasterLeg(const CMasterLeg&) = delete;
    CMasterLeg& operator=(const CMasterLeg&) = delete;

    // Opens the socket and asks for the first game; Refused when either fails.
    State Begin();
    // Reads what waits (a bounded number of datagrams); *pHeard is set when a
    // list datagram came. Asks for the next game once a list ended.
    State Receive(std::uint8_t* buffer, std::size_t size, bool* pHeard);
    // The master fell silent: a QuakeWorld list, which has no end marker,
    // is then whole once any of it came.
    void FallSilent();
    void Close() { m_socket.Close(); }

    State GetState() const { return m_state; }
    bool IsOpen() const { return m_socket.IsOpen(); }
    int Handle() const { return m_socket.Handle(); }
    bool Answered() const { return m_collector.Replies() > 0; }
    const NetIp& Master() const { return m_master; }
    const std::vector<ServerAddress>& Servers() const { return m_collector.Servers(); }

private:
    bool AskNext();

    NetIp m_master;
    std::uint16_t m_nPort;
    MasterProtocol m_protocol;
    const std::vector<std::string>& m_games;
    int m_nAsked = 0;
    State m_state = State::Running;
    CDatagramSocket m_socket;
    CMasterCollector m_collector;
};

// Whether the master's address is on this machine's loopback, where the
// servers it lists on loopback are real.
bool MasterOnLoopback(const NetIp& master);
