// Reading statusResponse datagrams into a value and the value into a
// record, and building the getstatus request: the challenge that must come
// back, the player lines taken and passed over, texts cut inside their
// fields, and nothing read or written past a buffer.
#include "probe/PlayerInfo.h"
#include "probe/StatusResponse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
// Parse expects this challenge unless a test passes another. kEcho is built from it, but several
// expected texts and near misses below spell it out, such as 5f3a9c in the kept rules and 5f3a9d
// as the wrong one, so a new value must be changed there too.
constexpr char kChallenge[] = "5f3a9c";
// The last \xFF ends where it should only because s is no hex digit; a word beginning with a to f
// would be drawn into the escape.
const std::string kHeader = "\xFF\xFF\xFF\xFFstatusResponse\n";
const std::string kEcho = std::string("\\challenge\\") + kChallenge;

// An allocation of exactly the datagram's size, so that the sanitizer sees
// any read behind it.
bool Parse(const std::string& datagram, StatusReply* reply, const char* challenge = kChallenge) {
    // size + !size is the size itself, but 1 for an empty datagram: 0 + 1. The parser is still
    // told the true length, 0.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[datagram.size() + !datagram.size()]);
    if (!datagram.empty())
        std::memcpy(exact.get(), datagram.data(), datagram.size());
    return ParseStatusResponse(exact.get(), static_cast<int>(datagram.size()), challenge, reply);
}

// Makes n rules of different names: Pad(2) is \k0\v\k1\v. The names must differ because a rule
// given twice has the whole reply refused.
std::string Pad(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "\\k" + std::to_string(i) + "\\v";
    return text;
}

// Puts each player on one comparable piece of text: frags/ping/shirt_pants/team/name. A line of 3
// 50 "Ranger" becomes 3/50/-1_-1//Ranger; where -1 stands for colours not told and nothing between
// the slashes for no team.
std::string Players(const StatusReply& reply) {
    std::string out;
    for (const PlayerDetails& p : reply.players)
        out += std::to_string(p.nFrags) + "/" + std::to_string(p.nPing) + "/" +
               std::to_string(p.nShirt) + "_" + std::to_string(p.nPants) + "/" + p.szTeam + "/" +
               p.szName + ";";
    return out;
}

// Keeps the order of the reply, so a comparison with it checks the order of the rules as well as
// their texts.
std::string Rules(const StatusReply& reply) {
    std::string out;
    for (const RuleDetails& r : reply.rules)
        out += std::string(r.szName) + "=" + r.szValue + ";";
    return out;
}
} // namespace

