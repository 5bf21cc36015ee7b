// The probe run's side of QuakeWorld's status: the datagrams of one reply
// gathered from the server's own address and port, and when the gathering
// ends. A server sends the parts of one reply at once, so a short quiet
// after the last part ends it; it never runs past one query wait from the
// first part, nor past the text's bounds.
#pragma once

#include "platform/os/Clock.h"
#include "probe/QwStatus.h"
#include "servers/ServerInfo.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

// Whether the datagram starts as a QuakeWorld status part does.
bool LooksLikeQwStatus(const std::uint8_t* data, std::size_t size);

class CQwGather {
public:
    // The quiet after a part that ends the reply.
    static constexpr std::chrono::milliseconds kQuiet{100};

    // Starts anew for a reply whose first part may come from now on.
    void Reset();
    bool Started() const { return m_text.Any(); }

    // One part received at the given time; wait is the query's one wait.
    // False when it was no part or a copy. Done() tells that a bound was
    // reached and the reply is to be read now.
    bool Take(const std::uint8_t* data, std::size_t size, TimePoint received,
              std::chrono::milliseconds wait);
    bool Done() const { return m_text.Full(); }
    // When the gathering ends unless another part comes.
    TimePoint Due() const { return m_due; }

    // Reads what came into the record; false when it is no valid reply.
    bool Apply(CServerInfo& info) const;
    // Reads what came; false when it is no valid reply.
    bool Read(QwStatus& status) const;

private:
    CQwStatusText m_text;
    TimePoint m_limit;
    TimePoint m_due;
};
