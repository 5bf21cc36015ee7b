// List sources that name servers by host name: the first server of a line,
// when it is "name:port", is looked up on the loop and added; the names not
// found are counted in the status line.
#include "app/FetchSources.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "sources/ListHostNames.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/TextServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Each name becomes one "host:port" text, so that a single vector comparison checks the spelling,
// the port and the order together.
std::vector<std::string> Texts(const std::vector<NamedServer>& names) {
    std::vector<std::string> out;
    for (const NamedServer& n : names)
        out.push_back(n.host + ":" + std::to_string(n.port));
    return out;
}

class ListHostNamesTest : public ViewsTest {};
} // namespace

TEST(ListHostNames, TheFirstServerOfALineIsTakenWhenItIsANameWithAPort) {
    // Each line tests one rule. The third starts with a numeric address, so the name after it is
    // not taken. "DM6.UK:28501" repeats the first line in other case and is dropped, while
    // "dm6.uk:28502" differs by port and stays. The line of malformed names gives nothing, and
    // neither does "localhost", which has no dot.
    const std::string text = "dm6.uk:28501 Duel server\r\n"
                             "Join us at quake.example.net:27500.\n"
                             "10.1.2.3:27500 then other.example.net:27500\n"
                             "see www.example.net for more\n"
                             "<td>fra.QW-Servers.eu:28000</td>\n"
                             "DM6.UK:28501 again\n"
                             "dm6.uk:28502\n"
                             "bad..name:27500 bad-.x:0 123.45:27500 -a.b:70000 a_b.c:27500\n"
                             "localhost:27500\n"
                             "x.y:1\n";
    EXPECT_EQ(Texts(FindHostNames(text.c_str())),
              (std::vector<std::string>{"dm6.uk:28501", "quake.example.net:27500",
                                        "fra.QW-Servers.eu:28000", "dm6.uk:28502", "x.y:1"}));
    // The second argument caps the result: two of the five names come back.
    EXPECT_EQ(FindHostNames(text.c_str(), 2).size(), 2u);
    EXPECT_TRUE(FindHostNames(nullptr).empty());
    // The name is 304 characters long before its port, more than DNS allows, so it is refused
    // rather than cut short.
    EXPECT_TRUE(FindHostNames((std::string(300, 'a') + ".net:1").c_str()).empty());
}

TEST(ListHostNames, LookupsFindWhatResolvesAndCountTheRest) {
    // A dotted quad, or an IPv6 address, is its own answer; names under
    // .invalid never resolve.
    CHostNameLookups lookups({{"10.1.2.3", 27500},
                              {"a.invalid", 1},
                              {"10.1.2.4", 28000},
                              {"b.invalid", 2},
                              {"::1", 26001},
                              {"c.invalid", 3}},
                             5000, RealClock());
    // The 500 passes are a bound: a lookup that never ends fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 500 && !lookups.Finished(); ++i)
        lookups.Process(Ready{}, lookups.Clock().Now());
    ASSERT_TRUE(lookups.Finished());
    EXPECT_EQ(lookups.NotFound(), 3);
    // The answers keep the order of the input although failures lie between them: inputs 1, 3 and
    // 5 become entries 0, 1 and 2.
    ASSERT_EQ(lookups.Found().size(), 3u);
    EXPECT_EQ(ServerText(lookups.Found()[0]), "10.1.2.3:27500");
    EXPECT_EQ(ServerText(lookups.Found()[1]), "10.1.2.4:28000");
    // An IPv6 address is put in brackets, so that the colon before the port can be told from its
    // own.
    EXPECT_EQ(ServerText(lookups.Found()[2]), "[::1]:26001");

    // Past the total time nothing more is looked up: each name not found.
    CManualClock clock;
    CHostNameLookups late({{"10.1.2.3", 27500}, {"10.1.2.5", 1}}, 100, clock);
    // The clock moves by exactly the 100 ms allowed, so reaching the limit already counts as past
    // it. Even numeric addresses, which need no real lookup, then count as not found.
    clock.Advance(std::chrono::milliseconds(100));
    late.Process(Ready{}, clock.Now());
    EXPECT_TRUE(late.Finished());
    EXPECT_EQ(late.NotFound(), 2);
    EXPECT_TRUE(late.Found().empty());
}

TEST_F(ListHostNamesTest, TheStartAddsNamedServersAndTellsTheNamesNotFound) {
    // Port 0 lets the system pick a free port; the source's URL below is built from the port it
    // gave.
    fixtures::TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    http.SetReply("HTTP/1.0 200 OK\r\n\r\n"
                  "127.0.3.90:27500 plain\n"
                  "one.invalid:27500 QW duel\n"
                  "two.invalid:28000 QW ctf\n"
                  "three.invalid:28001\n");
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1,
             ("http://127.0.0.1:" + std::to_string(http.Port()) + "/qw.txt").c_str());
    StartUpdateRun(m_ctx);
    // A name that fails leaves no record behind: of four listed servers only the numeric one is
    // stored.
    EXPECT_EQ(m_ctx.servers.GetCount(), 1);
    EXPECT_NE(m_ctx.servers.FindServer("127.0.3.90:27500"), nullptr);
    EXPECT_TRUE(HasStatus("3 names not found"));
}
