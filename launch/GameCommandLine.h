#pragma once

#include <cstddef>

// WorkDir, CmdLine and " +exec Varn.cfg" as one command line. The directory
// is a path, not words: its blanks, quotes and backslashes are escaped so
// that splitting the line into words keeps it whole. False when the line
// does not fit the buffer.
bool BuildGameCommandLine(const char* pszWorkDir, const char* pszCmdLine, char* line,
                          std::size_t size);
