// Finding server addresses in list texts.
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Addresses of the list from the oldest record to the newest.
std::vector<std::string> InOrderAdded(const CServerList& list) {
    std::vector<std::string> addresses;
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;)
        addresses.insert(addresses.begin(), ServerText(list.GetNext(pos)->m_addr));
    return addresses;
}

std::vector<std::string> Extract(const std::string& text) {
    CServerList list;
    ExtractAddresses(list, text.c_str());
    return InOrderAdded(list);
}

struct ExtractCase {
    const char* line;
    std::vector<std::string> added;
};

TEST(ExtractAddresses, TakesOneAddressPerLine) {
    const ExtractCase cases[] = {
        {"10.1.2.3 Big Server e1m1 8/16", {"10.1.2.3"}},
        {"10.1.2.3 and 10.1.2.4", {"10.1.2.3"}},
        {"10.1.2.3:26000", {"10.1.2.3"}},
        {"server10.1.2.3", {"10.1.2.3"}},
        {"192.168.100.200", {"192.168.100.200"}},
        {"10.1.2.1234", {"10.1.2.123"}},
        {"100.100.100.1000", {"100.100.100.100"}},
        {"1.2.3.4.5", {"1.2.3.4"}},
        {"Version 2.0", {}},
        {"10.1.2 is not 3.4", {}},
        // A part with a leading zero could be read as octal: no address.
        {"<td>010.001.002.003</td>", {}},
        {"<td>0177.0.0.1</td>", {}},
        // A third dot without a digit behind it is no address here.
        {"1.2.3.", {}},
        {"1..2.3", {}},
        // A candidate that spans other text gives way to an address behind it.
        {"Version 2.0 and 1.2.3.4", {"1.2.3.4"}},
    };
    for (const ExtractCase& c : cases)
        EXPECT_EQ(Extract(std::string(c.line) + "\n"), c.added) << c.line;
}

TEST(ExtractAddresses, TakesABracketedIpv6AddressAndABareOneOnlyWhereItIsPlain) {
    const ExtractCase cases[] = {
        {"[2001:db8::1] Big Server e1m1", {"[2001:db8::1]"}},
        {"<td>[2001:DB8::1]:26001</td>", {"[2001:db8::1]:26001"}},
        {"server at [2001:db8::5]:27500, dm4", {"[2001:db8::5]:27500"}},
        {"2001:db8::7 Bare Server", {"[2001:db8::7]"}},
        {"<td>2001:db8:0:0:1:2:3:4</td>", {"[2001:db8::1:2:3:4]"}},
        {"(fd00::1:2) a bare one in marks", {"[fd00::1:2]"}},
        // An IPv4 address of the line comes first, as lines were always read.
        {"10.1.2.3 also [2001:db8::1]", {"10.1.2.3"}},
        // The mapped form is that IPv4 server, where its dotted quad shows.
        {"[::ffff:192.0.2.4]", {"192.0.2.4"}},
        {"[::ffff:c000:204]", {}},
        // What could be mistaken, or is no server: nothing.
        {"12:30:45 game starts", {}},
        {"host:2001:db8::1", {}},
        {"2001:db8::1/64 is a network", {}},
        {"deadbeef::cafe:babe:1:2:3:4:5", {}},
        {"[2001:db8::g]", {}},
        {"[::1]:26000", {}},
        {"::1", {}},
        {"[ff02::1]", {}},
        {"[::]", {}},
        {"[2001:db8::1", {}},
        {"[2001:db8::1]:0 port zero, then [2001:db8::2]", {"[2001:db8::2]"}},
    };
    for (const ExtractCase& c : cases)
        EXPECT_EQ(Extract(std::string(c.line) + "\n"), c.added) << c.line;
}

TEST(ExtractAddresses, RefusesWhatIsNoServerAddress) {
    const ExtractCase cases[] = {
        // Loopback and addresses no server can have, and none of their tails.
        {"127.0.0.1", {}},
        {"255.255.255.255", {}},
        {"<td>0.0.0.0</td>", {}},
        {"0.1.2.3", {}},
        {"224.1.2.3", {}},
        {"240.0.0.1", {}},
        {"255.255.255.0", {}},
        {"0.1.2.3 or 223.1.2.3", {"223.1.2.3"}},
        {"server 127.0.0.5 and 10.1.2.3", {"10.1.2.3"}},
        {"999.1.2.3", {}},
        {"1.2.3.256", {}},
        // Too long for an address, and no shorter tail of it either.
        {"1234567890.1.2.3", {}},
        // The platform's conversion accepts these (it stops at the blank);
        // they would end up as console commands in the connection script.
        {"1 ;quit;.2.3.4", {}},
        {"1 x.2.3.4", {}},
        {"2.0 ;quit.1.2", {}},
        {"0x7f.1.2.3", {}},
    };
    for (const ExtractCase& c : cases)
        EXPECT_EQ(Extract(std::string(c.line) + "\n"), c.added) << c.line;
}

