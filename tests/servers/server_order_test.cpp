/*
 * Sorts server records with LineBefore, as a list column would, and checks the result in both
 * directions. The address test parses each text into a record and formats its line, since the
 * comparison is given both, then sorts indices so that record and line stay paired. The country
 * test sorts pointers to records instead and passes empty lines. Each test builds its own records,
 * so neither depends on the other.
 */
#include "servers/ServerOrder.h"

#include "servers/ServerInfo.h"
#include "servers/ServerLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ServerOrder, AddressesGoByValueIpv4First) {
    // In the order the Address column shows them; given shuffled.
    const std::vector<std::string> ordered = {
        "1.0.0.10",    "10.0.0.9", "10.0.0.10", "10.0.0.10:26001", "10.0.0.10:27500", "[::1]",
        "[::1]:26001", "[::2]",    "[::a00:9]", "[2001:db8::1]",   "[2001:db8::2]",   "[fe80::1]"};
    std::vector<CServerInfo> records(ordered.size());
    std::vector<std::string> lines(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        ASSERT_TRUE(ParseServerText(ordered[i].c_str(), ordered[i].size(), records[i].m_addr))
            << ordered[i];
        char line[256];
        FormatServerLine(&records[i], line, sizeof line);
        lines[i] = line;
    }
    std::vector<std::size_t> order(ordered.size());
    // Gives 0, 7, 2, 9 and so on. A list whose length is a multiple of 7 would repeat indices here
    // and lose entries.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = (i * 7) % order.size(); // 7 is prime to 12: a permutation
    for (const bool bDescending : {false, true}) {
        std::vector<std::size_t> sorted = order;
        std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
            return LineBefore(SortColumn::Address, bDescending, &records[a], lines[a].c_str(),
                              &records[b], lines[b].c_str());
        });
        std::vector<std::string> got;
        for (const std::size_t i : sorted)
            got.push_back(ordered[i]);
        std::vector<std::string> want = ordered;
        // No two entries are equal, so descending is the exact reverse.
        if (bDescending)
            std::reverse(want.begin(), want.end());
        EXPECT_EQ(got, want) << (bDescending ? "descending" : "ascending");
    }
}

TEST(ServerOrder, CountriesGoByCodeWithTheUnknownAfterThemAscending) {
    struct Case {
        bool bDescending;
        std::vector<std::string> want;
    };
    const std::vector<std::string> given = {"US", "", "AU", "DE", ""};
    const Case cases[] = {{false, {"AU", "DE", "US", "", ""}}, {true, {"", "", "US", "DE", "AU"}}};
    for (const Case& c : cases) {
        std::vector<CServerInfo> records(given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            std::snprintf(records[i].m_szCountry, sizeof records[i].m_szCountry, "%s",
                          given[i].c_str());
            records[i].m_addr =
                ServerAddress::FromIpv4(0x0a000001u + static_cast<unsigned>(i), 26000);
        }
        // The pointers lead into records, which must not grow after this.
        std::vector<const CServerInfo*> sorted;
        for (const CServerInfo& r : records)
            sorted.push_back(&r);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const CServerInfo* a, const CServerInfo* b) {
                             // With empty lines the order can only come from the records.
                             return LineBefore(SortColumn::Country, c.bDescending, a, "", b, "");
                         });
        std::vector<std::string> got;
        for (const CServerInfo* r : sorted)
            got.push_back(r->m_szCountry);
        EXPECT_EQ(got, c.want) << (c.bDescending ? "descending" : "ascending");
    }
}

} // namespace
