// Each new record's country from the location database, as the store adds
// it, in both families, and the list without a database.
#include "app/Context.h"
#include "app/Countries.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// OpenCountries and CloseCountries take no context, so the open database is shared by the whole
// process. TearDown closes it, or one test's database would still answer in the next.
class CountriesTest : public ::testing::Test {
protected:
    CVarnContext m_ctx;
    void SetUp() override { ResetProgramState(m_ctx); }
    void TearDown() override {
        CloseCountries();
        ResetProgramState(m_ctx);
    }
};

TEST_F(CountriesTest, TheStoreGivesEachNewRecordItsCountry) {
    // Whether the default database is installed depends on the machine, so its absence skips the
    // test and gives the note as the reason.
    if (!OpenCountries())
        GTEST_SKIP() << CountriesNote();
    EXPECT_EQ(CountriesNote(), "");
    struct Case {
        const char* address;
        const char* country;
    };
    // Addresses only looked up, never sent to.
    const Case cases[] = {
        {"193.0.6.139:27500", "NL"},
        {"[2001:67c:2e8:22::c100:68b]:27500", "NL"},
        {"8.8.8.8:26000", "US"},
        {"127.0.0.1:26000", ""},
    };
    // The country is set inside AddServer: the returned record already holds it, and an address
    // without one, as loopback here, gets an empty string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const CServerInfo* info = m_ctx.servers.AddServer(c.address);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->m_szCountry, c.country);
    }
    EXPECT_EQ(CountryNamed("NL").name, "Netherlands");
    EXPECT_EQ(CountryNamed("NL").continent, "EU");
}

TEST_F(CountriesTest, WithoutTheDatabaseRecordsGoWithoutAndTheNoteSaysWhy) {
    EXPECT_FALSE(OpenCountries("/nonexistent/location.db"));
    EXPECT_EQ(CountriesNote(),
              "No countries: /nonexistent/location.db: No such file or directory (Debian's "
              "libloc-database holds one).");
    // The failed open does not stop the store: the address that gives NL with a database is still
    // added.
    EXPECT_STREQ(m_ctx.servers.AddServer("193.0.6.139:27500")->m_szCountry, "");
    EXPECT_EQ(CountryNamed("NL").name, "");
}

} // namespace
