/*
 * Builds command lines in a buffer the caller owns. Both builders first have EscapeDirectory write
 * the directory at the front, then add the other texts behind it unescaped. The whole length is
 * checked before that append, so a line that does not fit gives false instead of a cut command.
 */
#include "launch/GameCommandLine.h"

#include "platform/os/BoundedText.h"

#include <cstring>

namespace {
// The directory escaped into line; the count written, or size when it does not fit.
std::size_t EscapeDirectory(const char* pszProgramDir, char* line, std::size_t size) {
    std::size_t n = 0;
    for (const char* p = pszProgramDir; *p; ++p) {
        const bool bEscape = std::strchr(" \t'\"\\", *p) != nullptr;
        // One byte stays free for the terminator: with size 4, "abc" fits, but "a b" needs four
        // characters once escaped and returns 4.
        if (n + (bEscape ? 2 : 1) >= size)
            return size;
        if (bEscape)
            line[n++] = '\\';
        line[n++] = *p;
    }
    // No terminator yet: the caller's append writes it, so after a false the buffer must not be
    // read as text.
    return n;
}
} // namespace

bool BuildProgramPrefix(const char* pszProgramDir, const char* pszCmdLine, char* line,
                        std::size_t size) {
    if (!line || size == 0)
        return false;
    const std::size_t n = EscapeDirectory(pszProgramDir, line, size);
    if (n >= size || n + std::strlen(pszCmdLine) >= size)
        return false;
    CopyText(line + n, size - n, pszCmdLine);
    return true;
}

bool BuildGameCommandLine(const char* pszProgramDir, const char* pszCmdLine, const char* pszMod,
                          char* line, std::size_t size) {
    const char* const kGame = " -game ";
    const char* const kExec = " +exec Varn.cfg";
    const std::size_t n = EscapeDirectory(pszProgramDir, line, size);
    if (n >= size)
        return false;
    const bool bMod = pszMod && *pszMod;
    const std::size_t nMod = bMod ? std::strlen(kGame) + std::strlen(pszMod) : 0;
    if (n + std::strlen(pszCmdLine) + nMod + std::strlen(kExec) >= size)
        return false;
    if (bMod)
        FormatText(line + n, size - n, "%s%s%s%s", pszCmdLine, kGame, pszMod, kExec);
    else
        FormatText(line + n, size - n, "%s%s", pszCmdLine, kExec);
    return true;
}
