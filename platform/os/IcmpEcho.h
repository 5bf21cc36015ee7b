// The echo facility that the program checks for at start-up: a ping socket
// or a raw ICMP socket. The probes open their own socket per run.
#pragma once

#include <memory>

class CIcmpLibrary {
public:
    explicit CIcmpLibrary(bool bPingSocket) : m_bPingSocket(bPingSocket) {}
    // True for the kernel's ping socket, false for a raw socket.
    bool UsesPingSocket() const { return m_bPingSocket; }

private:
    bool m_bPingSocket;
};

// Opens and closes one echo socket; null when neither kind can be opened.
std::unique_ptr<CIcmpLibrary> LoadIcmpLibrary();
