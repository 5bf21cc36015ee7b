// ICMP echo: one request with 32 data bytes at a time, and its round trip.
#pragma once

#include <cstdint>
#include <memory>

// One open echo facility; lives for one series of requests.
class CIcmpEchoHandle {
public:
    virtual ~CIcmpEchoHandle() = default;
    // Sends one echo request to the IPv4 address (network byte order) and
    // waits at most nTimeoutMs for its own reply. Returns the number of
    // replies (1 or 0) and stores the round trip in whole milliseconds.
    virtual int SendEcho(std::uint32_t address, int nTimeoutMs, std::uint32_t* pRoundTrip) = 0;
};

// The echo library that the program opens at start-up.
class CIcmpLibrary {
public:
    virtual ~CIcmpLibrary() = default;
    // A new handle, or null when none can be opened.
    virtual std::unique_ptr<CIcmpEchoHandle> CreateHandle() = 0;
};

// The kernel's echo: a ping socket where the user may open one, else a raw
// socket. Null when neither kind can be opened.
std::unique_ptr<CIcmpLibrary> LoadIcmpLibrary();

// The echo library that the program opened at start-up, or null.
extern CIcmpLibrary* g_hIcmp;
