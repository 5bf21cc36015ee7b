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

// Forgets every query sent so far.
void Clear();
} // namespace QueryPace
