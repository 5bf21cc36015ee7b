// Servers that a list source names by host name ("dm6.uk:28501"), as the
// QuakeWorld community's lists do beside dotted addresses, and their lookup
// as a run of the loop, as masters are looked up.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Resolver.h"
#include "platform/os/Run.h"
#include "servers/ServerAddress.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct NamedServer {
    std::string host;
    std::uint16_t port = 0;
};

// The lines whose first server is "name:port": a name of at most 253
// characters, two labels or more of letters, digits and hyphens, one
// letter at least, and a port of 1 to 65535. A line whose first server is a
// dotted address is the address reader's; each name and port once, at most
// nMax of them.
std::vector<NamedServer> FindHostNames(const char* text, std::size_t nMax = 256);

// Looks the names up, a few at a time, within a total time; a name not
// answered by then counts as not found. A name of both families is the
// server of its IPv4 address, one of IPv6 alone of its IPv6 address.
class CHostNameLookups final : public IRun {
public:
    static constexpr std::size_t kAtOnce = 8;

    CHostNameLookups(std::vector<NamedServer> names, int nMaxTotalMs, IClock& clock);
    ~CHostNameLookups() override;

    std::vector<Wait> Fds() const override;
    TimePoint NextDue() const override;
    void Process(const Ready& ready, TimePoint now) override;
    bool Finished() const override { return m_nDone == m_names.size(); }
    void Stop() override;
    IClock& Clock() const { return m_clock; }

    // The servers of the names found, in the order of the names.
    std::vector<ServerAddress> Found() const;
    // The server of the i-th name, where it was found.
    std::optional<ServerAddress> FoundOf(std::size_t i) const {
        return i < m_found.size() ? m_found[i] : std::nullopt;
    }
    int NotFound() const { return m_nNotFound; }

private:
    struct Slot;
    std::vector<NamedServer> m_names;
    std::vector<std::optional<ServerAddress>> m_found; // empty: not found (yet)
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::size_t m_nNext = 0;
    std::size_t m_nDone = 0;
    int m_nNotFound = 0;
    IClock& m_clock;
    TimePoint m_end;
};
