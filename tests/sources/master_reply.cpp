// The list reply read datagram by datagram: entries, the end marker in both
// forms, cut and foreign datagrams, and the collector's limits.
#include "sources/MasterHost.h"
#include "sources/MasterReply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
// The header is 22 bytes: four 0xFF and the 18 letters after them. The last \xFF escape ends
// before the g because g is no hex digit; a name starting with a to f would be drawn into the
// escape.
const std::string kHeader = "\xFF\xFF\xFF\xFFgetserversResponse";

// Builds one entry of seven bytes: a backslash, the four address bytes, then the port with its
// high byte first. Port 26000 becomes 101 and 144, since 101 * 256 + 144 = 26000.
std::string Entry(int a, int b, int c, int d, int port) {
    return std::string{'\\',
                       static_cast<char>(a),
                       static_cast<char>(b),
                       static_cast<char>(c),
                       static_cast<char>(d),
                       static_cast<char>(port >> 8),
                       static_cast<char>(port & 255)};
}

// The datagram in a heap buffer of its exact size, so that a read one byte
// past it is caught by the address sanitizer (a string has its terminator
// there).
class CExact {
public:
    explicit CExact(const std::string& s) : m_data(std::make_unique<std::uint8_t[]>(s.size())) {
        if (!s.empty())
            std::memcpy(m_data.get(), s.data(), s.size());
    }
    // The pointer lives as long as this object. For an empty datagram it comes from an array of no
    // elements, so it is not null but must not be read through.
    const std::uint8_t* Data() const { return m_data.get(); }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
};

// Takes the datagram into the collector from an exact-size buffer.
bool Take(CMasterCollector& collector, const std::string& datagram,
          std::size_t size = std::string::npos) {
    // The copy is freed when this function returns, so what the collector keeps has to be its own
    // and must not point into the datagram.
    const CExact exact(datagram);
    // With the default size, npos, the minimum is the whole datagram; a smaller size hands over
    // just its first bytes, as the test does with 10 bytes of the header.
    return collector.Take(exact.Data(), std::min(size, datagram.size()));
}

// Parses one datagram and gathers its entries as text in the order the parser reports them. The
// kind comes back through the reference, so it is set once this call has returned.
std::vector<std::string> Read(const std::string& datagram, MasterReplyKind& kind) {
    std::vector<std::string> entries;
    const CExact exact(datagram);
    kind = ParseMasterReply(exact.Data(), datagram.size(), [&](const ServerAddress& a) {
        char text[kServerTextSize];
        FormatServerText(a, text, sizeof text);
        entries.emplace_back(text);
        return true;
    });
    return entries;
}

