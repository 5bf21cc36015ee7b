// A socket whose calls block the caller the way the class library's blocking
// socket does, while a hook keeps the program's window served.
#pragma once

#include "platform/os/Types.h"

class CBlockingSocket {
public:
    enum { kStream = 1, kDatagram = 2 };

    CBlockingSocket() = default;
    virtual ~CBlockingSocket();
    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;

    // Opens a stream or datagram socket bound to the local port (0: any). On
    // failure nothing stays open and errno tells why.
    bool Create(int nSocketType, unsigned nPort, bool bReuseAddress);
    // Connects to a host name or dotted address. Names are looked up for IPv4
    // in short slices that serve the window and give way to Stop; names under
    // ".invalid" fail at once
    // (platform/os/HostLookup.h), and so does what the test runner's network
    // guard refuses (platform/os/NetGuard.h).
    bool Connect(const char* pszHost, unsigned nPort);
    // Sends the whole buffer; the count sent, or -1.
    int Send(const void* pData, int nLength);
    // Receives at most nLength bytes; 0 when the peer closed, -1 on error or
    // cancel. A datagram longer than the buffer is an error.
    int Receive(void* pData, int nLength);
    void Close();

    // Waits at most nTimeoutMs for something to read or an error, without
    // serving the window: 1 ready, 0 nothing came, -1 failure.
    int WaitReadable(int nTimeoutMs);

    bool IsOpen() const { return m_fd >= 0; }
    BOOL IsBlocking() const { return m_bBlocking; }
    // The longest one wait of Connect, Send or Receive may last without the
    // socket becoming ready (0: no limit); a call that waits longer fails
    // and TimedOut() says so until the next call.
    void SetIdleLimit(int nMs) { m_nIdleLimitMs = nMs > 0 ? nMs : 0; }
    bool TimedOut() const { return m_bTimedOut; }
    // Makes the call in progress return failure as soon as its wait ends.
    void CancelBlockingCall();

protected:
    // Called after each short wait of a blocking call that brought nothing.
    virtual BOOL OnMessagePending() { return FALSE; }

private:
    enum class Ready { Yes, Cancelled, Failed };
    // Waits in short slices until the socket reports one of the events.
    Ready WaitFor(short events);

    int m_fd = -1;
    int m_nType = 0;
    BOOL m_bBlocking = FALSE;
    bool m_bCancelled = false;
    bool m_bTimedOut = false;
    int m_nIdleLimitMs = 0;
};
