#include "servers/ServerList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Walk(const CServerList& list) {
    std::vector<std::string> out;
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(list.GetNext(pos)->m_szAddress);
    return out;
}

TEST(ServerList, NewestFirstNoDuplicatesKeyIsAddressAndPort) {
    CServerList list;
    list.AddServer("10.0.0.1");
    list.AddServer("10.0.0.2");
    list.AddServer("10.0.0.1");
    list.AddServer("10.0.0.1:26000"); // the game's port: the same server
    list.AddServer("10.0.0.1:26001"); // another server on the same address
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"10.0.0.1:26001", "10.0.0.2", "10.0.0.1"}));
    EXPECT_EQ(list.FindServer("10.0.0.1:26001")->m_addr.port, 26001);
    EXPECT_EQ(list.FindServer("10.0.0.1:26000"), list.FindServer("10.0.0.1"));
    CServerInfo* info = list.FindServer("10.0.0.2");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(list.GetAddress(info), "10.0.0.2");
    EXPECT_EQ(info->m_nPing, 9999);
    EXPECT_EQ(info->m_nTimeouts, 0);
    EXPECT_EQ(info->m_bNoResponse, 0);
    EXPECT_STREQ(info->m_szHostName, "");
    EXPECT_EQ(list.FindServer("10.0.0"), nullptr);
    EXPECT_EQ(list.FindServer("10.0.0.10"), nullptr);
}

TEST(ServerList, RemoveUnlinksHeadMiddleAndTail) {
    CServerList list;
    for (const char* a : {"1.1.1.1", "2.2.2.2", "3.3.3.3", "4.4.4.4"})
        list.AddServer(a);
    list.RemoveServer("9.9.9.9");
    EXPECT_EQ(list.GetCount(), 4);
    list.RemoveServer("2.2.2.2"); // middle
    list.RemoveServer("4.4.4.4"); // head
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"3.3.3.3", "1.1.1.1"}));
    list.RemoveServer("1.1.1.1"); // tail
    list.AddServer("5.5.5.5");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"5.5.5.5", "3.3.3.3"}));
    list.RemoveServer("3.3.3.3");
    list.RemoveServer("5.5.5.5");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddServer("6.6.6.6");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"6.6.6.6"}));
}

TEST(ServerList, OnlyServerAddressesMakeRecords) {
    CServerList list;
    const char* refused[] = {"alpha.beta.gamma.de", "10.00.0.1", "0177.0.0.1",  "10.0.0.1:0",
                             "10.0.0.1:65536",      "10.0.0.1:", "10.0.0.1:2x", "1.2.3",
                             "1.2.3.4.5",           ""};
    for (const char* text : refused)
        EXPECT_EQ(list.AddServer(text), nullptr) << text;
    EXPECT_EQ(list.GetCount(), 0);
    // The longest server text fills its field exactly.
    const CServerInfo* longest = list.AddServer("223.255.255.254:65535");
    ASSERT_NE(longest, nullptr);
    EXPECT_STREQ(longest->m_szAddress, "223.255.255.254:65535");
    EXPECT_EQ(sizeof longest->m_szAddress, std::strlen(longest->m_szAddress) + 1);
}

// The store takes no address that a server cannot have, whichever source
// names it; the edges of each refused block are on the table.
TEST(ServerList, AddressesNoServerCanHaveMakeNoRecord) {
    struct Case {
        const char* text;
        bool bTaken;
    };
    const Case cases[] = {
        {"0.0.0.0", false},   {"0.1.2.3", false},         {"0.255.255.255", false},
        {"1.0.0.0", true},    {"223.255.255.255", true},  {"224.0.0.0", false},
        {"224.0.0.1", false}, {"239.255.255.255", false}, {"240.0.0.0", false},
        {"240.0.0.1", false}, {"255.255.255.0", false},   {"255.255.255.255", false},
        {"127.0.0.1", true},  {"10.1.2.3:27960", true},
    };
    for (const Case& c : cases) {
        CServerList list;
        EXPECT_EQ(list.AddServer(c.text) != nullptr, c.bTaken) << c.text;
        EXPECT_EQ(list.GetCount(), c.bTaken ? 1 : 0) << c.text;
        ServerAddress address;
        ASSERT_TRUE(ParseServerText(c.text, std::strlen(c.text), address)) << c.text;
        EXPECT_EQ(list.AddServer(address) != nullptr, c.bTaken) << c.text;
    }
}

} // namespace
