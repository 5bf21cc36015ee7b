/*
 * Asks Linux's /proc for the running executable's path.
 */
#include "platform/os/ProgramPath.h"

#include "platform/os/BoundedText.h"

#include <unistd.h>

void GetProgramPath(char* dst, std::size_t size) {
    if (size == 0)
        return;
    const ssize_t n = readlink("/proc/self/exe", dst, size - 1);
    if (n <= 0) {
        CopyText(dst, size, "varn");
        return;
    }
    // readlink writes no terminator; size - 1 kept room for it.
    dst[n] = '\0';
}
