/*
 * Checks what the server list knows about people and remembered servers: friends among the
 * players, players counted with or without bots, the order of lines, and the favourites and join
 * history kept as text. Small helpers build servers and players, which go straight to the
 * matching, counting and ordering code. The switch for bots has to be passed alike to the line's
 * formatter and to the ordering, or the column and the order would disagree. Favourites and joins
 * are written with Text and read back with Parse, and both keep to a cap, but favourites hold on
 * to the first entries and joins to the latest.
 */
#include "servers/Favourites.h"
#include "servers/FriendList.h"
#include "servers/JoinHistory.h"
#include "servers/PlayerCount.h"
#include "servers/ServerLine.h"
#include "servers/ServerOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A text that does not parse fails the test but the function goes on, as the fatal ASSERT forms
// cannot be used where a value is returned. The message names the text at fault.
ServerAddress Address(const char* text) {
    ServerAddress address;
    EXPECT_TRUE(ParseServerText(text, std::strlen(text), address)) << text;
    return address;
}

ServerPlayer Named(std::string name) {
    ServerPlayer player;
    player.name = std::move(name);
    return player;
}

// Named players come first, then nBots players marked as bots. The player count covers both, so
// two names and two bots make 4.
CServerInfo WithPlayers(std::initializer_list<const char*> names, int nBots = 0) {
    CServerInfo info;
    for (const char* name : names)
        info.m_players.push_back(Named(name));
    for (int i = 0; i < nBots; ++i) {
        ServerPlayer bot = Named("bot");
        bot.bBot = true;
        info.m_players.push_back(bot);
    }
    info.m_nPlayers = static_cast<int>(info.m_players.size());
    return info;
}

TEST(FriendList, NamesMatchOnTheirPlainFormWithoutCaseAndWithWildcards) {
    struct Case {
        const char* friends;
        std::string player;
        bool bMatch;
    };
    // The high bytes of the first coloured name are "Ranger" plus 0x80 each, and 0x16 is a gold 4.
    // The bytes 0x10 and 0x11 are the coloured brackets; that literal is split because "\x10c"
    // would be read as one longer hex escape. Brackets in a pattern are plain characters and only
    // the star is special. Spaces around a name are dropped, and empty entries match nobody, not
    // even a player with an empty name.
    const Case cases[] = {
        {"Ranger", "ranger", true},
        {"Ranger", "RANGER", true},
        {"Ranger", "Rangers", false},
        {"Ranger", "xRanger", false},
        // Quake's coloured letters are their plain ones; gold digits too.
        {"ranger", std::string("\xd2\xe1\xee\xe7\xe5\xf2"), true},
        {"pl4yer", std::string("pl\x16yer"), true},
        {"[clan]*",
         std::string("\x10"
                     "clan\x11 Bob"),
         true},
        {"*bob*", "the bobcat", true},
        {"b*b", "bob", true},
        {"b*b", "bo", false},
        {"*", "anyone", true},
        {"a**b", "ab", true},
        {" Alpha ,  beta", "BETA", true},
        {"alpha,,beta", "alpha", true},
        {"", "anyone", false},
        {",,,", "", false},
    };
    for (const Case& c : cases) {
        CFriendList friends;
        friends.SetText(c.friends);
        EXPECT_EQ(friends.Matches(c.player), c.bMatch) << c.friends << " / " << c.player;
    }
}

TEST(FriendList, KeepsAHundredNamesOf32BytesAndLooksAt64Players) {
    std::string text;
    // 150 names go in and the first hundred stay, friend0 to friend99. That friend100 then fails
    // also shows that friend1 and friend10 do not match as prefixes.
    for (int i = 0; i < 150; ++i)
        text += "friend" + std::to_string(i) + ",";
    CFriendList friends;
    friends.SetText(text);
    EXPECT_EQ(friends.Names().size(), CFriendList::kMaxFriends);
    EXPECT_TRUE(friends.Matches("friend99"));
    EXPECT_FALSE(friends.Matches("friend100"));

    // A long name is matched on its first 32 bytes, so a friend's name cut
    // there still finds the player, and a longer pattern is cut the same way.
    const std::string longName(40, 'z');
    // 40 letters are cut to 32. The player's name below is longer too, but its first 32 bytes are
    // the same, so "tail" is not looked at.
    friends.SetText(longName);
    EXPECT_EQ(friends.Names()[0].size(), kNameBytes);
    EXPECT_TRUE(friends.Matches(longName.substr(0, 32) + "tail"));
    EXPECT_EQ(friends.Text(), std::string(32, 'z'));

    friends.SetText("target");
    CServerInfo info;
    for (int i = 0; i < 70; ++i)
        info.m_players.push_back(Named("p" + std::to_string(i)));
    info.m_players[63].name = "Target";
    // FriendOn gives a pointer to the player inside the server's own list, so it holds only as
    // long as that list is not changed. Index 63 is the 64th player, the last one looked at.
    EXPECT_EQ(friends.FriendOn(info), &info.m_players[63]);
    info.m_players[63].name = "other";
    info.m_players[64].name = "target";
    EXPECT_EQ(friends.FriendOn(info), nullptr) << "a 65th player is none of the kept";
}

