#include "servers/ServerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Walk(const CServerList& list) {
    std::vector<std::string> out;
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(list.GetNext(pos)->m_szAddress);
    return out;
}

TEST(ServerList, NewestFirstNoDuplicatesKeyIsTheText) {
    CServerList list;
    list.AddServer("10.0.0.1");
    list.AddServer("10.0.0.2");
    list.AddServer("10.0.0.1");
    list.AddServer("10.00.0.1");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"10.00.0.1", "10.0.0.2", "10.0.0.1"}));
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

TEST(ServerList, AddressesUpToTheFieldAreKeptWholeLongerOnesRefused) {
    CServerList list;
    const std::string nineteen = "alpha.beta.gamma.de"; // 19 characters
    list.AddServer(nineteen.c_str());
    list.AddServer("alpha.beta.gamma.del"); // 20: would not fit with its terminator
    EXPECT_EQ(list.GetCount(), 1);
    ASSERT_NE(list.FindServer(nineteen.c_str()), nullptr);
    EXPECT_EQ(list.FindServer("alpha.beta.gamma.de")->m_szAddress, nineteen);
}

} // namespace
