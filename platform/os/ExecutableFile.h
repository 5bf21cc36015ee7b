// What the search for the game's program asks of the file system.
#pragma once

#include <string>

// True when path names a regular file (after links) that this user may run.
bool IsExecutableFile(const std::string& path);

// The PATH of this program's environment, or "" when it has none.
const char* ProgramSearchPath();
