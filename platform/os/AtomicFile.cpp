#include "platform/os/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links in the last component of path, so that the rename
// replaces the file the link points to and not the link. A link whose
// target is missing yields that target, which the commit then creates.
// Links in the directories on the way are followed by the kernel anyway.
bool FollowLinks(const std::string& path, std::string& target, int& nError) {
    target = path;
    // As many hops as the kernel itself follows before giving up.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return true;
            nError = errno;
            return false;
        }
        if (!S_ISLNK(st.st_mode))
            return true;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            nError = errno;
            return false;
        }
        if (static_cast<std::size_t>(n) >= link.size()) {
            nError = ENAMETOOLONG;
            return false;
        }
        const std::string next(link.data(), static_cast<std::size_t>(n));
        if (!next.empty() && next[0] == '/')
            target = next;
        else
            target = DirectoryOf(target) + "/" + next;
    }
    nError = ELOOP;
    return false;
}

// The process id of a temporary file of target's, "NAME.tmp.PID.N" beside
// it, or 0 when entry is no such file.
long TempFileOwner(const std::string& entry, const std::string& name) {
    const std::string prefix = name + ".tmp.";
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t i = prefix.size();
    long pid = 0;
    std::size_t digits = 0;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i, ++digits) {
        if (digits >= 9)
            return 0;
        pid = pid * 10 + (entry[i] - '0');
    }
    if (digits == 0 || i >= entry.size() || entry[i] != '.' || ++i >= entry.size())
        return 0;
    for (; i < entry.size(); ++i)
        if (entry[i] < '0' || entry[i] > '9')
            return 0;
    return pid;
}

// A save that was killed leaves its temporary file behind; the next save of
// the same file removes those whose process no longer runs. A live process,
// this one included, may be writing its own, so those stay.
void RemoveLeftovers(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string dir = DirectoryOf(target);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const long self = static_cast<long>(::getpid());
    while (const dirent* e = ::readdir(d)) {
        const long pid = TempFileOwner(e->d_name, name);
        if (pid <= 0 || pid == self)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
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

void CAtomicFile::Fail(int nError) {
    if (m_nError == 0)
        m_nError = nError != 0 ? nError : EIO;
}

bool CAtomicFile::Open(const char* path) {
    Abandon();
    m_nError = 0;
    int nError = 0;
    if (!FollowLinks(path, m_path, nError)) {
        Fail(nError);
        return false;
    }
    RemoveLeftovers(m_path);
    struct stat old {};
    const bool bOldExists = ::stat(m_path.c_str(), &old) == 0;
    static unsigned s_nCounter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp =
            m_path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++s_nCounter);
        // 0666 lets the umask decide, as it would for a file opened anew.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            Fail(errno);
            return false;
        }
        if (bOldExists && ::fchmod(fd, old.st_mode & 07777) != 0) {
            Fail(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        m_pFile = ::fdopen(fd, "w");
        if (!m_pFile) {
            Fail(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        m_tempPath = temp;
        return true;
    }
    Fail(EEXIST);
    return false;
}

void CAtomicFile::Write(const char* text) {
    if (!m_pFile || m_nError != 0)
        return;
    if (std::fputs(text, m_pFile) == EOF)
        Fail(errno);
}

void CAtomicFile::Write(const std::string& text) {
    if (!m_pFile || m_nError != 0 || text.empty())
        return;
    if (std::fwrite(text.data(), 1, text.size(), m_pFile) != text.size())
        Fail(errno);
}

bool CAtomicFile::Commit() {
    if (!m_pFile) {
        Fail(EBADF);
        return false;
    }
    if (m_nError == 0 && (std::fflush(m_pFile) != 0 || std::ferror(m_pFile)))
        Fail(errno);
    if (m_nError == 0 && ::fsync(::fileno(m_pFile)) != 0)
        Fail(errno);
    if (std::fclose(m_pFile) != 0)
        Fail(errno);
    m_pFile = nullptr;
    if (m_nError == 0 && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        Fail(errno);
    if (m_nError != 0) {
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
