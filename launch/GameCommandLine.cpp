#include "launch/GameCommandLine.h"

#include "platform/os/BoundedText.h"

#include <cstring>

bool BuildGameCommandLine(const char* pszProgramDir, const char* pszCmdLine, const char* pszMod,
                          char* line, std::size_t size) {
    const char* const kGame = " -game ";
    const char* const kExec = " +exec Varn.cfg";
    std::size_t n = 0;
    for (const char* p = pszProgramDir; *p; ++p) {
        const bool bEscape = std::strchr(" \t'\"\\", *p) != nullptr;
        if (n + (bEscape ? 2 : 1) >= size)
            return false;
        if (bEscape)
            line[n++] = '\\';
        line[n++] = *p;
    }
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
