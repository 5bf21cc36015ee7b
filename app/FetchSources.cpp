// The update run's first half: every enabled list source, fetched in turn
// and scanned for server addresses at once.
#include "app/FetchSources.h"

#include "app/Settings.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"
#include "sources/BuiltinSources.h"
#include "sources/ExtractAddresses.h"
#include "sources/FetchText.h"
#include "sources/ListSources.h"

namespace {
enum class SourceKind { Finger, Http };

struct Source {
    int Settings::*pEnabled;
    SourceKind kind;
    const char* pszAddress;
};
} // namespace

int FetchSources() {
    const Source sources[] = {
        {&Settings::Vornak, SourceKind::Finger, kVornakSource},
        {&Settings::Ebrisk, SourceKind::Http, kEbriskSource},
        {&Settings::Oskrel, SourceKind::Finger, kOskrelSource},
        {&Settings::Tepik, SourceKind::Http, kTepikSource},
        {&Settings::Finger1, SourceKind::Finger, g_Settings.UserFing},
        {&Settings::Http1, SourceKind::Http, g_Settings.UserHttp1},
        {&Settings::Http2, SourceKind::Http, g_Settings.UserHttp2},
        {&Settings::Http3, SourceKind::Http, g_Settings.UserHttp3},
    };
    char buffer[kFetchBufferSize];
    buffer[0] = '\0';
    int bFound = 0;
    bool bFirst = true;
    for (const Source& source : sources) {
        // The caller has just cleared the flag, so the first source is always
        // tried; after a stop the rest are not.
        const bool bSkip = !(g_Settings.*source.pEnabled) || (!bFirst && g_bAbort);
        bFirst = false;
        if (bSkip)
            continue;
        const int bFetched = source.kind == SourceKind::Finger
                                 ? FetchFinger(buffer, source.pszAddress)
                                 : FetchHttp(buffer, source.pszAddress);
        if (bFetched) {
            bFound = 1;
            ExtractAddresses(g_ServerList, buffer);
        }
    }
    return bFound && !g_bAbort ? 1 : 0;
}