TEST(PlayerCount, BotsCountOnlyWhenTheSwitchSaysSo) {
    // The table is not const, as the loop adds the bots rule to each row's server.
    struct Case {
        CServerInfo info;
        const char* botsRule; // null: none told
        int nBots;
        int nWithout;
    };
    // Marked bots and the rule are two views of the same bots, so the larger one holds and they
    // are not added: two marked and a rule of "2" make 2. The result never exceeds the players, so
    // "9" with one player gives 1 bot and 0 people. A rule that is no number counts as none.
    Case cases[] = {
        {WithPlayers({"a", "b"}, 2), nullptr, 2, 2},
        {WithPlayers({"a"}), nullptr, 0, 1},
        // The rule tells more bots than the kept players show.
        {WithPlayers({"a", "b", "c"}), "2", 2, 1},
        // A rule telling more than there are players cannot make fewer than none.
        {WithPlayers({"a"}), "9", 1, 0},
        {WithPlayers({"a", "b"}), "junk", 0, 2},
        // DarkPlaces both marks its bots and counts them in the rule: the
        // same two bots, not four.
        {WithPlayers({"a", "b"}, 2), "2", 2, 2},
    };
    for (Case& c : cases) {
        if (c.botsRule)
            c.info.m_rules.push_back(ServerRule{"bots", c.botsRule});
        EXPECT_EQ(BotCount(c.info), c.nBots);
        EXPECT_EQ(CountedPlayers(c.info, false), c.nWithout);
        // With the switch on, the server's own count is taken as it is, whatever the rule says.
        EXPECT_EQ(CountedPlayers(c.info, true), c.info.m_nPlayers);
    }
}

TEST(PlayerCount, TheColumnAndTheOrderFollowTheSwitch) {
    // One human and three bots against two humans: without bots it is 1 to 2, with them 4 to 2, so
    // the ascending order turns round with the switch.
    CServerInfo bots = WithPlayers({"human"}, 3);
    bots.m_strHostName = "Bots";
    bots.m_nMaxPlayers = 8;
    CServerInfo humans = WithPlayers({"a", "b"});
    humans.m_strHostName = "Humans";
    humans.m_nMaxPlayers = 8;
    char line[256];

    FormatServerLine(&bots, line, sizeof line, false);
    EXPECT_NE(std::strstr(line, " 1 of  8"), nullptr) << line;
    // Both forms of LineBefore are asked, since one takes the switch as an argument and the other
    // inside LineGroups. They must agree.
    EXPECT_TRUE(LineBefore(SortColumn::Players, false, &bots, "b", &humans, "h", false));
    EXPECT_TRUE(LineBefore(LineGroups{}, SortColumn::Players, false, &bots, "b", &humans, "h"));

    FormatServerLine(&bots, line, sizeof line, true);
    EXPECT_NE(std::strstr(line, " 4 of  8"), nullptr) << line;
    EXPECT_TRUE(LineBefore(SortColumn::Players, false, &humans, "h", &bots, "b", true));
    LineGroups counted;
    counted.bCountBots = true;
    EXPECT_TRUE(LineBefore(counted, SortColumn::Players, false, &humans, "h", &bots, "b"));
}

