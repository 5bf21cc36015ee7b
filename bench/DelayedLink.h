// A delayed link between two network namespaces of the benchmark's own
// (root only): a tun device on each side and a delay line between them. The
// client side routes 10.77.0.0/16 and fd77::/64 over the link; addresses
// added to the server side answer echo there, and any other address of the
// ranges crosses the link and vanishes (the server side does not forward).
#pragma once

#include "bench/DelayLine.h"
#include "tools/fixtures/NetNamespace.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

class DelayedLink {
public:
    static constexpr const char* kClientAddress = "10.77.0.1";
    static constexpr const char* kServerEnd = "10.77.0.2"; // the server side's own end
    static constexpr const char* kClientAddress6 = "fd77::1";
    static constexpr const char* kServerEnd6 = "fd77::2";

    // Removes what runs of this benchmark that died left behind, then makes
    // the namespaces, the devices and the line. Everything goes when it is
    // destroyed, or when a signal ends the process; the line stops by itself
    // after lifetimeMs. One link at a time.
    DelayedLink(int oneWayDelayUs, int lifetimeMs);
    ~DelayedLink();
    DelayedLink(const DelayedLink&) = delete;
    DelayedLink& operator=(const DelayedLink&) = delete;

    bool Ok() const { return m_line != nullptr; }
    const std::string& Error() const { return m_error; }
    const fixtures::NetNamespace& Client() const { return m_client; }
    const fixtures::NetNamespace& Server() const { return m_server; }
    const DelayLine* Line() const { return m_line.get(); }

    // Gives the server side these addresses (dotted quads of 10.77.0.0/16,
    // or IPv6 ones of fd77::/64 without brackets).
    bool AddServerAddresses(const std::vector<std::string>& addresses);

    // The kernel's ping from the client side: count echoes, intervalS apart.
    // Round trips in milliseconds; negative when no reply came.
    struct PingFigures {
        double averageMs = -1;
        double maxMs = -1;
    };
    PingFigures Ping(const std::string& address, int count, double intervalS = 0.2) const;
    double PingMs(const std::string& address, int count) const {
        return Ping(address, count).averageMs;
    }

private:
    bool m_bSwept;
    fixtures::NetNamespace m_client;
    fixtures::NetNamespace m_server;
    std::unique_ptr<DelayLine> m_line;
    std::string m_error;
};

} // namespace bench
