// Opening a file that the program reads whole: only a regular file, and not
// beyond a size, so a FIFO, a device or a huge file cannot hang or flood it.
#pragma once

#include <cstdio>
#include <string>

// The open file, or null with the reason in words in reason.
std::FILE* OpenRegularFile(const char* path, long long nMaxBytes, std::string& reason);

// The size of the open file in bytes, or -1.
long long OpenFileSize(std::FILE* file);
