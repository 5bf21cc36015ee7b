// The Filtering page's country and continent: which servers pass by where
// they stand.
#pragma once

#include <string>

// The values of the Continent setting: 0 for every continent, then the six
// in the order the page offers them.
inline constexpr int kContinentChoices = 7;
// "Every continent", "Europe", ... for each value of the setting.
const char* ContinentChoice(int continent);
// The database's two-letter code of the continent a setting value names,
// "" for every continent.
const char* ContinentCode(int continent);

// Whether a server of the country passes: with codes listed (two letters
// each, separated by blanks or commas, in either case), its country is one
// of them; with a continent chosen, its country lies there, as
// continentOf (the database's two-letter continent of a country) tells. A
// server whose country, or whose continent, is not known passes neither.
bool CountryPasses(const char* codes, int continent, const char* country,
                   std::string (*continentOf)(const std::string& country));
