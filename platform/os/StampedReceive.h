// Receiving one datagram with the time the kernel took it in.
#pragma once

#include <chrono>
#include <cstddef>

struct sockaddr_storage;

using WallTime = std::chrono::system_clock::time_point;

constexpr long kReceiveNothing = -2;

// Asks the kernel to stamp every datagram the socket takes in.
void EnableReceiveStamps(int fd);

// Reads one datagram of at most size bytes, its source of either family
// into *from. Returns its full length (which
// may exceed size: *pCut is then set and only size bytes were stored), -1 on
// an error (which is consumed), kReceiveNothing when nothing is waiting.
// *received gets the kernel's stamp, or the clock when there is none.
long ReceiveStamped(int fd, void* data, std::size_t size, sockaddr_storage* from,
                    WallTime* received, bool* pCut);
