// Handing a qw:// link to the Varn that already runs on the profile: a
// local stream socket beside the profile's lock, mode 0600, whose listener
// takes a link only from a peer of its own user (the kernel's credentials
// of the connection), so no other user of the machine can steer it.
#pragma once

#include <string>

// The socket of the profile at profilePath: varn.link in its directory.
std::string LinkSocketPath(const std::string& profilePath);

enum class HandOver {
    Handed,      // the running window took the link
    NoneRunning, // nothing listens there
    Failed,      // something listens but did not take it within the wait
};
// Sends the link (at most kMaxLinkBytes) and waits up to nWaitMs for the
// listener's acknowledgement.
HandOver HandLinkOver(const std::string& socketPath, const std::string& link, int nWaitMs);

constexpr std::size_t kMaxLinkBytes = 512;

class CLinkListener {
public:
    CLinkListener() = default;
    ~CLinkListener();
    CLinkListener(const CLinkListener&) = delete;
    CLinkListener& operator=(const CLinkListener&) = delete;

    // Listens at path, replacing a socket left by an instance that has
    // ended (the caller holds the profile's lock, so no other listens).
    // False, with errno's value in Error(), when it cannot.
    bool Listen(const std::string& path);
    // The listening socket, readable when a sender connects; -1 before Listen.
    int Fd() const { return m_fd; }
    int Error() const { return m_nError; }
    // Takes one connection: its link (one line, bounded in size, read for at
    // most a second), acknowledged; "" for a peer of another user, or one
    // that sent nothing whole.
    std::string Accept();

private:
    int m_fd = -1;
    int m_nError = 0;
    std::string m_path;
};
