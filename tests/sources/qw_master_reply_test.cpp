// The QuakeWorld masters' list reply, read from exact-size heap blocks so a
// read past the datagram is seen.
#include "sources/QwMasterReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A negative nStopAfter reads to the end. Otherwise the callback answers false once that many
// entries are stored, which tells the parser to stop. The parser's own answer goes to pReply.
std::vector<std::string> Entries(const std::string& bytes, bool* pReply, int nStopAfter = -1) {
    auto data = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    std::vector<std::string> entries;
    *pReply = ParseQwMasterReply(data.get(), bytes.size(), [&](const QwMasterEntry& e) {
        entries.push_back(std::to_string(e.ip[0]) + "." + std::to_string(e.ip[1]) + "." +
                          std::to_string(e.ip[2]) + "." + std::to_string(e.ip[3]) + ":" +
                          std::to_string(e.port));
        return nStopAfter < 0 || static_cast<int>(entries.size()) < nStopAfter;
    });
    return entries;
}

TEST(QwMasterReply, ReadsWholeEntriesOnlyAfterItsHeader) {
    // The literal is split because d is a hex digit: written together, "\xFFd" would be read as
    // one escape.
    const std::string header("\xFF\xFF\xFF\xFF"
                             "d\n");
    const std::string a("\x0A\x00\x00\x01\x6D\x60", 6); // 10.0.0.1:28000
    const std::string b("\xC0\xA8\x01\xFE\x6D\x61", 6); // 192.168.1.254:28001
    struct Case {
        const char* name;
        std::string bytes;
        bool bReply;
        std::vector<std::string> entries;
    };
    // Both cut cases lack one byte: five of an entry's six, and five of the header's six.
    const Case cases[] = {
        {"two entries", header + a + b, true, {"10.0.0.1:28000", "192.168.1.254:28001"}},
        {"a cut entry at the end", header + a + b.substr(0, 5), true, {"10.0.0.1:28000"}},
        {"header only", header, true, {}},
        {"a dpmaster reply", std::string("\xFF\xFF\xFF\xFFgetserversResponse\\") + a, false, {}},
        {"no prefix", std::string("d\n") + a, false, {}},
        {"cut header", header.substr(0, 5), false, {}},
        {"empty", std::string(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool bReply = false;
        EXPECT_EQ(Entries(c.bytes, &bReply), c.entries);
        EXPECT_EQ(bReply, c.bReply);
    }
    bool bReply = false;
    // The second entry is whole and would be read, so just the callback's false keeps it out.
    EXPECT_EQ(Entries(header + a + b, &bReply, 1), std::vector<std::string>{"10.0.0.1:28000"})
        << "the reader stops when told";
}

} // namespace