TEST(ExtractAddresses, ReadsEveryLineWhateverItsEnd) {
    const std::vector<std::string> expected = {"10.1.2.3", "10.1.2.4", "10.1.2.5"};
    EXPECT_EQ(Extract("a 10.1.2.3\nb 10.1.2.4\nc 10.1.2.5\n"), expected);
    EXPECT_EQ(Extract("a 10.1.2.3\r\nb 10.1.2.4\r\nc 10.1.2.5\r\n"), expected);
    EXPECT_EQ(Extract("a 10.1.2.3\nb 10.1.2.4\nc 10.1.2.5"), expected);
    EXPECT_EQ(Extract("10.1.2.3"), std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(Extract(""), std::vector<std::string>{});
    EXPECT_EQ(Extract("\n\r\n\n"), std::vector<std::string>{});
}

TEST(ExtractAddresses, CutsLongLinesAt1023Characters) {
    // 1,500 characters: the first 1,023 end in the middle of 10.1.2.3.
    std::string line = std::string(1020, 'x') + "10.1.2.3";
    line += std::string(1500 - line.size(), 'y');
    ASSERT_EQ(line.size(), 1500u);
    EXPECT_EQ(Extract(line + "\n"), std::vector<std::string>{});

    // Both parts are scanned, each as a line of its own.
    std::string two = "10.2.3.4" + std::string(1100, 'x') + "10.5.6.7";
    two += std::string(1500 - two.size(), 'y');
    const std::vector<std::string> both = {"10.2.3.4", "10.5.6.7"};
    EXPECT_EQ(Extract(two + "\n"), both);
}

TEST(ExtractAddresses, AnAddressCutByTheLineLimitIsNotTakenShorter) {
    // Text placed so that the first line's 1,023 characters end right after
    // `before` and the next line begins with `after`, then more text.
    struct CutCase {
        const char* name;
        const char* before;
        const char* after;
        std::vector<std::string> added;
    };
    const CutCase cases[] = {
        {"last part cut", "10.1.2.1", "23 rest", {}},
        {"first part cut", "1", "10.1.2.3 rest", {}},
        {"cut at a dot", "10.1.2.", "3 rest", {}},
        {"port cut off", "10.1.2.3", ":27500 rest", {}},
        {"port cut", "10.1.2.3:27", "500 rest", {}},
        // Whole on either side of the cut: taken as ever.
        {"ends at the cut", "10.1.2.3", " rest", {"10.1.2.3"}},
        {"begins after the cut", "x ", "10.1.2.4 rest", {"10.1.2.4"}},
        {"with its port", "10.1.2.3:27500", " rest", {"10.1.2.3:27500"}},
        // The rest of the cut line is scanned still.
        {"address further on", "10.1.2.1", "23 then 10.5.6.7", {"10.5.6.7"}},
        // An IPv6 server's port, too, may go on past the cut.
        {"IPv6 port cut off", "[2001:db8::1]", ":27500 rest", {}},
        {"IPv6 port cut", "[2001:db8::1]:27", "500 rest", {}},
        {"IPv6 at the cut with its port", "[2001:db8::1]:27500", " rest", {"[2001:db8::1]:27500"}},
        {"IPv6 ends at the cut", "[2001:db8::1]", " rest", {"[2001:db8::1]"}},
        {"bare IPv6 cut", " 2001:db8::", "1 rest", {}},
    };
    for (const CutCase& c : cases) {
        const std::string before = c.before;
        const std::string text = std::string(1023 - before.size(), 'x') + before + c.after + "\n";
        ASSERT_EQ(text.substr(1023 - before.size(), before.size()), before);
        EXPECT_EQ(Extract(text), c.added) << c.name;
    }
}

TEST(ExtractAddresses, AddsEachAddressOnce) {
    CServerList list;
    ExtractAddresses(list, "10.1.2.3\nagain 10.1.2.3\n10.1.2.4\n");
    ExtractAddresses(list, "10.1.2.4\n10.1.2.3 from another source\n10.1.2.9\n");
    const std::vector<std::string> expected = {"10.1.2.3", "10.1.2.4", "10.1.2.9"};
    EXPECT_EQ(InOrderAdded(list), expected);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(ExtractAddresses, ScansAFullBufferWithinItsBounds) {
    // A whole fetched text of one line each and an address in the last.
    std::string text;
    while (text.size() < 65000)
        text += "filler line without an address 1.2 3.4\n";
    text += "last 10.9.8.7";
    EXPECT_EQ(Extract(text), std::vector<std::string>{"10.9.8.7"});
}

} // namespace
