#include "platform/os/ReadableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenRegularFile(const char* path, long long nMaxBytes, std::string& reason) {
    // Non-blocking, so opening a FIFO without a writer returns at once.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    if (st.st_size > nMaxBytes) {
        reason = "larger than " + std::to_string(nMaxBytes / (1024 * 1024)) + " MB";
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "r");
    if (!file) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

long long OpenFileSize(std::FILE* file) {
    struct stat st {};
    if (!file || ::fstat(::fileno(file), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_size);
}
