/*
 * Checks two-letter country codes and copies a server's own "countrycode" rule into its record in
 * capitals, so "de" is kept as "DE".
 */
#include "servers/ServerCountry.h"

#include <cctype>
#include <cstring>

bool IsCountryCode(const char* text) {
    // isalpha follows the locale, so the tests below 128 hold the code to ASCII.
    return text && std::strlen(text) == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
           std::isalpha(static_cast<unsigned char>(text[1])) &&
           static_cast<unsigned char>(text[0]) < 128 && static_cast<unsigned char>(text[1]) < 128;
}

void TakeToldCountry(CServerInfo& info) {
    for (const ServerRule& rule : info.m_rules) {
        if (rule.key != "countrycode")
            continue;
        if (IsCountryCode(rule.value.c_str())) {
            info.m_szCountry[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(rule.value[0])));
            info.m_szCountry[1] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(rule.value[1])));
            info.m_szCountry[2] = '\0';
        }
        // The first "countrycode" rule decides, even when its value is refused.
        return;
    }
}
