// One running instance per profile: two windows on the same profile and list
// would each save over what the other wrote. The lock is an exclusive flock
// on a file beside the profile, held while the object lives; the kernel drops
// it with the process, so a crash never leaves a stale lock behind.
#pragma once

#include <string>

class CInstanceLock {
public:
    enum class State {
        Held,          // this process holds it
        HeldElsewhere, // another process holds it
        Unavailable,   // the file could not be made or locked; Error() tells why
    };

    // Takes the lock on the file at path without waiting, making the file
    // and its directories when they are missing.
    explicit CInstanceLock(std::string path);
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    State GetState() const { return m_state; }
    const std::string& Path() const { return m_path; }
    int Error() const { return m_nError; }

private:
    std::string m_path;
    int m_fd = -1;
    State m_state = State::Unavailable;
    int m_nError = 0;
};

// The lock of the profile at profilePath: varn.lock in its directory.
std::string InstanceLockPath(const std::string& profilePath);
