/*
 * Checks the server list from outside: which addresses get a record, in what order records are
 * walked, how removal and moving relink them, and how ids name them. The tests share no list, so
 * no state passes between them. Most steps add servers by text, change the list, then compare a
 * whole walk from the head with the expected texts, so a lost or doubled link shows as well as a
 * wrong order. AddServer puts a new record at the head, so an expected walk reads in reverse of
 * the adding.
 */
#include "servers/ServerList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// GetNext advances the position it is given, so the loop header has no step of its own; a null
// position, which an empty list gives at once, ends the walk.
std::vector<std::string> Walk(const CServerList& list) {
    std::vector<std::string> out;
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(ServerText(list.GetNext(pos)->m_addr));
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
    EXPECT_EQ(ServerText(info->m_addr), "10.0.0.2");
    // The values a record holds when it has just been added and no query has filled it.
    EXPECT_EQ(info->m_nPing, 9999);
    EXPECT_EQ(info->m_nTimeouts, 0);
    EXPECT_EQ(info->m_bNoResponse, 0);
    EXPECT_EQ(info->m_strHostName, "");
    EXPECT_EQ(info->m_family, ProtocolFamily::Unknown);
    EXPECT_EQ(list.FindServer("10.0.0"), nullptr);
    EXPECT_EQ(list.FindServer("10.0.0.10"), nullptr);
}

TEST(ServerList, RemoveUnlinksHeadMiddleAndTail) {
    CServerList list;
    for (const char* a : {"1.1.1.1", "2.2.2.2", "3.3.3.3", "4.4.4.4"})
        list.AddServer(a);
    // Removing a server that is not in the list changes nothing.
    list.RemoveServer("9.9.9.9");
    EXPECT_EQ(list.GetCount(), 4);
    list.RemoveServer("2.2.2.2"); // middle
    list.RemoveServer("4.4.4.4"); // head
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"3.3.3.3", "1.1.1.1"}));
    list.RemoveServer("1.1.1.1"); // tail
    // An add right after the tail went shows that the head still links to what is left.
    list.AddServer("5.5.5.5");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"5.5.5.5", "3.3.3.3"}));
    list.RemoveServer("3.3.3.3");
    list.RemoveServer("5.5.5.5");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    // A list emptied by single removals must take a new record as its head and tail at once.
    list.AddServer("6.6.6.6");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"6.6.6.6"}));
}

TEST(ServerList, MoveToHeadRelinksTailMiddleAndHeadAndKeepsIds) {
    CServerList list;
    for (const char* a : {"1.1.1.1", "2.2.2.2", "3.3.3.3", "4.4.4.4"})
        list.AddServer(a);
    const ServerId tail = list.FindServer("1.1.1.1")->m_id;
    const unsigned long changes = list.GetChangeCount();
    list.MoveToHead(tail);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"1.1.1.1", "4.4.4.4", "3.3.3.3", "2.2.2.2"}));
    list.MoveToHead(list.FindServer("3.3.3.3")->m_id); // middle
    list.MoveToHead(list.FindServer("3.3.3.3")->m_id); // head: stays
    list.MoveToHead(kNoServer);
    // An id that no record has is ignored, just as kNoServer is; the order checked next comes from
    // the two real moves alone.
    list.MoveToHead(tail + 100);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"3.3.3.3", "1.1.1.1", "4.4.4.4", "2.2.2.2"}));
    EXPECT_EQ(list.GetCount(), 4);
    // The records are the same; only the order moved.
    EXPECT_EQ(list.GetChangeCount(), changes);
    EXPECT_EQ(list.GetServer(tail), list.FindServer("1.1.1.1"));
    // The links hold for removal at either end afterwards.
    list.RemoveServer("2.2.2.2");
    list.RemoveServer("3.3.3.3");
    list.AddServer("5.5.5.5");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"5.5.5.5", "1.1.1.1", "4.4.4.4"}));
    list.MoveToHead(list.FindServer("4.4.4.4")->m_id);
    list.RemoveServer("1.1.1.1");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"4.4.4.4", "5.5.5.5"}));
}

TEST(ServerList, OnlyServerAddressesMakeRecords) {
    CServerList list;
    // Among the refused texts are leading zeros in a quad, which some parsers read as octal, ports
    // 0 and 65536 just outside the range 1 to 65535, and quads with three or five parts.
    const char* refused[] = {"alpha.beta.gamma.de", "10.00.0.1", "0177.0.0.1",  "10.0.0.1:0",
                             "10.0.0.1:65536",      "10.0.0.1:", "10.0.0.1:2x", "1.2.3",
                             "1.2.3.4.5",           ""};
    for (const char* text : refused)
        EXPECT_EQ(list.AddServer(text), nullptr) << text;
    EXPECT_EQ(list.GetCount(), 0);
    // The longest server text fits its buffer exactly.
    const CServerInfo* longest = list.AddServer("[1111:2222:3333:4444:5555:6666:7777:8888]:65535");
    ASSERT_NE(longest, nullptr);
    char text[kServerTextSize];
    FormatServerText(longest->m_addr, text, sizeof text);
    // kServerTextSize counts the closing null: 39 characters of address, 2 brackets and 6 for
    // :65535 make 47, so the size is 48.
    EXPECT_EQ(std::strlen(text) + 1, kServerTextSize);
    // A text longer than any server text is refused, not cut to one.
    EXPECT_EQ(list.AddServer(("10.0.0.1:26000" + std::string(300, ' ')).c_str()), nullptr);
}

TEST(ServerList, IdsAreStableAndNeverGivenTwice) {
    CServerList list;
    CServerInfo* a = list.AddServer("10.0.0.1");
    CServerInfo* b = list.AddServer("[2001:db8::1]");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->m_id, kNoServer);
    EXPECT_NE(a->m_id, b->m_id);
    EXPECT_EQ(list.GetServer(a->m_id), a);
    EXPECT_EQ(list.GetServer(b->m_id), b);
    EXPECT_EQ(list.AddServer("10.0.0.1")->m_id, a->m_id); // a repeat is the same record
    EXPECT_EQ(list.GetServer(kNoServer), nullptr);
    // Copied while the records are still in the list, since the checks below need the ids after
    // the records are gone.
    const ServerId gone = a->m_id;
    const ServerId kept = b->m_id;
    list.RemoveServer("10.0.0.1");
    EXPECT_EQ(list.GetServer(gone), nullptr);
    EXPECT_EQ(list.GetServer(kept), b);
    // The same server added again is a new record with a new id, so a line
    // that named the old one finds nothing rather than another server.
    CServerInfo* again = list.AddServer("10.0.0.1");
    EXPECT_NE(again->m_id, gone);
    EXPECT_NE(again->m_id, kept);
    const ServerId before = again->m_id;
    list.RemoveAll();
    EXPECT_EQ(list.GetServer(before), nullptr);
    EXPECT_EQ(list.GetServer(kept), nullptr);
    // RemoveAll does not start the ids over, so an id kept from before it cannot name a later
    // record.
    const ServerId after = list.AddServer("10.0.0.1")->m_id;
    EXPECT_TRUE(after != gone && after != kept && after != before);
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
        // The parser accepts even the refused addresses, so the refusal is AddServer's own and
        // holds for callers that pass a parsed address.
        ASSERT_TRUE(ParseServerText(c.text, std::strlen(c.text), address)) << c.text;
        // For a taken address this is a repeat, which returns the existing record and so is not
        // null either.
        EXPECT_EQ(list.AddServer(address) != nullptr, c.bTaken) << c.text;
    }
}

} // namespace
