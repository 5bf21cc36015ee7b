#include "platform/os/Resolver.h"

#include "platform/os/BoundedText.h"
#include "platform/os/NetGuard.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Includes the terminator, so a name may have at most 255 characters.
constexpr std::size_t kNameSize = 256;
} // namespace

// The request and its name stay where the C library's helper writes them
// until it is done with them, even after the lookup was abandoned. Its end is
// told on an event descriptor, written by a thread of the C library's once
// the answer is in; the request, and the descriptor, are freed only after
// that write, never while it may still come.
struct HostLookupRequest {
    gaicb cb{};
    addrinfo hints{};
    char szName[kNameSize] = {};
    int nEvent = -1;
};

namespace {
// Abandoned lookups that the C library could not cancel; freed once it has
// finished them. Reachable from a global, so never reported as a leak, and
// never destroyed at exit while a helper may still write into one.
std::vector<HostLookupRequest*>* g_pAbandoned = nullptr;
} // namespace

namespace {
void FreeRequest(HostLookupRequest* pRequest) {
    if (pRequest->cb.ar_result)
        freeaddrinfo(pRequest->cb.ar_result);
    if (pRequest->nEvent >= 0)
        close(pRequest->nEvent);
    delete pRequest;
}

// Runs on the C library's thread: the descriptor is the only thing it
// touches, so the request may be abandoned meanwhile.
void TellEnded(sigval value) {
    const std::uint64_t one = 1;
    ssize_t n;
    do
        n = write(value.sival_int, &one, sizeof one);
    while (n < 0 && errno == EINTR);
}

bool Told(const HostLookupRequest& request) {
    pollfd item{request.nEvent, POLLIN, 0};
    return poll(&item, 1, 0) > 0;
}

void Park(HostLookupRequest* pRequest) {
    if (!g_pAbandoned)
        g_pAbandoned = new std::vector<HostLookupRequest*>;
    g_pAbandoned->push_back(pRequest);
}

void ReapAbandoned() {
    if (!g_pAbandoned)
        return;
    std::vector<HostLookupRequest*>& list = *g_pAbandoned;
    for (std::size_t i = 0; i < list.size();) {
        if (gai_error(&list[i]->cb) != EAI_INPROGRESS && Told(*list[i])) {
            FreeRequest(list[i]);
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}
} // namespace

// One trailing dot is ignored and case does not matter. "a.invalid." and "INVALID" match, while
// "notinvalid" does not, because the suffix must be the whole name or follow a dot.
bool IsReservedInvalidName(const char* pszHost) {
    if (!pszHost)
        return false;
    std::size_t n = std::strlen(pszHost);
    if (n > 0 && pszHost[n - 1] == '.')
        --n;
    constexpr char kTld[] = "invalid";
    constexpr std::size_t kTldLength = sizeof kTld - 1;
    if (n < kTldLength || strncasecmp(pszHost + n - kTldLength, kTld, kTldLength) != 0)
        return false;
    return n == kTldLength || pszHost[n - kTldLength - 1] == '.';
}

CHostLookup::~CHostLookup() {
    Cancel();
}

CHostLookup::State CHostLookup::Start(const char* pszHost, bool bBothFamilies) {
    Cancel();
    ReapAbandoned();
    m_ip = 0;
    m_ip6 = NetIp();
    m_bBoth = bBothFamilies;
    m_bHas4 = false;
    m_bHas6 = false;
    m_pszReason = "";
    m_bRefused = false;
    in_addr numeric{};
    if (!pszHost || !*pszHost || std::strlen(pszHost) >= kNameSize) {
        m_pszReason = "no valid host name";
        return m_state = State::Failed;
    }
    if (inet_pton(AF_INET, pszHost, &numeric) == 1) {
        m_ip = numeric.s_addr;
        m_bHas4 = true;
        return m_state = State::Done;
    }
    in6_addr numeric6{};
    if (bBothFamilies && inet_pton(AF_INET6, pszHost, &numeric6) == 1) {
        NetIp::Bytes bytes{};
        std::memcpy(bytes.data(), numeric6.s6_addr, bytes.size());
        m_ip6 = NetIp::V6(bytes);
        m_bHas6 = true;
        return m_state = State::Done;
    }
    if (IsReservedInvalidName(pszHost)) {
        m_pszReason = "a name under .invalid never resolves";
        return m_state = State::Failed;
    }
    // Under the test runner no name but localhost leaves the process.
    if (!NetGuardAllowsLookup(pszHost)) {
        m_pszReason = "refused by the test network guard";
        m_bRefused = true;
        return m_state = State::Failed;
    }
    auto* pRequest = new HostLookupRequest;
    CopyText(pRequest->szName, pszHost);
    pRequest->hints.ai_family = bBothFamilies ? AF_UNSPEC : AF_INET;
    pRequest->hints.ai_socktype = SOCK_DGRAM;
    pRequest->cb.ar_name = pRequest->szName;
    pRequest->cb.ar_request = &pRequest->hints;
    pRequest->nEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sigevent told{};
    told.sigev_notify = SIGEV_THREAD;
    told.sigev_notify_function = TellEnded;
    told.sigev_value.sival_int = pRequest->nEvent;
    gaicb* list[] = {&pRequest->cb};
    if (pRequest->nEvent < 0 || getaddrinfo_a(GAI_NOWAIT, list, 1, &told) != 0) {
        FreeRequest(pRequest);
        m_pszReason = "the lookup could not start";
        return m_state = State::Failed;
    }
    m_pRequest = pRequest;
    return m_state = State::Pending;
}

CHostLookup::State CHostLookup::Poll(int nWaitMs) {
    if (m_state != State::Pending || !m_pRequest)
        return m_state;
    if (nWaitMs > 0) {
        pollfd item{m_pRequest->nEvent, POLLIN, 0};
        poll(&item, 1, nWaitMs);
    }
    if (gai_error(&m_pRequest->cb) != EAI_INPROGRESS)
        Finish();
    return m_state;
}

int CHostLookup::Fd() const {
    return m_state == State::Pending && m_pRequest ? m_pRequest->nEvent : -1;
}

void CHostLookup::Finish() {
    const int error = gai_error(&m_pRequest->cb);
    m_state = State::Failed;
    m_pszReason = "the name did not resolve";
    if (error == 0) {
        // The first address of each family.
        for (const addrinfo* a = m_pRequest->cb.ar_result; a; a = a->ai_next) {
            if (!m_bHas4 && a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
                sockaddr_in address{};
                std::memcpy(&address, a->ai_addr, sizeof address);
                m_ip = address.sin_addr.s_addr;
                m_bHas4 = true;
            } else if (m_bBoth && !m_bHas6 && a->ai_family == AF_INET6 &&
                       a->ai_addrlen >= sizeof(sockaddr_in6)) {
                sockaddr_in6 address{};
                std::memcpy(&address, a->ai_addr, sizeof address);
                NetIp::Bytes bytes{};
                std::memcpy(bytes.data(), address.sin6_addr.s6_addr, bytes.size());
                m_ip6 = NetIp::V6(bytes);
                m_bHas6 = true;
            }
        }
        if (m_bHas4 || m_bHas6) {
            m_state = State::Done;
            m_pszReason = "";
        }
    }
    // The answer is in; the word of it may still be on its way.
    if (Told(*m_pRequest))
        FreeRequest(m_pRequest);
    else
        Park(m_pRequest);
    m_pRequest = nullptr;
}

void CHostLookup::Cancel() {
    if (!m_pRequest)
        return;
    HostLookupRequest* pRequest = m_pRequest;
    m_pRequest = nullptr;
    // Never wait for the helper: a request it is working on, or whose end
    // is still to be told, is parked and freed by a later lookup once both
    // are over. One taken off the queue before it ran is never told.
    if (gai_cancel(&pRequest->cb) == EAI_CANCELED)
        FreeRequest(pRequest);
    else
        Park(pRequest);
    if (m_state == State::Pending) {
        m_state = State::Failed;
        m_pszReason = "stopped";
    }
}
