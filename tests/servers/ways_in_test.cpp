// Which ways into a server its info allows, and what each needs first.
#include "servers/WaysIn.h"

#include <gtest/gtest.h>

namespace {
// Builds a QuakeWorld record that holds the given rules and otherwise default fields, so an
// expectation turns only on what its test adds. An empty list stands for a server that tells
// nothing.
CServerInfo QwServer(std::vector<ServerRule> rules) {
    CServerInfo info;
    info.m_family = ProtocolFamily::QuakeWorld;
    info.m_rules = std::move(rules);
    return info;
}
} // namespace

TEST(WaysIn, NeedpassBitsSayWhoNeedsAPassword) {
    struct Case {
        const char* needpass; // nullptr: no such rule
        bool bJoin, bSpectate, bAny;
    };
    // Bit 1 asks a password for joining, bit 2 for spectating, and any of the three bits counts
    // for bAny. So "6" (4 + 2) blocks spectating but not joining, and "4" shows up in bAny alone.
    // "-1" must not be read as all bits set.
    const Case cases[] = {
        {nullptr, false, false, false}, {"0", false, false, false}, {"1", true, false, true},
        {"2", false, true, true},       {"3", true, true, true},    {"4", false, false, true},
        {"6", false, true, true},       {"x", false, false, false}, {"-1", false, false, false},
        {"99", true, true, true}, // clamped to the three bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needpass ? c.needpass : "(none)");
        CServerInfo info = QwServer({{"maxspectators", "4"}});
        if (c.needpass)
            info.m_rules.push_back({"needpass", c.needpass});
        EXPECT_EQ(NeedsPassword(info, WayIn::Join), c.bJoin);
        EXPECT_EQ(NeedsPassword(info, WayIn::Spectate), c.bSpectate);
        // Even "3" and "99" leave the QTV way free of a password.
        EXPECT_FALSE(NeedsPassword(info, WayIn::WatchQtv));
        EXPECT_EQ(NeedsAnyPassword(info), c.bAny);
    }
}

TEST(WaysIn, OnlyAWellFormedStreamGoesOnTheCommandLine) {
    struct Case {
        const char* text;
        bool bStream;
    };
    // The accepted form is digits, "@", host, ":", port from 1 to 65535. The refused rows each
    // break one part; a blank, a semicolon or a leading dash in the host could otherwise be read
    // as a further command or option.
    const Case cases[] = {
        {"2@qw.example.org:28000", true},
        {"17@127.0.0.1:27599", true},
        {"1@[::1]:28000", true},
        {"@host:28000", false},
        {"a@host:28000", false},
        {"2@:28000", false},
        {"2@host", false},
        {"2@host:", false},
        {"2@host:0", false},
        {"2@host:65536", false},
        {"2@host:+28", false},
        {"2@ho st:28000", false},
        {"2@host;quit:28000", false},
        {"2@host:28000 +exec x", false},
        {"2@-rf:28000", false},
        {"2@[::1;]:28000", false},
        {"1234567890@host:1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsQtvStream(c.text), c.bStream);
        const CServerInfo info = QwServer({{"qtv", c.text}});
        // The stream comes back whole or as an empty string, never as a repaired part.
        EXPECT_EQ(QtvStreamOf(info), c.bStream ? std::string(c.text) : std::string());
        EXPECT_EQ(OffersWay(info, WayIn::WatchQtv), c.bStream);
        // The same, told by the status reply's stream line.
        CServerInfo told = QwServer({});
        // The rules are empty here, so the field is the only place the stream can come from, and
        // it must pass the same check.
        told.m_strQtvStream = c.text;
        EXPECT_EQ(QtvStreamOf(told), c.bStream ? std::string(c.text) : std::string());
    }
}

TEST(WaysIn, SpectatingNeedsAQuakeWorldServerWithSpectatorSlots) {
    struct Case {
        const char* what;
        ProtocolFamily family;
        const char* slots; // nullptr: untold
        bool bSpectate;
    };
    // An untold or unreadable slot count is taken as no slots. The last row has slots but another
    // family, so the family decides there.
    const Case cases[] = {
        {"slots", ProtocolFamily::QuakeWorld, "2", true},
        {"no slots", ProtocolFamily::QuakeWorld, "0", false},
        {"untold", ProtocolFamily::QuakeWorld, nullptr, false},
        {"not a number", ProtocolFamily::QuakeWorld, "two", false},
        {"a DarkPlaces server", ProtocolFamily::DarkPlacesText, "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CServerInfo info = QwServer({});
        info.m_family = c.family;
        if (c.slots)
            info.m_rules.push_back({"maxspectators", c.slots});
        EXPECT_EQ(OffersWay(info, WayIn::Spectate), c.bSpectate);
        EXPECT_TRUE(OffersWay(info, WayIn::Join));
        EXPECT_FALSE(OffersWay(info, WayIn::WatchQtv));
    }
}
