#include "app/ListFileRead.h"

#include "app/Context.h"
#include "app/Views.h"
#include "launch/ListFileReader.h"
#include "platform/os/ReadableFile.h"
#include "platform/os/RunControl.h"
#include "servers/ServerAddress.h"
#include "servers/ServerList.h"

#include <algorithm>
#include <cstring>

namespace {
// Reading pumps after this many tokens, so a huge file shows its progress
// and Stop is seen.
constexpr int kTokensPerSlice = 4096;
} // namespace

int ReadServerList(CVarnContext& ctx, std::FILE* file, IProgressView& progress, bool* pbCut) {
    bool bCut = false;
    const long long nSize = OpenFileSize(file);
    progress.ShowProgress(static_cast<int>(std::min<long long>(nSize / 1024 + 1, 0xffff)));
    long long nStepped = 0;
    int nRead = 0;
    int nSinceSlice = 0;
    char szToken[256];
    ReadListTokens(file, szToken, sizeof szToken, [&](const char* token) -> bool {
        // The record keeps the plain form, so "010.1.2.3" is 10.1.2.3.
        ServerAddress address;
        if (ParseServerText(token, std::strlen(token), address, true) &&
            ServerAddressPossible(address)) {
            if (ctx.servers.GetCount() >= kMaxListServers && !ctx.servers.FindServer(address)) {
                bCut = true;
                return false;
            }
            if (ctx.servers.AddServer(address))
                ++nRead;
        }
        if (++nSinceSlice >= kTokensPerSlice) {
            nSinceSlice = 0;
            const long long kb = std::ftell(file) / 1024;
            for (; nStepped < kb && nStepped < 0xffff; ++nStepped)
                progress.StepProgress();
            PumpMessages();
        }
        return !ctx.bStop;
    });
    progress.HideProgress();
    if (pbCut)
        *pbCut = bCut;
    return nRead;
}
