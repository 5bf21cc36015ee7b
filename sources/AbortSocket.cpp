#include "sources/AbortSocket.h"

#include "app/Globals.h"

#include <cstring>

CAbortSocket* g_pActiveSocket = nullptr;

CAbortSocket::~CAbortSocket() {
    // Never leave the hook a socket that is gone.
    if (g_pActiveSocket == this)
        g_pActiveSocket = nullptr;
}

BOOL CAbortSocket::OnMessagePending() {
    PumpMessages();
    // The window may have closed while its events ran.
    if (!g_pStartButton)
        return CBlockingSocket::OnMessagePending();
    g_pStartButton->GetWindowText(g_szText, sizeof g_szText);
    if (std::strncmp(g_szText, "&Star", 5) != 0 || g_pStartButton->IsWindowEnabled())
        return CBlockingSocket::OnMessagePending();
    if (g_pActiveSocket && g_pActiveSocket->IsBlocking())
        g_pActiveSocket->CancelBlockingCall();
    return TRUE;
}
