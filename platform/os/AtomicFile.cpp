#include "platform/os/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the directory entry reached the disk too.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

CAtomicFile::~CAtomicFile() {
    Abandon();
}

bool CAtomicFile::Open(const char* path) {
    Abandon();
    m_path = path;
    m_bFailed = false;
    struct stat old {};
    const bool bOldExists = ::stat(path, &old) == 0;
    static unsigned s_nCounter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp =
            m_path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++s_nCounter);
        // 0666 lets the umask decide, as it would for a file opened anew.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (bOldExists)
            ::fchmod(fd, old.st_mode & 07777);
        m_pFile = ::fdopen(fd, "w");
        if (!m_pFile) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        m_tempPath = temp;
        return true;
    }
    return false;
}

void CAtomicFile::Write(const char* text) {
    if (!m_pFile || m_bFailed)
        return;
    if (std::fputs(text, m_pFile) == EOF)
        m_bFailed = true;
}

bool CAtomicFile::Commit() {
    if (!m_pFile)
        return false;
    bool bOk = !m_bFailed && std::fflush(m_pFile) == 0 && !std::ferror(m_pFile) &&
               ::fsync(::fileno(m_pFile)) == 0;
    if (std::fclose(m_pFile) != 0)
        bOk = false;
    m_pFile = nullptr;
    if (bOk && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        bOk = false;
    if (!bOk) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
        return false;
    }
    m_tempPath.clear();
    SyncDirectory(DirectoryOf(m_path));
    return true;
}

void CAtomicFile::Abandon() {
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