TEST(MasterReply, DatagramsAreReadEntryByEntryUpToTheirEnd) {
    const std::string two = Entry(10, 1, 2, 3, 26000) + Entry(192, 168, 0, 1, 27960);
    struct Case {
        const char* name;
        std::string datagram;
        MasterReplyKind kind;
        std::vector<std::string> entries;
    };
    // The three zero bytes after the marker are added as a std::string of length 3, because a
    // literal turned into a string would end at its first zero. In the row that looks like the
    // marker, E, O, T and 1 are the address, and the port is 1 * 256 + 2 = 258. A cut or foreign
    // tail costs the entries from there on, but what was read before stays and the datagram is
    // still a Part.
    const Case cases[] = {
        {"part of a list", kHeader + two, MasterReplyKind::Part, {"10.1.2.3", "192.168.0.1:27960"}},
        {"last, dpmaster's form",
         kHeader + two + "\\EOT" + std::string(3, '\0'),
         MasterReplyKind::Last,
         {"10.1.2.3", "192.168.0.1:27960"}},
        {"last, bare marker",
         kHeader + two + "\\EOT",
         MasterReplyKind::Last,
         {"10.1.2.3", "192.168.0.1:27960"}},
        {"only the marker", kHeader + "\\EOT", MasterReplyKind::Last, {}},
        // E O T and three bytes that are not zero are a server, 69.79.84.1:258.
        {"a server that looks like the marker",
         kHeader + "\\EOT\x01\x01\x02",
         MasterReplyKind::Part,
         {"69.79.84.1:258"}},
        {"a cut entry is dropped",
         kHeader + Entry(10, 1, 2, 3, 26000) + "\\\x0a\x01",
         MasterReplyKind::Part,
         {"10.1.2.3"}},
        {"an entry one byte short is dropped",
         kHeader + Entry(10, 1, 2, 3, 26000) + Entry(10, 1, 2, 4, 26000).substr(0, 6),
         MasterReplyKind::Part,
         {"10.1.2.3"}},
        {"a marker cut to two letters is no marker", kHeader + "\\EO", MasterReplyKind::Part, {}},
        {"something else than a backslash ends the reading",
         kHeader + Entry(10, 1, 2, 3, 26000) + "/" + Entry(10, 1, 2, 4, 26000).substr(1),
         MasterReplyKind::Part,
         {"10.1.2.3"}},
        {"header alone", kHeader, MasterReplyKind::Part, {}},
        {"a header cut short", kHeader.substr(0, 21), MasterReplyKind::NotAReply, {}},
        {"another reply", "\xFF\xFF\xFF\xFFinfoResponse\n\\a\\b", MasterReplyKind::NotAReply, {}},
        {"empty", "", MasterReplyKind::NotAReply, {}},
    };
    for (const Case& c : cases) {
        MasterReplyKind kind{};
        // This call fills kind, so the check of the kind has to follow it.
        EXPECT_EQ(Read(c.datagram, kind), c.entries) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

TEST(MasterReply, OnlyProbeableServersAreTaken) {
    struct Case {
        const char* server; // as a server text
        // Port 0 is written into the parsed address, so the refusal of it is tested without
        // relying on the parser to accept ":0".
        int port;           // in its place where not -1
        bool bMasterOnLoopback;
        bool bUsable;
    };
    const Case cases[] = {
        {"10.1.2.3", -1, false, true},
        {"10.1.2.3", 0, false, false},
        {"0.0.0.0", -1, false, false},
        {"255.255.255.255", -1, false, false},
        {"224.0.0.1", -1, false, false},
        {"239.255.255.255", -1, false, false},
        {"223.255.255.255", -1, false, true},
        {"240.0.0.1", -1, false, false},
        {"0.1.2.3", -1, false, false},
        {"255.255.255.0", -1, false, false},
        {"127.0.0.1", -1, false, false},
        {"127.200.1.1", -1, false, false},
        {"127.0.0.1", -1, true, true},
        {"128.0.0.1", -1, false, true},
        // A master elsewhere cannot mean this machine's loopback in either
        // family; one on loopback lists servers of this machine.
        {"[::1]", -1, false, false},
        {"[::1]:26001", -1, false, false},
        {"[::1]", -1, true, true},
        {"[::ffff:127.0.0.1]", -1, false, false},
        {"[2001:db8::1]", -1, false, true},
        {"[2001:db8::1]", 0, false, false},
        {"[::]", -1, false, false},
        {"[ff02::1]", -1, false, false},
    };
    for (const Case& c : cases) {
        ServerAddress a;
        // An address that failed to parse would make the check below meaningless, so this ends the
        // whole test instead of going on to the next row.
        ASSERT_TRUE(ParseServerText(c.server, std::strlen(c.server), a)) << c.server;
        if (c.port >= 0)
            a.port = static_cast<std::uint16_t>(c.port);
        EXPECT_EQ(MasterEntryUsable(a, c.bMasterOnLoopback), c.bUsable)
            << c.server << ":" << a.port << (c.bMasterOnLoopback ? " from loopback" : "");
    }
}

TEST(MasterReply, TheCollectorCountsEndMarkersAndHoldsItsLimits) {
    MasterLimits limits;
    limits.nMaxServers = 3;
    limits.nMaxDatagrams = 4;
    // Built with 2, this collector is still incomplete after one end marker.
    CMasterCollector collector(2, false, limits);
    const std::string first = kHeader + Entry(10, 0, 0, 1, 26000) + Entry(10, 0, 0, 1, 26000);
    EXPECT_TRUE(Take(collector, first));
    const std::string end = kHeader + Entry(10, 0, 0, 2, 26000) + "\\EOT";
    EXPECT_TRUE(Take(collector, end));
    EXPECT_FALSE(collector.Complete());
    // Ten bytes of the header are no list reply: the datagram is refused, and servers and markers
    // stay as they were.
    EXPECT_FALSE(Take(collector, kHeader, 10));
    EXPECT_EQ(collector.Servers().size(), 2u);
    EXPECT_EQ(collector.EndMarkers(), 1);
    // The third server fills it; nothing after is taken.
    const std::string more = kHeader + Entry(10, 0, 0, 3, 26000) + Entry(10, 0, 0, 4, 26000);
    Take(collector, more);
    EXPECT_TRUE(collector.Full());
    EXPECT_EQ(collector.Servers().size(), 3u);
    // The refused datagram carries a marker too; that the count stays at 1 shows that a full
    // collector does not read it.
    EXPECT_FALSE(Take(collector, end));
    EXPECT_EQ(collector.EndMarkers(), 1);

    // Here the datagram limit of 4 is reached without a server: four bare headers are taken, the
    // fifth datagram is refused, and its marker can no longer complete the list.
    CMasterCollector counted(1, false, limits);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Take(counted, kHeader)) << i;
    EXPECT_FALSE(Take(counted, end));
    EXPECT_TRUE(counted.Full());
    EXPECT_FALSE(counted.Complete());

    // Bytes count over every datagram, what was refused included: the
    // datagram that would pass the limit is not read.
    const std::string junk = "not a list reply at all, but it weighs";
    MasterLimits bytes;
    // The junk weighs 38 bytes and first 36, so the limit is 74 and both fit exactly. The next 36
    // would bring the sum to 110, so that datagram is refused and the one server from first
    // remains.
    bytes.nMaxBytes = static_cast<long>(junk.size() + first.size()); // both, just
    CMasterCollector weighed(1, false, bytes);
    const std::string other = kHeader + Entry(10, 0, 0, 5, 26000) + Entry(10, 0, 0, 6, 26000);
    EXPECT_FALSE(Take(weighed, junk));
    EXPECT_TRUE(Take(weighed, first));
    EXPECT_FALSE(Take(weighed, other));
    EXPECT_TRUE(weighed.Full());
    EXPECT_EQ(weighed.Servers().size(), 1u);
}

TEST(MasterHost, HostAndPortAreSplitAndBadPortsRefused) {
    struct Case {
        const char* text;
        bool bOk;
        const char* host;
        std::uint16_t port;
    };
    // Without a port the result is 27950, and blanks around the text are dropped. A port is plain
    // digits from 1 to 65535, so a sign, a trailing letter or nothing after the colon refuses the
    // whole text.
    const Case cases[] = {
        {"master.frag-net.com", true, "master.frag-net.com", 27950},
        {"dpmaster.tchr.no:27951", true, "dpmaster.tchr.no", 27951},
        {"  10.0.0.1:1  ", true, "10.0.0.1", 1},
        {"10.0.0.1:65535", true, "10.0.0.1", 65535},
        {"10.0.0.1:65536", false, "", 0},
        {"10.0.0.1:0", false, "", 0},
        {"10.0.0.1:", false, "", 0},
        {"10.0.0.1:+5", false, "", 0},
        {"10.0.0.1:5x", false, "", 0},
        {":27950", false, "", 0},
        {"two words:27950", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        // These starting values are what the refused rows expect to find afterwards.
        char host[64] = "";
        std::uint16_t port = 0;
        EXPECT_EQ(SplitMasterHost(c.text, host, sizeof host, port), c.bOk) << c.text;
        EXPECT_STREQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
        std::string text;
        std::uint16_t textPort = 0;
        // The overload that fills a std::string has to agree with the buffer one on every row.
        EXPECT_EQ(SplitMasterHost(c.text, text, textPort), c.bOk) << c.text;
        EXPECT_EQ(text, c.host) << c.text;
        EXPECT_EQ(textPort, c.port) << c.text;
    }
    // A name of 255 bytes is the longest, bracketed or not.
    const std::string longest(255, 'm');
    // The brackets do not count towards the limit and are not part of the host: 257 bytes with
    // brackets still give the 255 letters.
    for (const std::string& name : {longest, "[" + longest + "]"}) {
        SCOPED_TRACE(name.size());
        std::string host;
        std::uint16_t hostPort = 0;
        EXPECT_TRUE(SplitMasterHost((name + ":1").c_str(), host, hostPort));
        EXPECT_EQ(host, longest);
        EXPECT_TRUE(MasterPortValid((name + ":1").c_str()));
    }
    for (const std::string& name : {longest + "m", "[" + longest + "m]"}) {
        SCOPED_TRACE(name.size());
        // Values that no parse of these names would give show that a refusal leaves both outputs
        // untouched.
        std::string host = "kept";
        std::uint16_t hostPort = 7;
        EXPECT_FALSE(SplitMasterHost((name + ":1").c_str(), host, hostPort));
        EXPECT_EQ(host, "kept");
        EXPECT_EQ(hostPort, 7);
        EXPECT_FALSE(MasterPortValid((name + ":1").c_str()));
    }
    // Eight bytes hold seven letters and the terminator, so a name of eight is refused rather than
    // cut.
    char small[8];
    std::uint16_t port = 0;
    EXPECT_FALSE(SplitMasterHost("abcdefgh", small, sizeof small, port));
    EXPECT_TRUE(SplitMasterHost("abcdefg", small, sizeof small, port));
    EXPECT_TRUE(MasterPortValid("no.port.here"));
    EXPECT_FALSE(MasterPortValid("host:99999"));
}

} // namespace
