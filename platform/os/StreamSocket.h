// One non-blocking TCP client socket: the connect is begun and its end
// awaited by whoever drives it (wait until writable), sends and receives
// never wait.
#pragma once

#include <cstdint>

class CStreamSocket {
public:
    enum class Connect { Done, Pending, Failed };

    CStreamSocket() = default;
    ~CStreamSocket();
    CStreamSocket(const CStreamSocket&) = delete;
    CStreamSocket& operator=(const CStreamSocket&) = delete;

    // Opens the socket; false with errno set when none can be had.
    bool Open();
    // Begins connecting to ip (network byte order):port. Pending until the
    // socket becomes writable, then Finish tells how it went. Failed with
    // errno set, also when the test runner's network guard refuses ip.
    Connect Begin(std::uint32_t ip, unsigned nPort);
    // After the socket became writable: 0 when connected, else the error.
    int Finish() const;
    // At most nLength bytes; the count sent, or -1 with errno (EAGAIN: the
    // socket is full for now).
    long Send(const void* pData, int nLength);
    // At most nLength bytes; the count received, 0 when the peer closed,
    // -1 with errno (EAGAIN: nothing waits for now).
    long Receive(void* pData, int nLength);
    void Close();

    int Fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
