/*
 * Fits text to its destination: the buffer functions cut what is too long, while FormatString
 * measures first and then allocates.
 */
#include "platform/os/BoundedText.h"

#include <cstdio>
#include <cstring>

void CopyText(char* dst, std::size_t size, const char* src) {
    if (size == 0)
        return;
    // A null src counts as empty; with size 4, "abcdef" is cut to "abc" and the terminator.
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
    // vsnprintf returns the length it wanted: 12 characters into size 8 store 7, so 7 is returned.
    return static_cast<std::size_t>(n) >= size ? static_cast<int>(size - 1) : n;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        // One more for the terminator vsnprintf writes; the string keeps n.
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return text;
}
