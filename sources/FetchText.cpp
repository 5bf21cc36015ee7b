/*
 * Makes one request to a list service over a stream socket and gathers the reply as text in the
 * caller's buffer. It connects, sends, then reads piece by piece until the other side ends, the
 * wait runs out, the user stops the run or the buffer is nearly full, showing each stage in the
 * status line.
 */
#include "sources/FetchText.h"

#include "VarnVersion.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/RunControl.h"
#include "sources/AbortSocket.h"

#include <cerrno>

namespace {
// The largest piece read at once, and the total after which reading stops so
// that a last piece and the terminator still fit the caller's buffer.
constexpr int kPieceSize = 255;
// The last read starts at kFetchBufferSize - 257 at most, so 255 more bytes end at
// kFetchBufferSize - 2, where the terminator still fits.
constexpr int kStopTotal = kFetchBufferSize - 1 - kPieceSize;
} // namespace

// Returns 1 when reading ended by itself or at the size limit, 0 on failure, idle timeout or Stop.
// The buffer is written only once a piece arrives.
int FetchText(char* pszBuffer, const char* pszHost, int nPort, const char* pRequest, int nLength,
              const char* pszLabel, int nIdleLimitMs) {
    char szText[256];
    CAbortSocket socket;
    // Lets the message hook cancel this exchange; the socket's destructor clears the pointer on
    // every return.
    g_pActiveSocket = &socket;
    if (!socket.Create(CBlockingSocket::kStream, 0, false)) {
        FormatText(szText, sizeof szText, "Unable [%d] to create socket!", errno);
        MessageBox(szText, "Varn " VARN_VERSION, MB_OK | MB_ICONERROR);
        return 0;
    }
    socket.SetIdleLimit(nIdleLimitMs);
    FormatText(szText, sizeof szText, "%s: connecting ...", pszHost);
    SetStatus(szText);
    if (!socket.Connect(pszHost, static_cast<unsigned>(nPort))) {
        if (socket.TimedOut() && !g_bAbort) {
            FormatIdleStatus(szText, sizeof szText, pszHost, nIdleLimitMs);
            SetStatus(szText);
        }
        socket.Close();
        return 0;
    }
    FormatText(szText, sizeof szText, "%s: waiting for response ...", pszHost);
    SetStatus(szText);
    socket.Send(pRequest, nLength);

    int nTotal = 0;
    bool bIdle = false;
    while (!g_bAbort) {
        const int n = socket.Receive(pszBuffer + nTotal, kPieceSize);
        if (n < 1) {
            // Tells a wait that ran out from the other ends of the reply.
            bIdle = socket.TimedOut();
            break;
        }
        // A NUL inside a reply would hide the rest of it from the line
        // reader; it ends a line instead.
        for (int i = nTotal; i < nTotal + n; ++i)
            if (pszBuffer[i] == '\0')
                pszBuffer[i] = '\n';
        nTotal += n;
        pszBuffer[nTotal] = '\0';
        FormatText(szText, sizeof szText, "Receiving %s ... %d", pszLabel, nTotal);
        SetStatus(szText);
        if (nTotal >= kStopTotal)
            break;
    }
    // Running idle gives 0 even if some pieces had already come.
    const int nResult = g_bAbort || bIdle ? 0 : 1;
    if (bIdle && !g_bAbort) {
        FormatIdleStatus(szText, sizeof szText, pszHost, nIdleLimitMs);
        SetStatus(szText);
    }
    socket.Close();
    return nResult;
}

void FormatIdleStatus(char* text, int size, const char* pszHost, int nIdleLimitMs) {
    // 15000 is shown as "15 s", but 1500 as "1500 ms", since whole seconds would lose the half.
    if (nIdleLimitMs % 1000 == 0)
        FormatText(text, static_cast<std::size_t>(size), "%s: no data for %d s", pszHost,
                   nIdleLimitMs / 1000);
    else
        FormatText(text, static_cast<std::size_t>(size), "%s: no data for %d ms", pszHost,
                   nIdleLimitMs);
}
