/*
 * Checks the text line drawn for a server and the filter that decides whether a server is listed.
 * Record builds a server from a few values; Line turns it into text, while the filter tests hand
 * it to PassesFilter together with a context whose settings they have just changed. Those settings
 * are shared by all rows of a test, so each row resets the program state first, then configures,
 * then asks. The expected texts fix exact column positions, so a change of any width breaks them.
 */
#include "app/Context.h"
#include "app/LineFilter.h"
#include "app/Settings.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The result of the address parse is not checked, so callers must pass a text that reads as an
// address. Kind and rules keep their defaults; OfKind or the caller sets them afterwards.
CServerInfo Record(const char* address, int ping, int timeouts, const char* host, const char* map,
                   int players, int maxPlayers, int noResponse = 0) {
    CServerInfo r;
    ParseServerText(address, std::strlen(address), r.m_addr);
    r.m_strHostName = host;
    r.m_strMapName = map;
    r.m_nPing = ping;
    r.m_nTimeouts = timeouts;
    r.m_nPlayers = players;
    r.m_nMaxPlayers = maxPlayers;
    r.m_bNoResponse = noResponse;
    return r;
}

// Takes and returns the record by value, so it can wrap Record inside a table row.
CServerInfo OfKind(CServerInfo record, ServerKind kind) {
    record.m_kind = kind;
    return record;
}

// Uses the formatter's default size; the longest line expected here is 65 characters, well inside
// the 256 of the buffer. The text is copied out before the buffer goes.
std::string Line(const CServerInfo& r) {
    char buf[256];
    FormatServerLine(&r, buf);
    return buf;
}

