// QuakeWorld's ping over UDP, for a machine where no echo socket opens:
// "\xFF\xFF\xFF\xFFk\n" to the server's port is answered by the single byte
// "l". The answer names no request, so answers are matched to the requests
// still waiting in the order these were sent; each request has a wait of
// its own, as an echo request has.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/StampedReceive.h"
#include "probe/ProbeOutcome.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr unsigned char kQwPingRequest[] = {0xFF, 0xFF, 0xFF, 0xFF, 'k', '\n'};
constexpr std::size_t kQwPingRequestSize = sizeof kQwPingRequest;

// Whether the datagram is the answer "l", nothing before or after it.
bool IsQwPingReply(const std::uint8_t* data, std::size_t size);

class CQwPingSeries {
public:
    // A series of nPings requests to send; the tally starts anew.
    void Begin(int nPings);
    // Requests left to send, or sent and still waiting.
    bool Active() const { return m_nToSend > 0 || !m_waiting.empty(); }
    int ToSend() const { return m_nToSend; }
    bool Awaiting() const { return !m_waiting.empty(); }

    // One request went at sent (the wall clock) and waits until deadline
    // (the run's clock); a request the kernel refused counts as unanswered.
    void Sent(WallTime sent, TimePoint deadline);
    void SendFailed();

    // An answer received at the kernel's stamp, at the run's time received:
    // the oldest request still in its wait gets it. False when none waits.
    bool Take(WallTime stamp, TimePoint received);
    // Requests whose wait ran out by now count as unanswered.
    void Expire(TimePoint now);

    const EchoTally& Tally() const { return m_tally; }

private:
    struct Request {
        WallTime sent;
        TimePoint deadline;
    };
    int m_nToSend = 0;
    // Oldest first; a vector, for a deque's first block alone is half a
    // kilobyte and every QuakeWorld server in flight has a series.
    std::vector<Request> m_waiting;
    EchoTally m_tally;
};
