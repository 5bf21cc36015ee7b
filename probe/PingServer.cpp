/*
 * Sends up to nCount echoes one after another and stores their average round trip and the number
 * of timeouts in the record. Without an ICMP service or handle it returns early and leaves the
 * record untouched.
 */
#include "platform/os/BoundedText.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/Net.h"
#include "platform/os/RunControl.h"
#include "platform/os/Types.h"
#include "probe/OneServerProbes.h"
#include "servers/ServerInfo.h"

#include <cstdint>

namespace {
constexpr int kNoReply = 9999;
} // namespace

void PingServer(CServerInfo* pInfo, int nCount, int nTimeout) {
    const std::uint32_t address = InetAddr(pInfo->m_szAddress);
    if (!g_hIcmp)
        return;
    const std::unique_ptr<CIcmpEchoHandle> handle = g_hIcmp->CreateHandle();
    if (!handle)
        return;
    char szText[256];
    FormatText(szText, sizeof szText, "Pinging %s", pInfo->m_szAddress);
    SetStatus(szText);

    int nAnswered = 0;
    int nTimeouts = 0;
    std::uint32_t nSum = 0;
    for (int i = 0; i < nCount; ++i) {
        // Checked before each echo; messages are pumped after each one, so an abort raised there
        // stops the next.
        if (g_bAbort)
            break;
        std::uint32_t nRoundTrip = 0;
        if (handle->SendEcho(address, nTimeout, &nRoundTrip) > 0) {
            nSum += nRoundTrip;
            ++nAnswered;
        } else {
            ++nTimeouts;
        }
        PumpMessages();
    }
    // Only answered echoes count, and the division truncates: 20, 21 and 24 give 65 / 3 = 21.
    pInfo->m_nPing =
        nAnswered ? static_cast<int>(nSum / static_cast<std::uint32_t>(nAnswered)) : kNoReply;
    pInfo->m_nTimeouts = nTimeouts;
    if (nTimeouts == nCount)
        pInfo->m_bNoResponse = TRUE;
}
