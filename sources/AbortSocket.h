// The program's socket: its waits keep the window served and give way to Stop.
#pragma once

#include "platform/os/BlockingSocket.h"

class CAbortSocket : public CBlockingSocket {
public:
    CAbortSocket() = default;
    ~CAbortSocket() override;

protected:
    // Serves the window, then cancels the active socket's call once the run
    // is to stop (Stop, or the window closing).
    BOOL OnMessagePending() override;
};

// The socket of the exchange in progress; each exchange sets it to its own.
extern CAbortSocket* g_pActiveSocket;
