// Whether a program has read a file: the kernel's word that the file was
// opened and closed again without a write (inotify), so a file meant for one
// reading can go as soon as it has been read.
#pragma once

#include <string>

class CFileReadWatch {
public:
    // Watches the file at path, which must exist; Ok() false when it cannot.
    explicit CFileReadWatch(const std::string& path);
    ~CFileReadWatch();
    CFileReadWatch(const CFileReadWatch&) = delete;
    CFileReadWatch& operator=(const CFileReadWatch&) = delete;

    bool Ok() const { return m_fd >= 0; }
    // Whether a reading has ended by now; waits up to nWaitMs for one
    // (0: only looks). Once true, true from then on.
    bool WasRead(int nWaitMs = 0);

private:
    int m_fd = -1;
    bool m_bRead = false;
};
