// The countries of the servers: the location database opened once at
// start-up, each new record given its country as the store adds it.
#pragma once

#include "platform/os/IpLocation.h"
#include "servers/ServerAddress.h"

#include <string>

// Opens the database, which every context's store looks countries up in
// (app/Context.h). False when there is none; the note then says so in one
// line for the status bar, and records go without a country.
bool OpenCountries(const char* path = kIpLocationDatabase);
void CloseCountries();
// "" while the database is open, else why there are no countries.
const std::string& CountriesNote();

// The country of the address (two capital letters), "" without the
// database or where it names none.
std::string CountryOf(const ServerAddress& address);

// The country's name and continent, for the details and the filters; empty
// fields without the database or for a code it does not know.
CIpLocation::Country CountryNamed(const std::string& code);
// The continent's two-letter code of a country, "" where not known.
std::string ContinentOf(const std::string& code);
