// Host names to IPv4 (and, when asked, IPv6) addresses without blocking the
// window: the lookup runs inside the C library, which signals its end on a
// descriptor the command's loop waits on with its sockets, so nothing polls
// and Stop can abandon it at once.
#pragma once

#include "platform/os/NetIp.h"

#include <cstdint>

struct HostLookupRequest;

class CHostLookup {
public:
    enum class State {
        Idle,    // nothing asked yet
        Pending, // the lookup runs
        Done,    // Address() holds the answer
        Failed,  // no answer; Reason() says why
    };

    CHostLookup() = default;
    ~CHostLookup();
    CHostLookup(const CHostLookup&) = delete;
    CHostLookup& operator=(const CHostLookup&) = delete;

    // Begins looking up pszHost. A dotted quad is its own answer and a name
    // under ".invalid" fails, both at once and without asking anyone; so
    // does every other name but "localhost" under the test runner's network
    // guard. Any earlier lookup of this object is abandoned.
    // With bBothFamilies the answer may hold an IPv4 and an IPv6 address (an
    // IPv6 literal is its own answer then); without it IPv4 only.
    State Start(const char* pszHost, bool bBothFamilies = false);
    // Waits at most nWaitMs (0: just looks) for the lookup to end.
    State Poll(int nWaitMs);
    // While Pending: a descriptor that becomes readable when the lookup has
    // ended (then Poll(0) takes the answer); -1 otherwise.
    int Fd() const;
    // Abandons a lookup that still runs and returns at once; the C library
    // may finish it later, unseen.
    void Cancel();

    State GetState() const { return m_state; }
    std::uint32_t Address() const { return m_ip; } // network byte order
    bool HasIpv4() const { return m_bHas4; }
    bool HasIpv6() const { return m_bHas6; }
    const NetIp& Address6() const { return m_ip6; }
    const char* Reason() const { return m_pszReason; }
    // The test runner's network guard refused the name.
    bool Refused() const { return m_bRefused; }

private:
    void Finish();

    HostLookupRequest* m_pRequest = nullptr;
    State m_state = State::Idle;
    std::uint32_t m_ip = 0;
    NetIp m_ip6;
    bool m_bBoth = false;
    bool m_bHas4 = false;
    bool m_bHas6 = false;
    const char* m_pszReason = "";
    bool m_bRefused = false;
};

// Whether the name lies under the reserved top-level domain ".invalid",
// which never resolves.
bool IsReservedInvalidName(const char* pszHost);
