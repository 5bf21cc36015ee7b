// The hub's JSON list of servers, in the shape the hub publishes: what is
// kept of each server, what is left out, and the texts that are no list.
#include "sources/HubServers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One element as the hub writes it, with the fields Varn reads and some of
// those it does not.
std::string Element(const std::string& address, const std::string& cc = "SE",
                    const std::string& stream = "") {
    // An empty stream gives an empty extra_info object, not a missing one, so the element stays
    // well formed while having no qtv_stream.
    std::string extra = stream.empty() ? "{}"
                                       : "{\"qtv_stream\":{\"title\":\"a stream\",\"url\":\"" +
                                             stream + "\",\"id\":2,\"address\":\"x\"}}";
    // The arguments are pasted in without JSON escaping. A quote or backslash in an address,
    // country or stream would spoil the whole list and not just its own element.
    return "{\"address\":\"" + address +
           "\",\"mode\":\"1on1\",\"settings\":{\"*version\":\"MVDSV 0.36\",\"maxclients\":\"2\"},"
           "\"clients\":[{\"name\":\"anni\",\"team\":\"red\",\"frags\":3,\"ping\":25,\"time\":4,"
           "\"is_bot\":false}],"
           "\"geo\":{\"cc\":\"" +
           cc + "\",\"country\":\"Sweden\",\"region\":\"Europe\"},\"extra_info\":" + extra + "}";
}

// Elements are joined as they stand, so a caller can also pass something that is no server object,
// such as "17".
std::string List(const std::vector<std::string>& elements) {
    std::string out = "[";
    for (std::size_t i = 0; i < elements.size(); ++i)
        out += (i ? "," : "") + elements[i];
    return out + "]";
}

TEST(HubServers, KeepsEachServersAddressCountryAndStream) {
    // Of the fourteen elements four stay. Three repeat an earlier address, once letter case and
    // the leading zero in 027500 are evened out. Seven have no usable address: port 0, port 65536,
    // a blank in the host, a bracketed IPv6 address, an empty address, no address field, and a
    // bare number.
    const std::string text = List({
        Element("qw.example.se:28501", "se", "2@qw.example.se:28000"),
        Element("192.0.2.7:27500", "DE"),
        Element("192.0.2.7:27500", "DE"),  // the same server twice
        Element("192.0.2.7:027500", "DE"), // and spelt another way
        Element("QW.Example.SE:28501", "SE"),
        Element("192.0.2.8:27501", "USA", "2@192.0.2.8:28000; quit"),
        Element("192.0.2.9:0"),
        Element("192.0.2.9:65536"),
        Element("bad host:27500"),
        Element("[2001:db8::1]:27500"),
        Element(""),
        "{\"settings\":{}}",
        "17",
        Element("192.0.2.10:27502", "", "x@192.0.2.10:28000"),
    });
    std::vector<HubServer> servers;
    std::string reason;
    ASSERT_TRUE(ReadHubServers(text, servers, reason)) << reason;
    // ASSERT, not EXPECT: the lines below index up to servers[3] and would read past the end of a
    // shorter vector.
    ASSERT_EQ(servers.size(), 4u);
    EXPECT_EQ(servers[0].host, "qw.example.se");
    EXPECT_EQ(servers[0].port, 28501);
    // The element says "se", so the code is put into upper case on the way in.
    EXPECT_EQ(servers[0].country, "SE");
    EXPECT_EQ(servers[0].qtvStream, "2@qw.example.se:28000");
    EXPECT_EQ(servers[1].host, "192.0.2.7");
    EXPECT_EQ(servers[1].qtvStream, "");
    EXPECT_EQ(servers[2].host, "192.0.2.8");
    // A bad country or stream costs the server only that field; the server itself stays in the
    // list.
    EXPECT_EQ(servers[2].country, "") << "three letters are no code";
    EXPECT_EQ(servers[2].qtvStream, "") << "nothing but the stream reaches a command line";
    EXPECT_EQ(servers[3].qtvStream, "") << "the id is a number";
}

TEST(HubServers, TextsThatAreNoListAndTheLimits) {
    struct Case {
        const char* what;
        std::string text;
        HubLimits limits;
        bool bList;
        std::size_t nServers;
        const char* reason;
    };
    // The twenty arrays sit inside an object inside the list, 22 levels in all, well past the
    // limit of 16. The brackets are balanced, so the depth is the only reason to refuse it.
    std::string deep = "[{\"address\":\"192.0.2.1:27500\",\"x\":";
    for (int i = 0; i < 20; ++i)
        deep += "[";
    for (int i = 0; i < 20; ++i)
        deep += "]";
    deep += "}]";
    HubLimits small;
    // Going over the count is no failure: with three servers and a limit of 2, the first two are
    // kept and the call still succeeds.
    small.nMaxServers = 2;
    HubLimits tight;
    // One element alone is longer than 100 bytes, so the list of three is surely over. Unlike the
    // count, the size refuses the whole text.
    tight.nMaxBytes = 100;
    const std::string three =
        List({Element("192.0.2.1:1"), Element("192.0.2.2:1"), Element("192.0.2.3:1")});
    // Cutting three characters off the list leaves its last objects and the array open, which must
    // read as broken JSON and not as a shorter list.
    const Case cases[] = {
        {"an empty list", "[]", {}, true, 0, ""},
        {"not JSON", "<html>", {}, false, 0, "not JSON"},
        {"cut short", three.substr(0, three.size() - 3), {}, false, 0, "not JSON"},
        {"an object", "{\"servers\":[]}", {}, false, 0, "not a list of servers"},
        {"nested past the depth", deep, {}, false, 0, "a server nested deeper than 16"},
        {"more servers than the count", three, small, true, 2, ""},
        {"larger than the size", three, tight, false, 0, "the list is larger than 100 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The vector starts with an old entry, so the expected counts of 0 also prove that a call
        // drops what was there before, even when it fails.
        std::vector<HubServer> servers{HubServer{"old", 1, "", ""}};
        std::string reason;
        EXPECT_EQ(ReadHubServers(c.text, servers, reason, c.limits), c.bList);
        EXPECT_EQ(servers.size(), c.nServers);
        if (!c.bList) {
            // rfind from position 0 is a test for a prefix: the reason may go on with further
            // detail after the expected words.
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        }
    }
}

} // namespace
