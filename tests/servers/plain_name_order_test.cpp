// Names of Quake's own characters are sorted and matched in their plain
// form: a coloured or gold-digit name stands among the others by its
// letters, and the quick filter finds it, and a server's mod, by them.
#include "app/QuickFilter.h"
#include "servers/ServerInfo.h"
#include "servers/ServerLine.h"
#include "servers/ServerOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(PlainNames, SortByTheirPlainFormAndMatchTheQuickFilter) {
    // In the order the Name column sorts them: "\xC2" is a coloured 'B',
    // "\x13" a gold '1'.
    const std::vector<std::string> ordered = {"Alpha", "\xC2ravo", "c\x13", "c2",
                                              "\xE4"
                                              "elta"};
    std::vector<CServerInfo> records(ordered.size());
    std::vector<std::string> lines(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        records[i].m_strHostName = ordered[i];
        records[i].m_addr = ServerAddress::FromIpv4(0x0100000A + static_cast<std::uint32_t>(i));
        char line[256];
        FormatServerLine(&records[i], line, sizeof line);
        lines[i] = line;
    }
    std::vector<std::size_t> sorted = {4, 2, 0, 3, 1};
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
        return LineBefore(SortColumn::Name, false, &records[a], lines[a].c_str(), &records[b],
                          lines[b].c_str());
    });
    EXPECT_EQ(sorted, (std::vector<std::size_t>{0, 1, 2, 3, 4}));

    struct Case {
        const char* needle;
        std::size_t record;
        bool bMatch;
    };
    records[3].m_strModName = "\xEBtx";
    const Case cases[] = {
        {"bra", 1, true}, {"C1", 2, true},  {"c2", 2, false},  {"DELTA", 4, true},
        {"ktx", 3, true}, {"KTX", 3, true}, {"ktx", 0, false}, {"", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        EXPECT_EQ(MatchesQuickFilter(&records[c.record], lines[c.record].c_str(), c.needle),
                  c.bMatch);
    }
}