// Groups come before the column and ignore its direction. The pings are chosen so that a favourite
// at 50 or a friend at 30 would lose to a plain 10 in ascending order.
TEST(ServerOrder, FavouritesAndFriendsComeFirstEitherWay) {
    CServerInfo plain;
    plain.m_nPing = 10;
    CServerInfo favourite;
    favourite.m_nPing = 50;
    favourite.m_bFavourite = true;
    CServerInfo withFriend;
    withFriend.m_nPing = 30;
    withFriend.m_bFriend = true;
    struct Case {
        LineGroups groups;
        bool bDescending;
        const CServerInfo* first;
        const CServerInfo* second;
    };
    // The two flags are favourites first and friends first. A mark whose flag is off has no
    // weight: with friends alone, the friend at 30 comes before the favourite at 50 even when
    // descending. With both on, favourites lead.
    const Case cases[] = {
        {{false, false}, false, &plain, &withFriend},
        {{true, false}, false, &favourite, &plain},
        {{true, false}, true, &favourite, &plain},
        {{false, true}, false, &withFriend, &plain},
        {{false, true}, true, &withFriend, &favourite},
        {{true, true}, false, &favourite, &withFriend},
        {{true, true}, true, &favourite, &withFriend},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(
            LineBefore(c.groups, SortColumn::Ping, c.bDescending, c.first, "x", c.second, "y"));
        // The swapped pair must be false, as a sort needs a strict order in which two lines never
        // both come first.
        EXPECT_FALSE(
            LineBefore(c.groups, SortColumn::Ping, c.bDescending, c.second, "y", c.first, "x"));
    }
}

TEST(Favourites, ReadBackWhatWasWrittenAndSkipWhatIsNoServer) {
    CFavourites favourites;
    EXPECT_TRUE(favourites.Add(Address("10.0.0.1")));
    EXPECT_TRUE(favourites.Add(Address("[2001:db8::1]:27500")));
    EXPECT_FALSE(favourites.Add(Address("10.0.0.1:26000"))) << "the same server";
    // The port 26000 is the default, so it is not written, and an address with it spelled out is
    // the same favourite.
    EXPECT_EQ(favourites.Text(), "10.0.0.1\n[2001:db8::1]:27500\n");

    CFavourites again;
    // Spaces and a carriage return around an address are dropped, 300 is too large for a part of
    // an address, and the last line counts without a line end. The result is the number of servers
    // taken.
    EXPECT_EQ(again.Parse("  10.0.0.1  \r\nnot a server\n\n300.1.1.1\n[2001:db8::1]:27500"), 2u);
    EXPECT_EQ(again.Text(), favourites.Text());
    EXPECT_TRUE(again.Contains(Address("[2001:db8::1]:27500")));
    EXPECT_TRUE(again.Remove(Address("10.0.0.1")));
    EXPECT_FALSE(again.Remove(Address("10.0.0.1")));
    EXPECT_EQ(again.Text(), "[2001:db8::1]:27500\n");
}

TEST(Favourites, HoldNoMoreThanTheirCapWhetherMarkedOrRead) {
    const std::size_t kCap = CFavourites::kMaxFavourites;
    // Spreads the index over two parts, so 300 gives 10.8.1.44. The addresses differ for every
    // index below 65536.
    const auto server = [](std::size_t i) {
        return Address(("10.8." + std::to_string(i / 256) + "." + std::to_string(i % 256)).c_str());
    };
    std::string text;
    // Runs up to and including the cap, so the text has one server too many.
    for (std::size_t i = 0; i <= kCap; ++i)
        text += ServerText(server(i)) + "\n";
    CFavourites read;
    EXPECT_EQ(read.Parse(text), kCap);
    EXPECT_TRUE(read.Contains(server(kCap - 1)));
    EXPECT_FALSE(read.Contains(server(kCap))) << "the first ones of the file are kept";

    CFavourites marked;
    for (std::size_t i = 0; i < kCap; ++i)
        ASSERT_TRUE(marked.Add(server(i))) << i;
    // Add says false for a full list as well as for a server already in it, so Contains is asked
    // too.
    EXPECT_FALSE(marked.Add(server(kCap)));
    EXPECT_FALSE(marked.Contains(server(kCap)));
    EXPECT_EQ(marked.Count(), kCap);
    EXPECT_EQ(marked.Text(), read.Text());
    // One taken off makes room for one.
    EXPECT_TRUE(marked.Remove(server(0)));
    EXPECT_TRUE(marked.Add(server(kCap)));
    // This server was removed just above, so it is refused for want of room and not as a
    // duplicate.
    EXPECT_FALSE(marked.Add(server(0)));
}

