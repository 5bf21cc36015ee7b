/*
 * Gives each test process a temporary directory named after its process id, and uses that id later
 * to tell which directories have lost their owner. RemoveEndedProcessRoots() deletes only those
 * whose process no longer exists.
 */
#include "tests/common/TestTemp.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/types.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

constexpr char kPrefix[] = "varn-tests.";

// The process id in a root's name, or 0 for any other name.
long RootOwner(const std::string& name) {
    const std::string prefix = kPrefix;
    // At most nine digits, so the number fits a pid_t: "varn-tests.1234" gives 1234,
    // "varn-tests.12x" gives 0.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() ||
        name.size() > prefix.size() + 9)
        return 0;
    long pid = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}
} // namespace

std::string TempBase() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string MakeProcessTempRoot(const std::string& base) {
    const fs::path root = fs::path(base) / (kPrefix + std::to_string(::getpid()));
    std::error_code ec;
    // Process ids are reused, so an ended run may have left this very name, and create_directory
    // returns false for an existing one.
    fs::remove_all(root, ec);
    if (!fs::create_directory(root, ec))
        return {};
    fs::permissions(root, fs::perms::owner_all, ec);
    return root.string();
}

void RemoveEndedProcessRoots(const std::string& base) {
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const long pid = RootOwner(it->path().filename().string());
        if (pid <= 0 || pid == static_cast<long>(::getpid()))
            continue;
        // EPERM: it runs, as another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Separate from ec, which the loop tests: a failed removal must not end the scan.
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}
