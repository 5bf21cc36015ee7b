#include "sources/FetchText.h"

#include "app/Globals.h"
#include "app/Strings.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/MessageBox.h"
#include "sources/AbortSocket.h"

#include <cerrno>

namespace {
// The largest piece read at once, and the total after which reading stops so
// that a last piece and the terminator still fit the caller's buffer.
constexpr int kPieceSize = 255;
constexpr int kStopTotal = kFetchBufferSize - 1 - kPieceSize;
} // namespace

int FetchText(char* pszBuffer, const char* pszHost, int nPort, const char* pRequest, int nLength,
              const char* pszLabel) {
    CAbortSocket socket;
    g_pActiveSocket = &socket;
    if (!socket.Create(CBlockingSocket::kStream, 0, false)) {
        FormatText(g_szText, sizeof g_szText, "Unable [%d] to create socket!", errno);
        MessageBox(g_szText, kVersionText, MB_OK | MB_ICONERROR);
        return 0;
    }
    FormatText(g_szText, sizeof g_szText, "%s: connecting ...", pszHost);
    SetStatus(g_szText);
    if (!socket.Connect(pszHost, static_cast<unsigned>(nPort))) {
        socket.Close();
        return 0;
    }
    FormatText(g_szText, sizeof g_szText, "%s: waiting for response ...", pszHost);
    SetStatus(g_szText);
    socket.Send(pRequest, nLength);

    int nTotal = 0;
    while (!g_bAbort) {
        const int n = socket.Receive(pszBuffer + nTotal, kPieceSize);
        if (n < 1)
            break;
        nTotal += n;
        pszBuffer[nTotal] = '\0';
        FormatText(g_szText, sizeof g_szText, "Receiving %s ... %d", pszLabel, nTotal);
        SetStatus(g_szText);
        if (nTotal >= kStopTotal)
            break;
    }
    const int nResult = g_bAbort ? 0 : 1;
    socket.Close();
    return nResult;
}
