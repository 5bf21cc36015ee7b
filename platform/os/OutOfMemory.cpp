/*
 * Installs a handler that operator new calls when it finds no memory; since the handler exits
 * instead of returning, new neither retries nor throws. _exit skips destructors and exit handlers,
 * which might allocate.
 */
#include "platform/os/OutOfMemory.h"

#include <cstring>
#include <new>
#include <unistd.h>

namespace {
const char* g_pszProgram = "varn";

void Put(const char* text) {
    // No allocation on the way out: plain writes of what is there.
    std::size_t left = std::strlen(text);
    while (left > 0) {
        // A partial write goes on from where it stopped.
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}
} // namespace

void EndOutOfMemory() {
    Put(g_pszProgram);
    Put(": out of memory; the server list in memory is lost, the files on disk are as the "
        "last save left them\n");
    ::_exit(kOutOfMemoryStatus);
}

void EndOnOutOfMemory(const char* program) {
    g_pszProgram = program;
    std::set_new_handler(EndOutOfMemory);
}
