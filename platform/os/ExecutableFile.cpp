#include "platform/os/ExecutableFile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    // A directory passes access(X_OK) too, and cannot be started.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

const char* ProgramSearchPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "";
}
