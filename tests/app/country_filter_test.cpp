// The country and continent filters: the codes listed in any case and
// separator, the continent as the database tells it, and servers whose
// country is not known kept out once either is set.
#include "app/Context.h"
#include "app/Countries.h"
#include "app/CountryFilter.h"
#include "app/LineFilter.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The continents of a few countries, as the database has them.
std::string FewContinents(const std::string& country) {
    if (country == "DE" || country == "NL")
        return "EU";
    if (country == "US")
        return "NA";
    if (country == "AU")
        return "OC";
    return "";
}

TEST(CountryFilter, CodesAndContinentsTogether) {
    enum { Every = 0, Europe = 1, NorthAmerica = 2, Oceania = 4, Africa = 6 };
    struct Case {
        const char* codes;
        int continent;
        const char* country;
        bool bPasses;
    };
    const Case cases[] = {
        {"", Every, "DE", true},
        {"", Every, "", true}, // no filter: the unknown pass too
        {"DE", Every, "DE", true},
        {"de", Every, "DE", true},
        {"NL, de", Every, "DE", true},
        {" nl\tDE ", Every, "DE", true},
        {"NL SE", Every, "DE", false},
        {"DEU", Every, "DE", false}, // three letters are no code
        {"D", Every, "DE", false},
        {" , ", Every, "", true}, // separators alone list nothing
        {"DE", Every, "", false},
        {"", Europe, "NL", true},
        {"", Europe, "US", false},
        {"", NorthAmerica, "US", true},
        {"", Oceania, "AU", true},
        {"", Africa, "AU", false},
        {"", Europe, "", false},
        {"", Europe, "ZZ", false},   // a code the database does not place
        {"US", Europe, "US", false}, // both must hold
        {"US NL", Europe, "NL", true},
        {"", -1, "US", true}, // out of range: every continent
        {"", 7, "US", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountryPasses(c.codes, c.continent, c.country, FewContinents), c.bPasses)
            << "codes '" << c.codes << "' continent " << c.continent << " country '" << c.country
            << "'";
}

TEST(CountryFilter, TheChoicesNameTheSixContinents) {
    EXPECT_STREQ(ContinentChoice(0), "Every continent");
    const char* const names[] = {"Europe",  "North America", "South America",
                                 "Oceania", "Asia",          "Africa"};
    for (int i = 1; i < kContinentChoices; ++i) {
        EXPECT_STREQ(ContinentChoice(i), names[i - 1]);
        // Each code is the database's: its continent's name is the choice's.
        EXPECT_STREQ(ContinentName(ContinentCode(i)), names[i - 1]);
    }
}

// The list's filter with the real database: the continent of a looked-up
// server, and the same filter without a database keeping every server out.
TEST(CountryFilter, TheListFiltersByTheDatabasesContinent) {
    CVarnContext ctx;
    ResetProgramState(ctx);
    if (!OpenCountries())
        GTEST_SKIP() << CountriesNote();
    ctx.settings.Continent = 1; // Europe
    const CServerInfo* nl = ctx.servers.AddServer("193.0.6.139:27500");
    const CServerInfo* us = ctx.servers.AddServer("8.8.8.8:26000");
    ASSERT_NE(nl, nullptr);
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(PassesFilter(ctx, nl), 1);
    EXPECT_EQ(PassesFilter(ctx, us), 0);
    CopyText(ctx.settings.Countries, "us");
    ctx.settings.Continent = 0;
    EXPECT_EQ(PassesFilter(ctx, nl), 0);
    EXPECT_EQ(PassesFilter(ctx, us), 1);
    CloseCountries();
    ctx.settings.Countries[0] = '\0';
    ctx.settings.Continent = 1;
    EXPECT_EQ(PassesFilter(ctx, us), 0) << "a continent no database tells passes nothing";
    ResetProgramState(ctx);
}

} // namespace
