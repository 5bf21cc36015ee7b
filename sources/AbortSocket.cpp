/*
 * Serves the window while a socket waits, and once the abort flag is set cancels the active
 * socket's blocking call.
 */
#include "sources/AbortSocket.h"

#include "platform/os/RunControl.h"

CAbortSocket* g_pActiveSocket = nullptr;

CAbortSocket::~CAbortSocket() {
    // Never leave the hook a socket that is gone.
    if (g_pActiveSocket == this)
        g_pActiveSocket = nullptr;
}

BOOL CAbortSocket::OnMessagePending() {
    // Pumped before the test, so a Stop click handled here takes effect at once.
    PumpMessages();
    if (!g_bAbort)
        return CBlockingSocket::OnMessagePending();
    if (g_pActiveSocket && g_pActiveSocket->IsBlocking())
        g_pActiveSocket->CancelBlockingCall();
    return TRUE;
}
