#include "launch/GameCommandLine.h"

#include "platform/os/BoundedText.h"

#include <cstring>

bool BuildGameCommandLine(const char* pszWorkDir, const char* pszCmdLine, char* line,
                          std::size_t size) {
    const char* const kExec = " +exec Varn.cfg";
    std::size_t n = 0;
    for (const char* p = pszWorkDir; *p; ++p) {
        const bool bEscape = std::strchr(" \t'\"\\", *p) != nullptr;
        if (n + (bEscape ? 2 : 1) >= size)
            return false;
        if (bEscape)
            line[n++] = '\\';
        line[n++] = *p;
    }
    if (n + std::strlen(pszCmdLine) + std::strlen(kExec) >= size)
        return false;
    FormatText(line + n, size - n, "%s%s", pszCmdLine, kExec);
    return true;
}
