// Waiting on several descriptors at once, for code that includes no POSIX
// header.
#pragma once

struct PollItem {
    int fd = -1;         // ignored when negative
    bool bReady = false; // set on return: something to read, or an error
};

// Waits at most nTimeoutMs (0: just looks) until one of the items has data
// or an error waiting. Returns the number of ready items, 0 when none became
// ready (an interrupted wait counts as none), -1 on failure.
int PollReadable(PollItem* items, int nItems, int nTimeoutMs);

#include <vector>

struct Wait;
class Ready;

// Waits at most nTimeoutMs for any of the waits to become ready (an error
// or hang-up counts as readable) and marks in ready what did. Returns the
// number of ready sockets, 0 on time-out or interruption, -1 on failure.
int PollWaits(const std::vector<Wait>& waits, int nTimeoutMs, Ready& ready);
