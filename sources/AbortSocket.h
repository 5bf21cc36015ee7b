// The program's socket: its waits keep the window served and give way to Stop.
#pragma once

#include "platform/os/BlockingSocket.h"

class CAbortSocket : public CBlockingSocket {
public:
    CAbortSocket() = default;
    ~CAbortSocket() override;

protected:
    // Serves the window, then cancels the active socket's call when Stop was
    // pressed: the Start/Stop button disabled with a label beginning "&Star".
    BOOL OnMessagePending() override;
};

// The socket of the exchange in progress; each exchange sets it to its own.
extern CAbortSocket* g_pActiveSocket;
