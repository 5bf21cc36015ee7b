// A qwfwd proxy as a family of its own: "pingstatus" asks for the proxy's
// ping table, and the answer goes into the table of routes rather than a
// server's record. Its header is a QuakeWorld status part's, so only whole
// 8-byte entries after it make the answer.
#pragma once

#include "probe/ProxyPings.h"
#include "probe/ProxyRoute.h"

#include <cstddef>
#include <cstdint>

class CQwfwdFamily {
public:
    // Room for the header and a whole table, and to see that a longer one
    // is too long.
    static constexpr std::size_t kReplyMaxSize = 5 + 8 * kMaxProxyPings + 8;

    // The request into out; its size, 0 when it does not fit.
    std::size_t Request(unsigned char* out, std::size_t size) const;
    bool Recognises(const std::uint8_t* data, std::size_t size) const;
    // The answer's pings into the table of the proxy asked; false when the
    // datagram is no table.
    bool Take(const std::uint8_t* data, std::size_t size, ProxyTable& table) const;
};
