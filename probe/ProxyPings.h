// A qwfwd proxy's own pings to the servers it knows: asked with
// "\xFF\xFF\xFF\xFFpingstatus", answered with "\xFF\xFF\xFF\xFFn" and 8-byte
// entries of 4 address bytes (network order), the port and the ping in
// milliseconds, both little-endian. The proxy pings each server at most once
// a minute, so its table is as fresh as that.
#pragma once

#include "servers/ServerAddress.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr unsigned char kPingStatusRequest[] = {0xFF, 0xFF, 0xFF, 0xFF, 'p', 'i', 'n',
                                                'g',  's',  't',  'a',  't', 'u', 's'};
constexpr std::size_t kPingStatusRequestSize = sizeof kPingStatusRequest;

// A table holds no more than this; the rest of a longer reply is left out.
constexpr std::size_t kMaxProxyPings = 512;

struct ProxyPing {
    ServerAddress server;
    int nPingMs = 0;
};

// Whether the datagram has the reply's shape: its header, then whole entries.
bool LooksLikeProxyPings(const std::uint8_t* data, std::size_t size);
// The entries of the reply, at most kMaxProxyPings; false for a datagram
// that is no pingstatus reply (wrong header, or a length that is not
// header plus whole entries). Entries naming port 0 or address 0 are left
// out: no server is there.
bool ReadProxyPings(const std::uint8_t* data, std::size_t size, std::vector<ProxyPing>& pings);
