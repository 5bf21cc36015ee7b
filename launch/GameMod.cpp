/*
 * Sorts a mod name into none, pass or refused by comparing it with id1 and then testing each
 * character against a fixed ASCII set, independent of the locale.
 */
#include "launch/GameMod.h"

namespace {
bool IsPlainNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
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
        if (!IsPlainNameCharacter(*p))
            return ModChoice::Refused;
    return ModChoice::Pass;
}
