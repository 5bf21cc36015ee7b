/*
 * Writes and removes the short-lived script that hands a password to the client. WritePasswordFile
 * checks the password, makes the directory, replaces any old file and reports success only after
 * write, mode change and close have all worked. RemovePasswordFile builds the same path, so both
 * need the same WorkDir.
 */
#include "launch/PasswordFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const kPasswordFileName = "varn-password.cfg";

namespace {
// Nothing is put between the two parts, so WorkDir must bring its trailing "/".
std::string GameDir(const char* pszWorkDir) {
    return std::string(pszWorkDir ? pszWorkDir : "") + "qw/";
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, or the loop might never end.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

bool IsUsablePassword(const std::string& password) {
    if (password.empty() || password.size() > 64)
        return false;
    for (char c : password) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass instead of comparing as negative.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '"' || c == '\\')
            return false;
    }
    return true;
}

PasswordFileWritten WritePasswordFile(const char* pszWorkDir, WayIn way,
                                      const std::string& password) {
    PasswordFileWritten result;
    const std::string dir = GameDir(pszWorkDir);
    result.path = dir + kPasswordFileName;
    if (way == WayIn::WatchQtv || !IsUsablePassword(password)) {
        result.nError = EINVAL;
        return result;
    }
    // Makes only the last level; an existing directory is fine.
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        result.nError = errno;
        return result;
    }
    // O_EXCL after the unlink: whatever stood there (a file another user
    // made readable, a link to elsewhere) is neither reused nor followed.
    ::unlink(result.path.c_str());
    const int fd = ::open(result.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        result.nError = errno;
        return result;
    }
    const std::string text =
        std::string(way == WayIn::Spectate ? "spectator \"" : "password \"") + password + "\"\n";
    // The umask can take bits from the mode given to open; fchmod sets exactly 0600.
    const bool bWritten = WriteAll(fd, text) && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // Kept before close, which may overwrite errno.
    const int nError = errno;
    if (::close(fd) != 0 || !bWritten) {
        result.nError = bWritten ? errno : nError;
        ::unlink(result.path.c_str());
        return result;
    }
    result.bOk = true;
    return result;
}

void RemovePasswordFile(const char* pszWorkDir) {
    ::unlink((GameDir(pszWorkDir) + kPasswordFileName).c_str());
}
