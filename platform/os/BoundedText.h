// Bounded copies and formatting into fixed-width character fields, and
// formatting into a string of whatever length the text takes.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Copies at most size-1 bytes of src into dst and always terminates it.
void CopyText(char* dst, std::size_t size, const char* src);

// snprintf that never writes past size bytes; returns the characters stored.
int FormatText(char* dst, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// printf's formatting into a string as long as the text needs.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <std::size_t N> void CopyText(char (&dst)[N], const char* src) {
    CopyText(dst, N, src);
}