TEST(ServerLine, ColumnsOfBothForms) {
    struct Case {
        CServerInfo record;
        std::string expected;
    };
    const Case cases[] = {
        {Record("192.0.2.10", 45, 0, "Alpha Arena", "e1m1", 5, 16),
         "  45   0 192.0.2.10            Alpha Arena      e1m1      5 of 16"},
        {Record("192.168.100.200", 9999, 4, "A host name far too", "dm3", 0, 0),
         "9999   4 192.168.100.200       A host name far  dm3       0 of  0"},
        {Record("10.1.2.3", 120, 1, "Map", "thelongmap12", 12, 16),
         // A long map is cut to its column, so the players stay in line.
         " 120   1 10.1.2.3              Map              thelongm 12 of 16"},
        {Record("10.1.2.3", 7, 0, "Ignored", "e1m1", 3, 8, 1),
         "   7   0 10.1.2.3              No response"},
        {Record("255.255.255.254:65535", 9999, 0, "", "", 0, 0, 1),
         "9999   0 255.255.255.254:65535 No response"},
        // The record keeps whole texts; the line cuts them to their columns.
        {Record("[2001:db8:aaaa:bbbb:cccc:dddd:eeee:1]:27500", 30, 0,
                "An IPv6 host with a long name", "a_map_of_forty_characters_and_some_more", 1, 4),
         "  30   0 [2001:db8:aaaa:bbbb:c An IPv6 host wit a_map_of  1 of  4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.record), c.expected);
    // 9 + 22 + 17 + 9 + 8 = 65 for a full line. Without a response it is the 31 before the host
    // column plus the 11 letters of "No response".
    EXPECT_EQ(Line(cases[0].record).size(), 65u);
    EXPECT_EQ(Line(cases[3].record).size(), 42u);
    // The heading's words start over these columns.
    const std::string line = Line(cases[0].record);
    // Offsets count from zero: the address follows the 9 characters of ping, timeouts and space,
    // the host starts at 9 + 22 = 31, the map at 31 + 17 = 48 and the players at 48 + 9 = 57.
    EXPECT_EQ(line.substr(9, 10), "192.0.2.10");
    EXPECT_EQ(line.substr(31, 5), "Alpha");
    EXPECT_EQ(line.substr(48, 4), "e1m1");
    EXPECT_EQ(line.substr(57, 8), " 5 of 16");
}

TEST(ServerLine, FormattingIsBoundedByTheBuffer) {
    const CServerInfo r = Record("192.0.2.10", 45, 0, "Alpha Arena", "e1m1", 5, 16);
    char small[12];
    // Fills the buffer with a known byte, so a write past the stated size shows.
    std::memset(small, 'x', sizeof small);
    // A size of 10 leaves room for nine characters and the ending NUL. The buffer really has 12,
    // so small[10] is the first byte that must stay untouched.
    FormatServerLine(&r, small, 10);
    EXPECT_STREQ(small, "  45   0 ");
    EXPECT_EQ(small[10], 'x');
}

// Gives each test its own context and resets the program state on both sides, so settings neither
// come in from an earlier test nor go on to a later one.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(m_ctx); }
    void TearDown() override { ResetProgramState(m_ctx); }
    CVarnContext m_ctx;
};

// Limits are strict: a server passes only when its ping or timeouts are below the limit, so a
// value equal to it fails.
TEST_F(FilterTest, EachTestWithStrictSignedLimits) {
    // Refers to the settings inside the context, so what a row configures here is what
    // PassesFilter sees.
    Settings& s = m_ctx.settings;
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas in the table must not capture anything, or they
        // would not convert to it.
        void (*configure)(Settings&);
        CServerInfo record;
        int expected;
    };
    // Most filters have rows on both sides of their edge. Full means players not below the
    // maximum, so 0 of 0 counts as full. With -3 of 2 the comparison must be signed: as an
    // unsigned 32-bit number -3 would be 4294967293 and the server would look full. Proxies and
    // relays are the exception to "all off passes", being hidden until ShowRelays is set.
    const Case cases[] = {
        {"all off passes even a dead server", [](Settings&) {},
         Record("1.1.1.1", 9999, 4, "", "", 0, 0, 1), 1},
        {"down fails marked", [](Settings& x) { x.ServDown = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", 1, 8, 1), 0},
        {"down passes unmarked", [](Settings& x) { x.ServDown = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", 1, 8), 1},
        {"full fails 0 of 0", [](Settings& x) { x.ServFull = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", 0, 0), 0},
        {"full fails 8 of 8", [](Settings& x) { x.ServFull = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", 8, 8), 0},
        {"full passes 7 of 8", [](Settings& x) { x.ServFull = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", 7, 8), 1},
        {"full is signed", [](Settings& x) { x.ServFull = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", -3, 2), 1},
        {"empty fails 0 of 16", [](Settings& x) { x.ServEmpty = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", 0, 16), 0},
        {"empty fails a silent server", [](Settings& x) { x.ServEmpty = 1; },
         Record("1.1.1.1", 9999, 0, "", "", 0, 0, 1), 0},
        {"empty passes 1 of 16", [](Settings& x) { x.ServEmpty = 1; },
         Record("1.1.1.1", 10, 0, "h", "m", 1, 16), 1},
        {"a proxy is hidden", [](Settings&) {},
         OfKind(Record("1.1.1.1", 10, 0, "h", "m", 1, 16), ServerKind::Proxy), 0},
        {"a relay is hidden", [](Settings&) {},
         OfKind(Record("1.1.1.1", 10, 0, "h", "m", 0, 1000), ServerKind::Qtv), 0},
        {"a proxy is shown on request", [](Settings& x) { x.ShowRelays = 1; },
         OfKind(Record("1.1.1.1", 10, 0, "h", "m", 1, 16), ServerKind::Proxy), 1},
        {"a relay is shown on request", [](Settings& x) { x.ShowRelays = 1; },
         OfKind(Record("1.1.1.1", 10, 0, "h", "m", 0, 1000), ServerKind::Qtv), 1},
        {"ping 299 passes 300",
         [](Settings& x) {
             x.ServPing = 1;
             x.PingTime = 300;
         },
         Record("1.1.1.1", 299, 0, "h", "m", 1, 8), 1},
        {"ping 300 fails 300",
         [](Settings& x) {
             x.ServPing = 1;
             x.PingTime = 300;
         },
         Record("1.1.1.1", 300, 0, "h", "m", 1, 8), 0},
        {"no echo fails",
         [](Settings& x) {
             // 9999 is the ping of a server without an echo. It is compared like any other number,
             // so it fails a limit of 9999 and passes 10000.
             x.ServPing = 1;
             x.PingTime = 9999;
         },
         Record("1.1.1.1", 9999, 0, "h", "m", 1, 8), 0},
        {"no echo passes above 9999",
         [](Settings& x) {
             x.ServPing = 1;
             x.PingTime = 10000;
         },
         Record("1.1.1.1", 9999, 0, "h", "m", 1, 8), 1},
        {"timeouts 1 passes 2",
         [](Settings& x) {
             x.ServTime = 1;
             x.TimeOuts = 2;
         },
         Record("1.1.1.1", 10, 1, "h", "m", 1, 8), 1},
        {"timeouts 2 fails 2",
         [](Settings& x) {
             x.ServTime = 1;
             x.TimeOuts = 2;
         },
         Record("1.1.1.1", 10, 2, "h", "m", 1, 8), 0},
        {"timeouts limit 0 fails all",
         [](Settings& x) {
             // No count of timeouts from zero up is below 0, so this limit shuts out even a server
             // that lost nothing.
             x.ServTime = 1;
             x.TimeOuts = 0;
         },
         Record("1.1.1.1", 10, 0, "h", "m", 1, 8), 0},
        {"empty map prefix passes", [](Settings& x) { x.MapStart = 1; },
         Record("1.1.1.1", 10, 0, "h", "", 1, 8), 1},
        {"e1 passes e1m1",
         [](Settings& x) {
             x.MapStart = 1;
             std::strcpy(x.MapName, "e1");
         },
         Record("1.1.1.1", 10, 0, "h", "e1m1", 1, 8), 1},
        {"e1 fails E1M1",
         [](Settings& x) {
             // The map prefix minds case, unlike the mode's name in the next test.
             x.MapStart = 1;
             std::strcpy(x.MapName, "e1");
         },
         Record("1.1.1.1", 10, 0, "h", "E1M1", 1, 8), 0},
        {"e1 fails empty map",
         [](Settings& x) {
             x.MapStart = 1;
             std::strcpy(x.MapName, "e1");
         },
         Record("1.1.1.1", 10, 0, "h", "", 1, 8), 0},
        {"prefix off ignores map", [](Settings& x) { std::strcpy(x.MapName, "e1"); },
         Record("1.1.1.1", 10, 0, "h", "dm4", 1, 8), 1},
        {"both families pass an IPv6 server", [](Settings&) {},
         Record("[2001:db8::1]", 10, 0, "h", "m", 1, 8), 1},
        {"IPv4 only fails an IPv6 server", [](Settings& x) { x.AddrFamily = kIpv4Only; },
         Record("[2001:db8::1]", 10, 0, "h", "m", 1, 8), 0},
        {"IPv4 only passes an IPv4 server", [](Settings& x) { x.AddrFamily = kIpv4Only; },
         Record("1.1.1.1", 10, 0, "h", "m", 1, 8), 1},
        {"IPv4 only passes a mapped address, which is IPv4",
         [](Settings& x) { x.AddrFamily = kIpv4Only; },
         Record("[::ffff:1.1.1.1]", 10, 0, "h", "m", 1, 8), 1},
        {"IPv6 only fails an IPv4 server", [](Settings& x) { x.AddrFamily = kIpv6Only; },
         Record("1.1.1.1", 10, 0, "h", "m", 1, 8), 0},
        {"IPv6 only passes an IPv6 server", [](Settings& x) { x.AddrFamily = kIpv6Only; },
         Record("[2001:db8::1]:27500", 10, 0, "h", "m", 1, 8), 1},
        {"IPv6 only still asks the other filters",
         [](Settings& x) {
             // An allowed family is not enough: the address passes here, but 0 players of 8 then
             // fail the filter for empty servers.
             x.AddrFamily = kIpv6Only;
             x.ServEmpty = 1;
         },
         Record("[2001:db8::1]", 10, 0, "h", "m", 0, 8), 0},
    };
    for (const Case& c : cases) {
        // Must come before configure, as it would wipe what the row sets; without it the switches
        // of earlier rows would add up.
        ResetProgramState(m_ctx);
        c.configure(s);
        EXPECT_EQ(PassesFilter(m_ctx, &c.record), c.expected) << c.name;
    }
}

// Mode and status are read from the server's rules. A server that tells none fails a filter that
// asks for it, and passes when both filters are off.
TEST_F(FilterTest, MatchesInProgressAndAModeAsKtxTellsThem) {
    Settings& s = m_ctx.settings;
    struct Case {
        const char* name;
        int matchOn, modeOnly;
        const char* modeName;
        const char* mode;   // nullptr: untold
        const char* status; // nullptr: untold
        int expected;
    };
    // The mode is compared whole and without case: "4ON4" takes "4on4", but "4on" does not. With
    // both filters on, a running clock does not save a server of the wrong mode.
    const Case cases[] = {
        {"both off pass a server that tells nothing", 0, 0, "", nullptr, nullptr, 1},
        {"in progress passes a running clock", 1, 0, "", "4on4", "9 min left", 1},
        {"in progress fails standby", 1, 0, "", "4on4", "Standby", 0},
        {"in progress fails countdown", 1, 0, "", "4on4", "Countdown", 0},
        {"in progress fails a server that tells none", 1, 0, "", nullptr, nullptr, 0},
        {"the mode passes its own, in any case", 0, 1, "4ON4", "4on4", "Standby", 1},
        {"the mode fails another", 0, 1, "2on2", "4on4", "Standby", 0},
        {"the mode fails a server that tells none", 0, 1, "ffa", nullptr, nullptr, 0},
        {"the mode is whole, not a prefix", 0, 1, "4on", "4on4", nullptr, 0},
        {"both at once", 1, 1, "duel", "duel", "1 min left", 1},
        {"both at once fail the wrong mode", 1, 1, "ctf", "duel", "1 min left", 0},
    };
    for (const Case& c : cases) {
        ResetProgramState(m_ctx);
        s.MatchOn = c.matchOn;
        s.ModeOnly = c.modeOnly;
        // Bounded by the size of the setting's own array, so a longer name in a row would be cut
        // and not overrun it.
        std::snprintf(s.ModeName, sizeof s.ModeName, "%s", c.modeName);
        // Built anew for each row, so rules pushed for one do not stay for the next.
        CServerInfo record = Record("1.1.1.1", 10, 0, "h", "m", 1, 8);
        // An untold rule is left out altogether, which is not the same as a rule with an empty
        // value.
        if (c.mode)
            record.m_rules.push_back({"mode", c.mode});
        if (c.status)
            record.m_rules.push_back({"status", c.status});
        EXPECT_EQ(PassesFilter(m_ctx, &record), c.expected) << c.name;
    }
}

} // namespace
