// How often one server may be queried: at most one exchange a second and
// twelve within thirty seconds, whatever run or command asks. The memory is
// the process's own, keyed by address and port.
#pragma once

#include "servers/ServerAddress.h"

#include <chrono>

namespace QueryPace {
using Clock = std::chrono::steady_clock;

// The earliest time from now on at which a query to the server may go out.
Clock::time_point NextAllowed(const ServerAddress& server, Clock::time_point now);

// Notes a query sent to the server at the time.
void NoteSent(const ServerAddress& server, Clock::time_point sent);

// The details walk of a NetQuake server (player and rule requests, one at a
// time) has a pace of its own: 50 ms apart and at most twenty within 1.1 s,
// so that no second holds more than twenty even after the network's jitter.
// A server-information request sent by the walk counts in both.
Clock::time_point NextWalkAllowed(const ServerAddress& server, Clock::time_point now);
void NoteWalkSent(const ServerAddress& server, Clock::time_point sent);

// Forgets every query and walk request sent so far.
void Clear();
} // namespace QueryPace
