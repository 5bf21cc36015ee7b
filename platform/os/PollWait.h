// Waiting on several descriptors at once, for code that includes no POSIX
// header.
#pragma once

#include <vector>

struct Wait;
class Ready;

// Waits at most nTimeoutMs for any of the waits to become ready (an error
// or hang-up counts as readable) and marks in ready what did. Returns the
// number of ready sockets, 0 on time-out or interruption, -1 on failure.
int PollWaits(const std::vector<Wait>& waits, int nTimeoutMs, Ready& ready);
