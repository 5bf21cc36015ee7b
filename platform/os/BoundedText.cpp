/*
 * Fits text into fixed-size buffers by cutting what is too long; the result is terminated unless
 * size is 0, when nothing is written.
 */
#include "platform/os/BoundedText.h"

#include <cstdio>
#include <cstring>

void CopyText(char* dst, std::size_t size, const char* src) {
    if (size == 0)
        return;
    std::size_t n = src ? std::strlen(src) : 0;
    if (n >= size)
        n = size - 1;
    if (n)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

int FormatText(char* dst, std::size_t size, const char* format, ...) {
    if (size == 0)
        return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(dst, size, format, args);
    va_end(args);
    if (n < 0) {
        dst[0] = '\0';
        return 0;
    }
    // vsnprintf returns the uncut length: 12 characters for size 8 store 7, so 7 is returned.
    return static_cast<std::size_t>(n) >= size ? static_cast<int>(size - 1) : n;
}
