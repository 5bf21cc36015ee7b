// Opening a file that the program reads whole: only a regular file, and not
// beyond a size, so a FIFO, a device or a huge file cannot hang or flood it.
#pragma once

#include <cstdio>
#include <string>

// The open file, or null with the reason in words in reason and, when
// pnError is given, an errno in *pnError: the open's own, EINVAL for what is
// no regular file, EFBIG for a file beyond nMaxBytes.
std::FILE* OpenRegularFile(const char* path, long long nMaxBytes, std::string& reason,
                           int* pnError = nullptr);

// The size of the open file in bytes, or -1.
long long OpenFileSize(std::FILE* file);

// The words for a size limit: "1 MB", "64 MB", "512 KB".
std::string SizeInWords(long long nBytes);
