#pragma once

#include <cstddef>

// The program's directory, CmdLine, "-game <mod>" when a mod is given, and
// " +exec Varn.cfg" as one command line. The directory is a path, not words:
// its blanks, quotes and backslashes are escaped so that splitting the line
// into words keeps it whole; it is WorkDir, "" or a PATH entry (see
// ChooseProgramDirectory). The mod must be a plain name (ChooseModArgument);
// null or "" gives none. False when the line does not fit the buffer.
bool BuildGameCommandLine(const char* pszProgramDir, const char* pszCmdLine, const char* pszMod,
                          char* line, std::size_t size);

// The escaped directory and CmdLine alone, the front of every game's line;
// false when it does not fit.
bool BuildProgramPrefix(const char* pszProgramDir, const char* pszCmdLine, char* line,
                        std::size_t size);
