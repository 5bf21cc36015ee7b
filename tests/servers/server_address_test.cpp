/*
 * Checks how server addresses are read from text, written back, compared and hashed, for IPv4 and
 * IPv6 alike. One table drives the main test: an accepted text must give its plain form, and that
 * form must read back strictly as an equal address with an equal hash. The other tests look at the
 * raw bytes, at addresses that are easily confused in a set, and at writing into a buffer that is
 * too short.
 */
#include "servers/ServerAddress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// A new rule for reading or writing addresses is tested by adding a row. With a null plain text
// the row expects a refusal and nothing else is compared.
struct Case {
    const char* text;
    bool bLeadingZeros; // the list file's reading
    const char* plain;  // the formatter's text, or null: refused
};

// One table for both families: what is read, and the text it is shown as.
const Case kCases[] = {
    // IPv4, strict.
    {"10.0.0.1", false, "10.0.0.1"},
    {"10.0.0.1:26000", false, "10.0.0.1"}, // the game's port is not written
    {"10.0.0.1:26001", false, "10.0.0.1:26001"},
    {"255.255.255.255:65535", false, "255.255.255.255:65535"},
    {"0.0.0.0:1", false, "0.0.0.0:1"},
    {"10.0.0.1:026001", false, nullptr}, // six digits
    {"10.0.0.1:0", false, nullptr},
    {"10.0.0.1:65536", false, nullptr},
    {"10.0.0.1:", false, nullptr},
    {"10.0.0.1:+5", false, nullptr},
    {"10.0.0.1:2x", false, nullptr},
    {"10.0.0.1::1", false, nullptr},
    {"256.0.0.1", false, nullptr},
    {"1.2.3", false, nullptr},
    {"1.2.3.4.5", false, nullptr},
    {"1..3.4", false, nullptr},
    {" 1.2.3.4", false, nullptr},
    {"1.2.3.4 ", false, nullptr},
    {"-1.2.3.4", false, nullptr},
    {"alpha.beta.gamma.de", false, nullptr},
    {"", false, nullptr},
    // Leading zeros: refused strictly, decimal in the list file's reading.
    {"010.1.2.3", false, nullptr},
    {"0177.0.0.1", false, nullptr},
    {"010.1.2.3", true, "10.1.2.3"},
    {"0177.0.0.1:02600", true, "177.0.0.1:2600"},
    {"000000000001.2.3.4", true, nullptr}, // a run of zeros is no small number
    {"0256.1.2.3", true, nullptr},
    // IPv6: brackets always, RFC 5952 form out.
    {"[::1]", false, "[::1]"},
    {"[::1]:26000", false, "[::1]"},
    {"[::1]:27500", false, "[::1]:27500"},
    {"[2001:DB8:0:0:0:0:0:1]", false, "[2001:db8::1]"},
    {"[2001:0db8:0000:0000:0001:0000:0000:0001]", false, "[2001:db8::1:0:0:1]"},
    {"[2001:db8:0:1:1:1:1:1]", false, "[2001:db8:0:1:1:1:1:1]"}, // one zero group stays
    {"[2001:0:0:1:0:0:0:1]", false, "[2001:0:0:1::1]"},          // the longer run
    {"[2001:db8:0:0:1:0:0:1]", false, "[2001:db8::1:0:0:1]"},    // the first of equal runs
    {"[::]", false, "[::]"},
    {"[1::]", false, "[1::]"},
    {"[1:2:3:4:5:6:7::]", false, "[1:2:3:4:5:6:7:0]"},
    {"[::2:3:4:5:6:7:8]", false, "[0:2:3:4:5:6:7:8]"},
    {"[64:ff9b::192.0.2.33]", false, "[64:ff9b::c000:221]"},
    {"[::ffff:10.0.0.1]:26001", false, "10.0.0.1:26001"}, // mapped: that IPv4 server
    {"[::ffff:010.0.0.1]", true, nullptr},                // no leading zeros inside brackets
    {"::1", false, nullptr},
    {"[::1", false, nullptr},
    {"::1]", false, nullptr},
    {"[::1]26000", false, nullptr},
    {"[::1]:", false, nullptr},
    {"[::1]:0", false, nullptr},
    {"[]", false, nullptr},
    {"[:]", false, nullptr},
    {"[:1::2]", false, nullptr},
    {"[1::2:]", false, nullptr},
    {"[1::2::3]", false, nullptr},
    {"[1:2:3:4:5:6:7:8:9]", false, nullptr},
    {"[1:2:3:4:5:6:7]", false, nullptr},
    {"[1:2:3:4:5:6:7:8::]", false, nullptr}, // "::" stands for at least one group
    {"[12345::1]", false, nullptr},
    {"[g::1]", false, nullptr},
    {"[fe80::1%eth0]", false, nullptr},
    {"[::1.2.3]", false, nullptr},
    {"[::1.2.3.4:5]", false, nullptr},
    {"[1.2.3.4]", false, nullptr},
    {"[::1] ", false, nullptr},
    {"[10.0.0.1]", false, nullptr},
};

