// Countries from the system's IP location database, read in place: known
// allocations of each continent, both families, the addresses no country
// holds, and the database that is missing or is no database.
#include "platform/os/IpLocation.h"
#include "tests/common/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

NetIp Parse(const char* text) {
    in_addr v4{};
    if (inet_pton(AF_INET, text, &v4) == 1)
        return NetIp::V4(v4.s_addr);
    in6_addr v6{};
    EXPECT_EQ(inet_pton(AF_INET6, text, &v6), 1) << text;
    NetIp::Bytes bytes{};
    // The count comes from the destination, so NetIp::Bytes must be no larger than the 16 bytes of
    // s6_addr.
    std::memcpy(bytes.data(), v6.s6_addr, bytes.size());
    return NetIp::V6(bytes);
}

TEST(IpLocation, KnownAllocationsHaveTheirCountryAndContinent) {
    std::string why;
    // A null result skips the test, since the database is a system package that may not be
    // installed.
    const std::unique_ptr<CIpLocation> location = CIpLocation::Open(kIpLocationDatabase, &why);
    if (!location)
        GTEST_SKIP() << "no IP location database (Debian's libloc-database): " << why;
    struct Case {
        const char* address;
        const char* country;
        const char* continent;
    };
    // Registries' and resolvers' own addresses, which stay where they are.
    const Case cases[] = {
        {"193.0.6.139", "NL", "Europe"},
        {"2001:67c:2e8:22::c100:68b", "NL", "Europe"},
        {"8.8.8.8", "US", "North America"},
        {"200.160.0.8", "BR", "South America"},
        {"196.216.2.1", "ZA", "Africa"},
        {"1.1.1.1", "AU", "Oceania"},
        {"10.0.0.1", "", ""},
        {"127.0.0.1", "", ""},
        {"::1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string code = location->CountryOf(Parse(c.address));
        EXPECT_EQ(code, c.country);
        const CIpLocation::Country country = location->CountryNamed(code);
        EXPECT_STREQ(ContinentName(country.continent), c.continent);
        EXPECT_EQ(country.name.empty(), code.empty());
    }
    EXPECT_EQ(location->CountryNamed("NL").name, "Netherlands");
    // An unknown code is answered with an empty name, not with an error.
    EXPECT_EQ(location->CountryNamed("ZZ").name, "");
    EXPECT_EQ(location->CountryNamed("").code, "");
    EXPECT_STREQ(ContinentName("AN"), "") << "not among those filtered by";
}

TEST(IpLocation, AMissingDatabaseOrAnotherFileOpensNothingAndSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string why;
    EXPECT_EQ(CIpLocation::Open(dir.filePath("none.db").toStdString().c_str(), &why), nullptr);
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
    const std::string text = dir.filePath("text.db").toStdString();
    // The temporary stream closes at the end of the statement, so the words are in the file before
    // Open reads it.
    std::ofstream(text) << "not a database, just words\n";
    // The string still holds the reason of the first failure. The exact comparison below holds
    // only if Open replaces it instead of adding to it.
    EXPECT_EQ(CIpLocation::Open(text.c_str(), &why), nullptr);
    EXPECT_EQ(why, text + ": not a location database");
}

} // namespace
