/*
 * Opens regular files up to a size limit and puts refusals into words. OpenRegularFile opens first
 * and then checks the descriptor, so the checks apply to the very file that is read, even if the
 * path changes meanwhile. Every refusal closes the descriptor; on success the returned FILE owns
 * it and the caller must fclose it.
 */
#include "platform/os/ReadableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A unit is used only when it divides evenly: 1048576 gives "1 MB", 1572864 gives "1536 KB" and
// 1500 gives "1500 bytes".
std::string SizeInWords(long long nBytes) {
    if (nBytes >= 1024 * 1024 && nBytes % (1024 * 1024) == 0)
        return std::to_string(nBytes / (1024 * 1024)) + " MB";
    if (nBytes >= 1024 && nBytes % 1024 == 0)
        return std::to_string(nBytes / 1024) + " KB";
    return std::to_string(nBytes) + " bytes";
}

std::FILE* OpenRegularFile(const char* path, long long nMaxBytes, std::string& reason,
                           int* pnError) {
    int nIgnored = 0;
    int& nError = pnError ? *pnError : nIgnored;
    nError = 0;
    // Non-blocking, so opening a FIFO without a writer returns at once.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        nError = errno;
        reason = std::strerror(nError);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is stored before close, which could overwrite it.
        nError = errno;
        reason = std::strerror(nError);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        nError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        reason = S_ISFIFO(st.st_mode)                         ? "a FIFO, not a regular file"
                 : S_ISDIR(st.st_mode)                        ? "a directory, not a regular file"
                 : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device, not a regular file"
                                                              : "not a regular file";
        ::close(fd);
        return nullptr;
    }
    if (st.st_size > nMaxBytes) {
        nError = EFBIG;
        reason = "larger than " + SizeInWords(nMaxBytes);
        ::close(fd);
        return nullptr;
    }
    // Non-blocking mode was only needed for the open, so the stream gets ordinary reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "r");
    if (!file) {
        // A failed fdopen does not take over the descriptor, so it is still closed here.
        nError = errno;
        reason = std::strerror(nError);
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