TEST(JoinHistory, KeepsTheLastFiftyAndEveryTextReadsBackAsItWas) {
    CJoinHistory history;
    for (int i = 0; i < 60; ++i) {
        JoinEntry entry;
        // Only seven addresses for sixty joins, so the list of recent servers has to merge repeats
        // while the history keeps each join.
        entry.address = Address(("10.0.0." + std::to_string(i % 7)).c_str());
        entry.name = "server " + std::to_string(i);
        entry.time = 1000 + i;
        history.Record(entry);
    }
    ASSERT_EQ(history.Joins().size(), CJoinHistory::kMaxJoins);
    // The first ten of sixty are dropped, so the oldest left is number 10, with time 1000 + 10.
    EXPECT_EQ(history.Joins().front().time, 1010);
    EXPECT_EQ(history.Joins().back().name, "server 59");
    const auto recent = history.RecentServers();
    // Each server stands once, at the place of its newest join: 59 % 7 = 3 comes first, then 58 %
    // 7 = 2.
    ASSERT_EQ(recent.size(), 7u);
    EXPECT_EQ(recent[0], Address("10.0.0.3")) << "59 % 7, the newest join";
    EXPECT_EQ(recent[1], Address("10.0.0.2"));

    JoinEntry odd;
    odd.address = Address("[::1]:1");
    // Holds the bytes that could break a line of text: the tab between fields, the newline between
    // entries and the backslash of the escapes, along with control and high bytes.
    odd.name = std::string("tab\there\nnew\\line\x01\xe1\x7f", 20);
    odd.mod = "ctf\r";
    odd.time = -5;
    CJoinHistory one;
    one.Record(odd);
    const std::string text = one.Text();
    // The one newline is the entry's own end; the one within the name has to be written as an
    // escape.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    CJoinHistory back;
    EXPECT_EQ(back.Parse(text), 1u);
    EXPECT_EQ(back.Joins()[0].name, odd.name);
    EXPECT_EQ(back.Joins()[0].mod, odd.mod);
    EXPECT_EQ(back.Joins()[0].time, -5);
    EXPECT_EQ(back.Joins()[0].address, odd.address);

    // Lines cut short, or with a bad time, address or escape, are skipped.
    EXPECT_EQ(back.Parse("12\t10.0.0.1\tmod\n"
                         "x\t10.0.0.1\tm\tn\n"
                         "12\tnowhere\tm\tn\n"
                         "12\t10.0.0.1\tm\\q\tn\n"
                         "12\t10.0.0.1\tm\tbad\\x4\n"
                         "12\t10.0.0.1\tm\tgood\n"),
              1u);
    // This stands at index 0, so Parse replaces what the history held and does not add to it.
    EXPECT_EQ(back.Joins()[0].name, "good");

    JoinEntry huge;
    huge.name = std::string(1000, 'n');
    // Record does the cutting, so a name is within its bound before it is ever written out.
    one.Record(huge);
    EXPECT_EQ(one.Joins().back().name.size(), CJoinHistory::kJoinTextBytes);
}

} // namespace

namespace {

TEST(JoinHistory, AnyBytesInANameReadBackAndAnyFileReadsWithinBounds) {
    // A fixed seed: the same bytes on every run.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        // The unsigned product wraps at 32 bits, which is defined. The result is taken from the
        // higher bits, as the lowest bits of such a generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        return static_cast<unsigned char>(state >> 16);
    };
    CJoinHistory history;
    // Fifty entries just fill the history, so none is dropped and the indexes below match. Names
    // grow from 1 to 99 bytes and mods run from 0 to 8, which covers the empty one.
    for (int i = 0; i < 50; ++i) {
        JoinEntry entry;
        entry.address = Address("10.1.1.1");
        for (int n = 0; n < 1 + i * 2; ++n)
            entry.name.push_back(static_cast<char>(next()));
        for (int n = 0; n < i % 9; ++n)
            entry.mod.push_back(static_cast<char>(next()));
        entry.time = i;
        history.Record(entry);
    }
    CJoinHistory back;
    ASSERT_EQ(back.Parse(history.Text()), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(back.Joins()[i].name, history.Joins()[i].name) << i;
        EXPECT_EQ(back.Joins()[i].mod, history.Joins()[i].mod) << i;
    }

    // Whatever a file holds, at most the last fifty lines that read are kept
    // and the favourites take only server texts.
    std::string junk;
    // About a quarter of the draws become line ends, giving many short lines of random bytes,
    // empty ones among them.
    for (int i = 0; i < 200000; ++i)
        junk.push_back(static_cast<char>(next() % 4 == 0 ? '\n' : next()));
    for (int i = 0; i < 80; ++i)
        junk += "7\t10.2.2." + std::to_string(i) + "\tm\tn\n";
    EXPECT_EQ(back.Parse(junk), CJoinHistory::kMaxJoins);
    EXPECT_EQ(ServerText(back.Joins().back().address), "10.2.2.79");
    CFavourites favourites;
    // The join lines hold more than an address, so none of them counts as a favourite.
    EXPECT_LE(favourites.Parse(junk), 1u);
}

} // namespace
