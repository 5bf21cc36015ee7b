#include "launch/GameMod.h"

namespace {
bool IsLetterDigitOrUnderscore(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// '-' and '.' only inside: first, one would be a word of the game's own
// command line ("-dedicated"), the other a hidden or parent directory.
bool IsPlainNameCharacter(char c, bool bFirst) {
    return IsLetterDigitOrUnderscore(c) || (!bFirst && (c == '-' || c == '.'));
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsGameDirectory(const char* pszMod) {
    const char* const kId1 = "id1";
    int i = 0;
    for (; pszMod[i] && kId1[i]; ++i)
        if (LowerAscii(pszMod[i]) != kId1[i])
            return false;
    // Both texts must end together: "ID1" matches, while "id" and "id10" do not.
    return pszMod[i] == '\0' && kId1[i] == '\0';
}
} // namespace

ModChoice ChooseModArgument(const char* pszMod) {
    if (!pszMod || !*pszMod || IsGameDirectory(pszMod))
        return ModChoice::None;
    for (const char* p = pszMod; *p; ++p)
        if (!IsPlainNameCharacter(*p, p == pszMod))
            return ModChoice::Refused;
    return ModChoice::Pass;
}
