// Where the game's program is: the first word of CmdLine looked up in the
// Quake directory, as an absolute path, then along PATH.
#pragma once

#include <functional>
#include <string>

// Tells whether a path names an executable regular file.
using ExecutableTest = std::function<bool(const std::string& path)>;

// Returns the directory text that goes before CmdLine on the command line:
// WorkDir when WorkDir + the first word is an executable file, "" when the
// word is an absolute path, else the first PATH entry (with a trailing "/")
// that holds an executable of that name, for a word without "/". When none
// of them holds, WorkDir again, so that the start fails as it always did and
// reports the path in the Quake directory. Empty and relative PATH entries
// are skipped: the game starts in WorkDir, where they would mean something
// else than here.
std::string ChooseProgramDirectory(const char* pszWorkDir, const char* pszCmdLine,
                                   const char* pszSearchPath, const ExecutableTest& isExecutable);
