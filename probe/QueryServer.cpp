#include "platform/os/RunControl.h"
#include "platform/os/Types.h"
#include "probe/OneServerProbes.h"
#include "probe/ServerReply.h"
#include "servers/ServerInfo.h"
#include "sources/AbortSocket.h"

namespace {
constexpr int kWaits = 3;
constexpr int kReplyBufferSize = 255;
} // namespace

void QueryServer(CServerInfo* pInfo, int nTimeout) {
    pInfo->m_szHostName[0] = '\0';
    pInfo->m_szMapName[0] = '\0';
    CAbortSocket socket;
    g_pActiveSocket = &socket;
    // A Quake server bound to one address of this machine may hold the port;
    // rather than fail every query in silence, any free port serves.
    if (!socket.Create(CBlockingSocket::kDatagram, kQuakePort, true) &&
        !socket.Create(CBlockingSocket::kDatagram, 0, false))
        return;
    if (!socket.Connect(pInfo->m_szAddress, kQuakePort)) {
        socket.Close();
        return;
    }
    // Sent once: the waits give a slow server more time, they do not repeat it.
    socket.Send(kServerInfoRequest, static_cast<int>(kServerInfoRequestSize));

    int nFailed = 0;
    while (nFailed < kWaits && !g_bAbort) {
        if (socket.WaitReadable(nTimeout) > 0) {
            unsigned char reply[kReplyBufferSize];
            const int n = socket.Receive(reply, sizeof reply);
            if (n >= 0 && ParseServerReply(reply, n, pInfo))
                break;
        }
        ++nFailed;
    }
    if (nFailed >= kWaits || g_bAbort)
        pInfo->m_bNoResponse = TRUE;
    socket.Close();
}
