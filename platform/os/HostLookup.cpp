#include "platform/os/HostLookup.h"

#include "platform/os/Resolver.h"
#include "platform/os/RunControl.h"

#include <cerrno>

namespace {
// A lookup waits in slices this long, serving the window between them.
constexpr int kSliceMs = 50;
} // namespace

bool LookupHost(const char* pszHost, std::uint32_t* pIp) {
    if (!pszHost || !*pszHost || !pIp) {
        errno = EINVAL;
        return false;
    }
    CHostLookup lookup;
    CHostLookup::State state = lookup.Start(pszHost);
    while (state == CHostLookup::State::Pending) {
        state = lookup.Poll(kSliceMs);
        if (state != CHostLookup::State::Pending)
            break;
        PumpMessages();
        // Stop, or the window closing, abandons a slow name server at once.
        if (g_bAbort) {
            lookup.Cancel();
            errno = ECANCELED;
            return false;
        }
    }
    if (state != CHostLookup::State::Done) {
        errno = lookup.Refused() ? EACCES : EHOSTUNREACH;
        return false;
    }
    *pIp = lookup.Address();
    return true;
}
