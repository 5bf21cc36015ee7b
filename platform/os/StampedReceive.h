// Receiving one datagram with the time the kernel took it in.
#pragma once

#include "platform/os/Clock.h"

#include <chrono>
#include <cstddef>

struct sockaddr_storage;

constexpr long kReceiveNothing = -2;

// Asks the kernel to stamp every datagram the socket takes in.
void EnableReceiveStamps(int fd);

// The wall clock the kernel stamps datagrams with, read now: a stamp's age
// is the difference, whatever clock the caller's runs keep.
WallTime StampClockNow();

// Reads one datagram of at most size bytes, its source of either family
// into *from. Returns its full length (which
// may exceed size: *pCut is then set and only size bytes were stored), -1 on
// an error (which is consumed), kReceiveNothing when nothing is waiting.
// *received gets the kernel's stamp, or the clock when there is none.
long ReceiveStamped(int fd, void* data, std::size_t size, sockaddr_storage* from,
                    WallTime* received, bool* pCut);
