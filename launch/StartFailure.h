// The status line's words for a game that could not be started.
#pragma once

#include "launch/GameProgram.h"

#include <string>

// What was tried and why it failed. A program that is nowhere is named as
// typed, with the Quake directory and the PATH it was looked for in, and a
// note when PATH lacks /usr/games, where Debian's games are installed; any
// other failure names the path that was started and the reason of nError.
std::string StartFailureText(const char* pszWorkDir, const char* pszCmdLine,
                             const char* pszSearchPath, const ExecutableTest& isExecutable,
                             int nError);
