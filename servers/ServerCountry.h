// A server's country as the server itself tells it: the "countrycode" key
// of its info, which wins over the location database (the admin knows where
// the machine stands).
#pragma once

#include "servers/ServerInfo.h"

// Takes the code when the record's rules hold two letters under
// "countrycode"; anything else leaves the country as it was.
void TakeToldCountry(CServerInfo& info);

// Whether the text is a country code: two ASCII letters.
bool IsCountryCode(const char* text);
