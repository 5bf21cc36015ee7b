/*
 * Decides whether a server passes by its country code, its continent, or both. CountryPasses tests
 * the code list first and the continent second; a criterion left empty is passed over, and a
 * failed one ends the test.
 */
#include "app/CountryFilter.h"

#include <cctype>
#include <cstring>

namespace {
struct Continent {
    const char* name;
    const char* code;
};
// The order of the page's choices and so of the kept values.
constexpr Continent kContinents[kContinentChoices] = {
    {"Every continent", ""}, {"Europe", "EU"}, {"North America", "NA"}, {"South America", "SA"},
    {"Oceania", "OC"},       {"Asia", "AS"},   {"Africa", "AF"},
};

bool IsSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

bool Listed(const char* codes, const char* country) {
    for (const char* p = codes; *p;) {
        while (IsSeparator(*p))
            ++p;
        const char* end = p;
        while (*end && !IsSeparator(*end))
            ++end;
        // Only the listed code is upper-cased, so country must already be in capitals. The length
        // test drops other words: "de, USA" matches DE but not US.
        if (end - p == 2 && std::toupper(static_cast<unsigned char>(p[0])) == country[0] &&
            std::toupper(static_cast<unsigned char>(p[1])) == country[1])
            return true;
        p = end;
    }
    return false;
}

bool AnyListed(const char* codes) {
    for (const char* p = codes; *p; ++p)
        if (!IsSeparator(*p))
            return true;
    return false;
}
} // namespace

const char* ContinentChoice(int continent) {
    return continent >= 0 && continent < kContinentChoices ? kContinents[continent].name : "";
}

const char* ContinentCode(int continent) {
    return continent > 0 && continent < kContinentChoices ? kContinents[continent].code : "";
}

bool CountryPasses(const char* codes, int continent, const char* country,
                   std::string (*continentOf)(const std::string& country)) {
    const bool bKnown = std::strlen(country) == 2;
    // Blanks and commas alone count as no list. bKnown is tested before Listed is called, because
    // Listed reads two characters of country without checking its length.
    if (AnyListed(codes) && (!bKnown || !Listed(codes, country)))
        return false;
    const char* wanted = ContinentCode(continent);
    if (wanted[0] != '\0' && (!bKnown || !continentOf || continentOf(country) != wanted))
        return false;
    return true;
}