TEST(StatusRequest, CarriesTheChallengeAndWritesNothingIntoTooLittleRoom) {
    struct Case {
        const char* what;
        std::string challenge;
        bool bBuilt;
    };
    // A challenge has 1 to 31 characters. The blank, the backslash and the quote are refused
    // inside it; the last two also mark off rules and texts in the reply.
    const Case cases[] = {
        {"hex digits", "5f3a9c", true},
        {"one character", "Z", true},
        {"the longest", std::string(31, 'a'), true},
        {"one too long", std::string(32, 'a'), false},
        {"empty", "", false},
        {"a blank", "ab cd", false},
        {"a backslash", "ab\\cd", false},
        {"a quote", "ab\"cd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request ends with the challenge itself, without a terminator. For "Z" that is 4 + 10
        // + 1 = 15 bytes, so sizes 0 to 14 must give 0 and size 15 must give 15.
        const std::string request = "\xFF\xFF\xFF\xFFgetstatus " + c.challenge;
        // Exact-size heap buffers of every size up to the request's own: a
        // byte written behind any of them is an error the sanitizer reports.
        for (std::size_t size = 0; size <= request.size(); ++size) {
            std::unique_ptr<unsigned char[]> out(new unsigned char[size + !size]);
            const std::size_t n = BuildStatusRequest(c.challenge.c_str(), out.get(), size);
            // Only a good challenge with room for the whole request is built. A bad one gives 0 at
            // every size, also where the room would do.
            if (c.bBuilt && size == request.size()) {
                ASSERT_EQ(n, request.size());
                EXPECT_EQ(std::string(reinterpret_cast<char*>(out.get()), n), request);
            } else {
                EXPECT_EQ(n, 0u) << size;
            }
        }
    }
    // 64 bytes are room enough for this challenge, so a 0 here comes from the null argument and
    // not from the size.
    unsigned char out[64];
    EXPECT_EQ(BuildStatusRequest(nullptr, out, sizeof out), 0u);
    EXPECT_EQ(BuildStatusRequest(kChallenge, nullptr, sizeof out), 0u);
}

TEST(StatusResponse, TakesRulesAndPlayerLinesOfEveryKnownShape) {
    struct Case {
        const char* what;
        std::string body; // after the header
        std::string rules;
        std::string players;
    };
    // Each text is longer than what is kept of it: 31 characters of a player's or a rule's name,
    // 63 of a value.
    const std::string name40(40, 'n');
    const std::string key40(40, 'k');
    const std::string value80(80, 'v');
    // Of two quoted texts the first is the team and the second the name. Colours are clamped to 0
    // to 15, so 99_-3 reads as 15_0. A line end may be \r\n, and the last line needs none. A NUL
    // within the rules ends the reading altogether, so the player line behind it is not taken,
    // while a NUL behind a player's name only hides the rest of that line.
    const Case cases[] = {
        {"as DarkPlaces sends it",
         "\\sv_hostname\\h\\mapname\\dm4" + kEcho + "\n3 50 \"Ranger\"\n-2 999 \"\xC1\xEE\"\n",
         "sv_hostname=h;mapname=dm4;challenge=5f3a9c;",
         "3/50/-1_-1//Ranger;-2/999/-1_-1//\xC1\xEE;"},
        {"colours and teams", kEcho + "\n1 2 4_13 \"a\"\n5 6 \"red\" \"b\"\r\n7 8 99_-3 \"c\"",
         "challenge=5f3a9c;", "1/2/4_13//a;5/6/-1_-1/red/b;7/8/15_0//c;"},
        {"no player lines", kEcho, "challenge=5f3a9c;", ""},
        {"lines of other shapes passed over",
         kEcho + "\n\n1 \"a\"\nx 2 \"b\"\n1 2 b\n1 2 \"unclosed\n1 2 \"ok\"\n", "challenge=5f3a9c;",
         "1/2/-1_-1//ok;"},
        {"trailing junk on a player line passed over",
         kEcho + "\n1 2 \"a\" junk\n1 2 \"red\" \"b\" \"c\"\n1 2 3_4 \"d\"x\n3 4 \"e\"\n",
         "challenge=5f3a9c;", "3/4/-1_-1//e;"},
        {"a NUL ends the player line", kEcho + "\n1 2 \"a\"" + std::string(1, '\0') + " junk\n",
         "challenge=5f3a9c;", "1/2/-1_-1//a;"},
        {"a NUL ends the rules", kEcho + std::string(1, '\0') + "\\k\\v\n1 2 \"a\"\n",
         "challenge=5f3a9c;", ""},
        // Each text is cut inside its field; one terminator written behind
        // a name would clear the team after it.
        {"names cut to their fields",
         kEcho + "\n1 2 \"" + std::string(20, 't') + "\" \"" + name40 + "\"\n", "challenge=5f3a9c;",
         "1/2/-1_-1/" + std::string(15, 't') + "/" + std::string(31, 'n') + ";"},
        {"rule names and values cut to their fields", "\\" + key40 + "\\" + value80 + kEcho,
         std::string(31, 'k') + "=" + std::string(63, 'v') + ";challenge=5f3a9c;", ""},
        {"the challenge after a hundred rules, which are kept", Pad(100) + kEcho + "\n1 2 \"a\"",
         [] {
             // Expects k0 to k99 and no challenge: as the rule after the hundredth it is still
             // checked, or the reply would be refused, but it is not kept.
             std::string kept;
             for (int i = 0; i < 100; ++i)
                 kept += "k" + std::to_string(i) + "=v;";
             return kept;
         }(),
         "1/2/-1_-1//a;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusReply reply;
        // A misshapen player line costs only itself, never the reply, so every body here must
        // parse.
        ASSERT_TRUE(Parse(kHeader + c.body, &reply));
        EXPECT_EQ(Rules(reply), c.rules);
        EXPECT_EQ(Players(reply), c.players);
    }
    // No more players than the cap.
    std::string many = kHeader + kEcho + "\n";
    // Five lines more than may be kept, all alike: equal players are not merged, and too many of
    // them cut the list without failing the reply.
    for (int i = 0; i < kMaxStatusPlayers + 5; ++i)
        many += "1 2 \"p\"\n";
    StatusReply reply;
    ASSERT_TRUE(Parse(many, &reply));
    EXPECT_EQ(reply.players.size(), static_cast<std::size_t>(kMaxStatusPlayers));
}

TEST(StatusResponse, TheRulesTellTheServerWhateverTheirNames) {
    using Text = std::optional<std::string>;
    using Number = std::optional<int>;
    struct Case {
        const char* what;
        std::string rules;
        Text host;
        Text map;
        Text mod;
        Number maxPlayers;
        Number protocol;
    };
    // An empty optional means that the rule was not sent, which differs from a number told as 0.
    // Numbers out of range are clamped rather than refused: -1 slots become 0 and protocol
    // 99999999 becomes 65535. Where several names tell one thing, hostname is expected over
    // sv_hostname, and modname over gamedir and fs_game. The last case has its host name as the
    // 121st rule, so info is filled from rules that the list no longer keeps.
    const Case cases[] = {
        {"DarkPlaces' names",
         "\\hostname\\h\\mapname\\e1m1\\modname\\id1\\sv_maxclients\\16\\protocol\\3", "h", "e1m1",
         "id1", 16, 3},
        {"the other names", "\\sv_hostname\\s\\fs_game\\f", "s", std::nullopt, "f", std::nullopt,
         std::nullopt},
        {"gamedir", "\\gamedir\\g", std::nullopt, std::nullopt, "g", std::nullopt, std::nullopt},
        {"both host names", "\\sv_hostname\\s\\hostname\\h", "h", std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
        {"every mod name", "\\gamedir\\g\\fs_game\\f\\modname\\m", std::nullopt, std::nullopt, "m",
         std::nullopt, std::nullopt},
        {"two hundred slots", "\\sv_maxclients\\200", std::nullopt, std::nullopt, std::nullopt, 200,
         std::nullopt},
        {"numbers clamped", "\\sv_maxclients\\-1\\protocol\\99999999", std::nullopt, std::nullopt,
         std::nullopt, 0, 65535},
        {"told past the cap of kept rules", Pad(120) + "\\hostname\\far", "far", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusReply reply;
        // The challenge comes last, so everything told before it has to be held until the reply
        // proves to be an answer to it.
        ASSERT_TRUE(Parse(kHeader + c.rules + kEcho, &reply));
        EXPECT_EQ(reply.info.hostName, c.host);
        EXPECT_EQ(reply.info.mapName, c.map);
        EXPECT_EQ(reply.info.modName, c.mod);
        EXPECT_EQ(reply.info.nMaxPlayers, c.maxPlayers);
        EXPECT_EQ(reply.info.nProtocol, c.protocol);
        EXPECT_EQ(reply.info.nPlayers, std::nullopt) << "the lines count the players";
    }
}

TEST(StatusResponse, RefusesWhatIsNoReplyToThisChallenge) {
    const std::string players = "\n1 2 \"a\"\n";
    struct Case {
        const char* what;
        std::string datagram;
    };
    // The rules end at the first line end, so a challenge inside a player's name does not count. A
    // second challenge spoils a right first one, as any repeated rule does. A known number that is
    // no number at all, such as "16 slots", refuses the whole reply, unlike one merely out of
    // range.
    const Case cases[] = {
        {"empty", ""},
        {"header only", kHeader},
        {"header without its line end", kHeader.substr(0, kHeader.size() - 1) + kEcho},
        {"another reply", "\xFF\xFF\xFF\xFFinfoResponse\n" + kEcho},
        {"no challenge", kHeader + "\\hostname\\h" + players},
        {"no challenge after a hundred rules", kHeader + Pad(100) + players},
        {"other challenge", kHeader + "\\challenge\\5f3a9d" + players},
        {"other challenge after a hundred rules", kHeader + Pad(100) + "\\challenge\\x" + players},
        {"challenge longer", kHeader + kEcho + "0" + players},
        {"challenge shorter", kHeader + "\\challenge\\5f3a9" + players},
        {"challenge twice", kHeader + kEcho + "\\challenge\\x" + players},
        {"challenge among the players", kHeader + "\\a\\b\n1 2 \"" + kEcho + "\"\n"},
        {"challenge behind a NUL", kHeader + "\\a\\b" + std::string(1, '\0') + kEcho + players},
        {"a rule twice", kHeader + "\\a\\1\\a\\2" + kEcho + players},
        {"no leading backslash", kHeader + kEcho.substr(1) + players},
        {"empty key", kHeader + "\\\\x" + kEcho + players},
        {"key without value", kHeader + kEcho + "\\mapname" + players},
        {"maximum no number", kHeader + "\\sv_maxclients\\16 slots" + kEcho + players},
        {"protocol no number", kHeader + "\\protocol\\three" + kEcho + players},
        {"longer than any status",
         kHeader + kEcho + "\n" + std::string(kStatusResponseMaxSize, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusReply reply;
        // The reply starts with a marked rule, so a parser that cleared or half filled it before
        // refusing would be caught.
        reply.rules.resize(1);
        std::strcpy(reply.rules[0].szName, "earlier");
        EXPECT_FALSE(Parse(c.datagram, &reply));
        ASSERT_EQ(reply.rules.size(), 1u);
        EXPECT_STREQ(reply.rules[0].szName, "earlier");
        EXPECT_TRUE(reply.players.empty());
    }
    StatusReply reply;
    // One good datagram serves all the calls below. It passes with the right challenge and a reply
    // to fill, so the refusals come from the null or empty arguments alone.
    const std::string whole = kHeader + kEcho + players;
    EXPECT_FALSE(Parse(whole, &reply, nullptr));
    EXPECT_FALSE(Parse(whole, &reply, ""));
    EXPECT_FALSE(Parse(whole, nullptr));
    EXPECT_TRUE(Parse(whole, &reply));
    // Every cut before the challenge is whole is refused.
    const std::size_t echoed = kHeader.size() + kEcho.size();
    for (std::size_t n = 0; n < echoed; ++n)
        EXPECT_FALSE(Parse(whole.substr(0, n), &reply)) << n;
}

TEST(StatusResponse, AppliedToARecordWhatTheRulesLeaveOutStays) {
    // Every field starts with a value of its own, so one that the reply leaves out can be seen to
    // stay.
    CServerInfo info;
    info.m_strHostName = "old host";
    info.m_strMapName = "old map";
    info.m_strModName = "old mod";
    info.m_nPlayers = 9;
    info.m_nMaxPlayers = 8;
    info.m_nProtocol = 7;
    StatusReply reply;
    reply.info.hostName = "ABCDEFGHIJKLMNOPQRSTUVW";
    reply.info.nMaxPlayers = 200;
    // The count of players comes from the length of this list, 4 in place of the old 9, since
    // reply.info.nPlayers is not set.
    reply.players.resize(4);
    ApplyStatusReply(reply, info);
    EXPECT_EQ(info.m_strHostName, "ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(info.m_strMapName, "old map");
    EXPECT_EQ(info.m_strModName, "old mod");
    EXPECT_EQ(info.m_nPlayers, 4);
    EXPECT_EQ(info.m_nMaxPlayers, 200);
    EXPECT_EQ(info.m_nProtocol, 7);
}

// The replies of Debian's DarkPlaces server with two bots of the tests' own
// game, as captured: each bot lists with ping 0 in the status reply and
// has "botclient" for its address in the player reply (the server on the
// QUAKE protocol).
TEST(BotMarks, DarkPlacesBotsAreToldApartInBothReplies) {
    // The bots rule is not in this shared part, so each case decides whether a ping of 0 can mark
    // a bot.
    const std::string rules =
        "\\gamename\\DarkPlaces-Quake\\modname\\id1\\gameversion\\0\\sv_maxclients\\8";
    struct Case {
        const char* what;
        std::string status;
        std::vector<bool> bots;
    };
    const Case cases[] = {
        {"as captured",
         kHeader + rules + "\\clients\\3\\bots\\2\\mapname\\varn\\hostname\\cap\\protocol\\3" +
             kEcho + "\n3 0 \"Alpha\"\n0 0 \"Beta\"\n5 48 \"Human\"\n",
         {true, true, false}},
        // Without the bots rule a ping of 0 tells nothing: a server near
        // enough may round a client's ping down to it.
        {"no bots rule", kHeader + "\\sv_maxclients\\8" + kEcho + "\n3 0 \"Near\"\n", {false}},
        // A player on the same LAN has ping 1 there, never 0.
        {"a LAN player beside a bot",
         kHeader + rules + "\\clients\\2\\bots\\1" + kEcho + "\n2 1 \"Lan\"\n0 0 \"Bot\"\n",
         {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusReply reply;
        ASSERT_TRUE(Parse(c.status, &reply));
        std::vector<bool> bots;
        for (const PlayerDetails& player : reply.players)
            bots.push_back(player.bBot);
        EXPECT_EQ(bots, c.bots);
    }

    const unsigned char bot[] = {0x80, 0x00, 0x00, 0x22, 0x84, 0x00, 'A',  'l',  'p',
                                 'h',  'a',  0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
                                 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 'b',  'o',  't',
                                 'c',  'l',  'i',  'e',  'n',  't',  0x00};
    // Keeps the 24 bytes before the address text and puts an ordinary address with its NUL in
    // place of "botclient". Nothing else about the player changes, so the address alone must
    // settle bBot.
    std::string human(reinterpret_cast<const char*>(bot), 24);
    human += std::string("127.0.0.1:26001") + '\0';
    // This byte carries the packet's length, 24 + 15 + 1 = 40, so it can be set only after the
    // address is appended.
    human[3] = static_cast<char>(human.size());
    // Starts at -1 so that the 0 expected below shows that the parser wrote it.
    int number = -1;
    PlayerDetails player;
    ASSERT_TRUE(ParsePlayerInfoReply(bot, static_cast<int>(sizeof bot), &number, &player));
    EXPECT_EQ(number, 0);
    EXPECT_STREQ(player.szName, "Alpha");
    EXPECT_EQ(player.nFrags, 3);
    EXPECT_TRUE(player.bBot);
    // player still holds true from the bot, so false here shows that the parser clears the mark as
    // well as sets it.
    ASSERT_TRUE(ParsePlayerInfoReply(reinterpret_cast<const unsigned char*>(human.data()),
                                     static_cast<int>(human.size()), &number, &player));
    EXPECT_FALSE(player.bBot);
}

// ApplyStatusToRecord replaces the record as a whole, where ApplyStatusReply leaves alone what the
// rules do not tell: the old map name is emptied and the old protocol becomes 0.
TEST(StatusResponse, AProbeTakesTheWholeAnswerWithPlayersAndRulesIntoTheRecord) {
    CServerInfo info;
    info.m_strMapName = "old map";
    info.m_nProtocol = 7;
    info.m_players.resize(3);
    StatusReply reply;
    const std::string name(40, 'n'); // longer than a name is kept
    // A list cut short by its server: the clients rule counts the rest.
    const std::string status =
        kHeader + "\\hostname\\h\\clients\\70\\sv_maxclients\\80" + kEcho + "\n" + [&] {
            std::string lines;
            // 66 lines lie between the 64 players the record lists and the 70 the clients rule
            // tells, so the three numbers cannot be taken for one another.
            for (int i = 0; i < 66; ++i)
                lines += std::to_string(i) + " 9 \"" + name + "\"\n";
            return lines;
        }();
    ASSERT_TRUE(Parse(status, &reply));
    ApplyStatusToRecord(reply, info);
    EXPECT_EQ(info.m_strHostName, "h");
    EXPECT_EQ(info.m_strMapName, "") << "left out: empty, as the whole answer";
    EXPECT_EQ(info.m_nProtocol, 0);
    EXPECT_EQ(info.m_nMaxPlayers, 80);
    EXPECT_EQ(info.m_nPlayers, 70);
    ASSERT_EQ(info.m_players.size(), 64u);
    EXPECT_EQ(info.m_players[63].nFrags, 63);
    // The kept length is only bounded here; the next check asks that whatever is kept be the
    // beginning of the sent name.
    EXPECT_LE(info.m_players[0].name.size(), 32u);
    EXPECT_EQ(info.m_players[0].name, name.substr(0, info.m_players[0].name.size()));
    // The four are hostname, clients, sv_maxclients and the challenge, in the order sent, which
    // puts clients at index 1.
    ASSERT_EQ(info.m_rules.size(), 4u);
    EXPECT_EQ(info.m_rules[1].key, "clients");
    EXPECT_EQ(info.m_rules[1].value, "70");
}

TEST(StatusResponse, ACountryCodeTheServerTellsWinsOverTheDatabase) {
    // A code of two letters is taken and put in capitals, fi as FI. One of three letters is passed
    // over without failing the reply, and the database's NL stays, as it does when no code is
    // told.
    for (const auto& [rules, country] : std::vector<std::pair<std::string, std::string>>{
             {"\\countrycode\\fi", "FI"}, {"\\countrycode\\FIN", "NL"}, {"", "NL"}}) {
        SCOPED_TRACE(rules);
        StatusReply reply;
        ASSERT_TRUE(Parse(kHeader + "\\hostname\\h" + rules + kEcho + "\n", &reply));
        CServerInfo info;
        // Three bytes, so that the terminator is copied along with the two letters.
        std::memcpy(info.m_szCountry, "NL", 3); // as the database had it
        ApplyStatusToRecord(reply, info);
        EXPECT_EQ(info.m_szCountry, country);
    }
}