TEST(ServerAddress, ParsesEachFormAndFormatsItsPlainText) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // Starts from an address that is not the default, so a refused text that cleared or half
        // filled it would be noticed.
        ServerAddress address = ServerAddress::FromIpv4(0x04030201, 1234);
        const ServerAddress before = address;
        const bool bParsed = ParseServerText(c.text, std::strlen(c.text), address, c.bLeadingZeros);
        // Has to stop the test on a mismatch: an accepted text whose plain form is null would
        // otherwise reach strlen with a null pointer.
        ASSERT_EQ(bParsed, c.plain != nullptr);
        if (!bParsed) {
            EXPECT_EQ(address, before); // left alone
            continue;
        }
        EXPECT_EQ(ServerText(address), c.plain);
        // kServerTextSize must hold the longest plain text with its terminator, since this buffer
        // is compared with the whole text.
        char buffer[kServerTextSize];
        FormatServerText(address, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.plain);
        // The plain text reads back, strictly, as the same server.
        ServerAddress again;
        ASSERT_TRUE(ParseServerText(c.plain, std::strlen(c.plain), again));
        EXPECT_EQ(again, address);
        // Equal addresses must have equal hashes, or an unordered_set would hold the same server
        // twice.
        EXPECT_EQ(std::hash<ServerAddress>{}(again), std::hash<ServerAddress>{}(address));
    }
}

TEST(ServerAddress, Ipv4IsAskedForAndNetworkOrdered) {
    ServerAddress v4;
    ASSERT_TRUE(ParseServerText("127.0.0.2:26001", 15, v4));
    std::uint32_t ip = 0;
    ASSERT_TRUE(v4.Ipv4(ip));
    // Looks at the number as it lies in memory. Network order puts 127 first and 2 last whatever
    // the byte order of the machine.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&ip);
    EXPECT_EQ(bytes[0], 127);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(v4, ServerAddress::FromIpv4(ip, 26001));
    EXPECT_EQ(HostText(v4), "127.0.0.2");

    ServerAddress v6;
    ASSERT_TRUE(ParseServerText("[::1]:26001", 11, v6));
    EXPECT_EQ(v6.Family(), AddressFamily::IPv6);
    // The 7 is a marker: asking an IPv6 address for its IPv4 number returns false and must leave
    // the variable as it was.
    ip = 7;
    EXPECT_FALSE(v6.Ipv4(ip));
    EXPECT_EQ(ip, 7u);
    // The host text has no port and no brackets, unlike the server text "[::1]:26001".
    EXPECT_EQ(HostText(v6), "::1");
    EXPECT_EQ(v6.AddressBytes()[15], 1);
}

TEST(ServerAddress, EqualityAndHashTellServersApart) {
    const char* texts[] = {"10.0.0.1", "10.0.0.1:26001", "1.0.0.10",  "0.0.0.0", "[::]",
                           "[::1]",    "[::1]:26001",    "[::a00:1]", "[1::]",   "[2001:db8::1]"};
    std::unordered_set<ServerAddress> set;
    std::unordered_set<std::size_t> hashes;
    for (const char* text : texts) {
        ServerAddress a;
        ASSERT_TRUE(ParseServerText(text, std::strlen(text), a)) << text;
        EXPECT_TRUE(set.insert(a).second) << text;
        hashes.insert(std::hash<ServerAddress>{}(a));
        for (const char* other : texts) {
            ServerAddress b;
            ParseServerText(other, std::strlen(other), b);
            // Comparing the texts is enough to tell the expected answer because each text in the
            // array names a different server.
            EXPECT_EQ(a == b, std::strcmp(text, other) == 0) << text << " / " << other;
        }
    }
    // Asks more than a hash has to promise, which may let unequal values collide. A changed hash
    // must still give these ten addresses ten values.
    EXPECT_EQ(hashes.size(), std::size(texts));
    // The same server, however written, is one entry.
    for (const char* same : {"10.0.0.1:26000", "[::ffff:10.0.0.1]", "[0:0:0:0:0:ffff:a00:1]"}) {
        ServerAddress a;
        ASSERT_TRUE(ParseServerText(same, std::strlen(same), a)) << same;
        EXPECT_FALSE(set.insert(a).second) << same;
    }
    EXPECT_EQ(set.count(ServerAddress::FromIpv4(0x0100000a)), 1u); // 10.0.0.1
}

TEST(ServerAddress, FormatsIntoASmallBufferWithoutOverrun) {
    ServerAddress a;
    // The length of 47 is 41 for the bracketed address and 6 for the colon and port.
    ASSERT_TRUE(ParseServerText("[1111:2222:3333:4444:5555:6666:7777:8888]:65535", 47, a));
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    // A bound of 8 leaves seven characters and the terminator, so the byte at index 8 must keep
    // its 'x'.
    FormatServerText(a, buffer, 8);
    EXPECT_STREQ(buffer, "[1111:2");
    EXPECT_EQ(buffer[8], 'x');
}

} // namespace
