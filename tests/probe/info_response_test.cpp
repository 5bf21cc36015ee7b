// Reading infoResponse datagrams into a value and the value into a record,
// and the getinfo request with its challenge: what is taken, what is
// refused, and nothing read past the datagram.
#include "probe/InfoResponse.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;
using fixtures::FakeQuakeServer;

constexpr char kChallenge[] = "Ab3dE6gH9";
// The hex escapes end where they should because the letter after the last one, 'i', is no hex
// digit.
const std::string kHeader = "\xFF\xFF\xFF\xFFinfoResponse\n";
// It brings its own leading backslash, so it can follow any body directly. After "\\mapname\\"
// that backslash also closes the value, which is then empty.
const std::string kEcho = std::string("\\challenge\\") + kChallenge;

// An allocation of exactly the datagram's size, so that the sanitizer sees
// any read behind it.
bool Parse(const Bytes& datagram, InfoReply* reply, const char* challenge = kChallenge) {
    // An empty datagram gets one byte, since 0 + !0 is 1; any other gets exactly its size. The
    // parser thus sees a real pointer with size 0, and a null pointer is tried apart from it.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[datagram.size() + !datagram.size()]);
    // The data() of an empty vector may be null, and memcpy from null is undefined even for no
    // bytes.
    if (!datagram.empty())
        std::memcpy(exact.get(), datagram.data(), datagram.size());
    return ParseInfoResponse(exact.get(), static_cast<int>(datagram.size()), challenge, reply);
}

// Copies by iterators, not as a C string, so NUL bytes inside a datagram reach the parser.
Bytes Of(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Pad(2) gives "\k0\v\k1\v". The keys all differ, so a refusal can't come from a repeated key, and
// Pad(100) is only 10 * 5 + 90 * 6 = 590 bytes.
std::string Pad(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "\\k" + std::to_string(i) + "\\v";
    return text;
}

// Two fields hold values and the others stay unset, so that ExpectUnchanged notices both an
// overwritten field and a newly filled one.
InfoReply Earlier() {
    InfoReply reply;
    reply.hostName = "old host";
    reply.nPlayers = 3;
    return reply;
}

// Holds only for a reply made by Earlier. It catches a parser that stores values before it has
// accepted the whole datagram: with the host name given twice, "a" would be left behind.
void ExpectUnchanged(const InfoReply& reply) {
    EXPECT_EQ(reply.hostName, "old host");
    EXPECT_EQ(reply.mapName, std::nullopt);
    EXPECT_EQ(reply.modName, std::nullopt);
    EXPECT_EQ(reply.nPlayers, 3);
    EXPECT_EQ(reply.nMaxPlayers, std::nullopt);
    EXPECT_EQ(reply.nProtocol, std::nullopt);
}

using Text = std::optional<std::string>;
using Number = std::optional<int>;
// Converts to Text as well as to Number, so one word marks an untold value in every column of the
// table.
const std::nullopt_t none = std::nullopt;
} // namespace

TEST(InfoResponse, TakesTheKnownKeysWhereverTheyStand) {
    struct Case {
        const char* what;
        std::string body; // after the header
        Text host;
        Text map;
        Text mod;
        Number players;
        Number maxPlayers;
        Number protocol;
    };
    const std::string forty(40, 'd');
    // An absent key must stay unset, while a key with an empty value gives "". Counts out of range
    // are clamped, not refused: -4 becomes 0, a number too large for an int becomes 255 and
    // protocol 70000 becomes 65535.
    const Case cases[] = {
        {"as DarkPlaces sends it",
         "\\gamename\\DarkPlaces-Quake\\modname\\id1\\gameversion\\0\\sv_maxclients\\16\\clients"
         "\\5\\bots\\0\\mapname\\e1m1\\hostname\\Ten chars!\\protocol\\3" +
             kEcho,
         "Ten chars!", "e1m1", "id1", 5, 16, 3},
        {"challenge first, other order",
         kEcho + "\\protocol\\15\\hostname\\h\\clients\\1\\mapname\\m\\modname\\q"
                 "\\sv_maxclients\\2",
         "h", "m", "q", 1, 2, 15},
        {"long names kept whole", "\\hostname\\" + forty + "\\modname\\" + forty + kEcho, forty,
         none, forty, none, none, none},
        {"two hundred slots", "\\clients\\4\\sv_maxclients\\200" + kEcho, none, none, none, 4, 200,
         none},
        {"counts clamped",
         "\\clients\\-4\\sv_maxclients\\99999999999999999999\\protocol\\70000" + kEcho, none, none,
         none, 0, 255, 65535},
        {"only the challenge", kEcho, none, none, none, none, none, none},
        {"one closing NUL", "\\hostname\\x" + kEcho + std::string(1, '\0'), "x", none, none, none,
         none, none},
        {"empty values and unknown keys", "\\hostname\\\\qcstatus\\a:b:c\\mapname\\" + kEcho, "",
         "", none, none, none, none},
        {"Quake colour bytes kept", "\\hostname\\\xC1\xEE\xE1" + kEcho, "\xC1\xEE\xE1", none, none,
         none, none, none},
        {"the challenge after a hundred other keys", Pad(100) + "\\hostname\\far" + kEcho, "far",
         none, none, none, none, none},
        // The twin of the NUL rows below: the same text without the NUL is taken.
        {"a map of two bytes", "\\mapname\\ab\\hostname\\h" + kEcho, "h", "ab", none, none, none,
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoReply reply;
        // Each row starts from a fresh reply, so a value can't be carried over from the row
        // before.
        ASSERT_TRUE(Parse(Of(kHeader + c.body), &reply));
        EXPECT_EQ(reply.hostName, c.host);
        EXPECT_EQ(reply.mapName, c.map);
        EXPECT_EQ(reply.modName, c.mod);
        EXPECT_EQ(reply.nPlayers, c.players);
        EXPECT_EQ(reply.nMaxPlayers, c.maxPlayers);
        EXPECT_EQ(reply.nProtocol, c.protocol);
    }
}

TEST(InfoResponse, RefusesWhatIsNoReplyToThisChallenge) {
    // A complete, acceptable body. Rows that add to it or alter it are refused for that change,
    // not for a missing challenge.
    const std::string ok = "\\hostname\\h" + kEcho;
    struct Case {
        const char* what;
        std::string datagram;
    };
    // Strings with a NUL are built with an explicit length, as a plain literal would end at the
    // NUL: "\\mapname\\a\0b" is 9 + 3 = 12 bytes. The wrong challenges differ from the right one
    // in the last character or by one character in length, so a comparison of a mere prefix would
    // fail here.
    const Case cases[] = {
        {"empty", ""},
        {"header only", kHeader},
        {"header without its line end", "\xFF\xFF\xFF\xFFinfoResponse" + ok},
        {"another reply", "\xFF\xFF\xFF\xFFstatusResponse\n" + ok},
        {"three 0xFF bytes", kHeader.substr(1) + ok},
        {"no challenge", kHeader + "\\hostname\\h"},
        {"no challenge after a hundred other keys", kHeader + Pad(100) + "\\hostname\\h"},
        {"other challenge", kHeader + "\\hostname\\h\\challenge\\Ab3dE6gH8"},
        {"other challenge after a hundred other keys",
         kHeader + Pad(100) + "\\hostname\\h\\challenge\\Ab3dE6gH8"},
        {"challenge longer", kHeader + ok + "x"},
        {"challenge shorter", kHeader + "\\hostname\\h\\challenge\\Ab3dE6gH"},
        {"challenge twice", kHeader + ok + kEcho},
        {"host name twice", kHeader + "\\hostname\\a" + ok},
        {"another key twice", kHeader + "\\bots\\0\\bots\\1" + ok},
        {"no leading backslash", kHeader + ok.substr(1)},
        {"key without value", kHeader + ok + "\\mapname"},
        {"trailing backslash", kHeader + ok + "\\"},
        {"empty key", kHeader + "\\\\x" + ok},
        {"NUL inside a value", kHeader + std::string("\\mapname\\a\0b", 12) + ok},
        {"NUL inside a key", kHeader + std::string("\\map\0name\\ab", 12) + ok},
        {"two closing NULs", kHeader + ok + std::string("\0\0", 2)},
        {"count no number", kHeader + "\\clients\\five" + ok},
        {"count with a blank", kHeader + "\\clients\\5 " + ok},
        {"count empty", kHeader + "\\sv_maxclients\\" + ok},
        {"sign alone", kHeader + "\\protocol\\-" + ok},
        {"a value longer than any server's", kHeader + "\\motd\\" + std::string(257, 'm') + ok},
        {"larger than one datagram", kHeader + "\\pad\\" + std::string(1400, 'p') + ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoReply reply = Earlier();
        EXPECT_FALSE(Parse(Of(c.datagram), &reply));
        ExpectUnchanged(reply);
    }
    // One reply serves all the bad-argument calls, because each must leave it alone; the check at
    // the end covers them together.
    InfoReply reply = Earlier();
    EXPECT_FALSE(ParseInfoResponse(nullptr, 40, kChallenge, &reply));
    const Bytes whole = Of(kHeader + ok);
    EXPECT_FALSE(ParseInfoResponse(whole.data(), -1, kChallenge, &reply));
    EXPECT_FALSE(ParseInfoResponse(whole.data(), static_cast<int>(whole.size()), nullptr, &reply));
    // An empty expected challenge is refused even with a valid datagram.
    EXPECT_FALSE(ParseInfoResponse(whole.data(), static_cast<int>(whole.size()), "", &reply));
    EXPECT_FALSE(
        ParseInfoResponse(whole.data(), static_cast<int>(whole.size()), kChallenge, nullptr));
    ExpectUnchanged(reply);
}

TEST(InfoResponse, AppliedToARecordWhatIsNotToldReadsAsNothing) {
    CServerInfo info;
    // Every field starts with an old value, so a field that the reply leaves unset must be
    // actively reset: the map to "", the players and the protocol to 0.
    info.m_strHostName = "old host";
    info.m_strMapName = "old map";
    info.m_strModName = "old mod";
    info.m_nPlayers = 3;
    info.m_nMaxPlayers = 8;
    info.m_nProtocol = 7;
    InfoReply reply;
    reply.hostName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    reply.modName = std::string(40, 'm');
    reply.nMaxPlayers = 200;
    ApplyInfoReply(reply, info);
    EXPECT_EQ(info.m_strHostName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(info.m_strMapName, "");
    EXPECT_EQ(info.m_strModName, std::string(40, 'm'));
    EXPECT_EQ(info.m_nPlayers, 0);
    EXPECT_EQ(info.m_nMaxPlayers, 200);
    EXPECT_EQ(info.m_nProtocol, 0);
}

TEST(InfoResponse, EveryCutOfAValidReplyIsRefusedUntilTheChallengeIsWhole) {
    const Bytes whole =
        FakeQuakeServer::BuildInfoResponse("host", "map", 1, 8, "id1", 3, kChallenge);
    const std::size_t complete = whole.size();
    // This holds only while the builder puts the challenge last with nothing behind it. If it
    // added a closing NUL, the cut by one byte would still be a valid reply and be taken.
    for (std::size_t n = 0; n < complete; ++n) {
        SCOPED_TRACE(n);
        InfoReply reply = Earlier();
        EXPECT_FALSE(Parse(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), &reply));
        ExpectUnchanged(reply);
    }
    InfoReply reply = Earlier();
    EXPECT_TRUE(Parse(whole, &reply));
    EXPECT_EQ(reply.hostName, "host");
}

TEST(InfoRequest, ChallengesArePrintableWithoutBlanksAndTheRequestCarriesThem) {
    // Random bytes of every value in every place give every length and
    // character the challenge can take.
    std::set<std::size_t> lengths;
    std::set<std::string> seen;
    // 37 is odd, so seed * 37 modulo 256 takes each byte value once over the 256 seeds; i * 101
    // only shifts that sequence for each place. Seed 2 at place 2 gives 74 + 202 = 276, stored as
    // 20.
    for (int seed = 0; seed < 256; ++seed) {
        std::uint8_t random[kChallengeRandomBytes];
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<std::uint8_t>(seed * 37 + i * 101);
        char challenge[kChallengeSize];
        MakeChallenge(random, sizeof random, challenge);
        const std::string text = challenge;
        SCOPED_TRACE(text);
        ASSERT_GE(text.size(), kChallengeMinLength);
        ASSERT_LE(text.size(), kChallengeMaxLength);
        // A backslash would split the challenge into another key when it is echoed between
        // backslashes.
        for (const char c : text)
            EXPECT_TRUE(c > ' ' && c < 127 && c != '\\' && c != '"' && c != ';') << int(c);
        lengths.insert(text.size());
        seen.insert(text);

        unsigned char request[kInfoRequestMaxSize];
        // The size counts no terminating NUL: 4 bytes of 0xFF, 8 of "getinfo " and the challenge,
        // so 21 for one of nine characters.
        const std::size_t size = BuildInfoRequest(challenge, request, sizeof request);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(request), size),
                  "\xFF\xFF\xFF\xFFgetinfo " + text);
        // With one byte too few the builder must return 0 rather than a shortened request.
        EXPECT_EQ(BuildInfoRequest(challenge, request, size - 1), 0u) << "no room";
        // The server's echo of it is the one reply taken.
        InfoReply reply;
        EXPECT_TRUE(Parse(FakeQuakeServer::BuildInfoResponse("h", "m", 1, 2, "", 3, text), &reply,
                          challenge));
    }
    // The assertions above keep each length within the bounds, so the set reaches this size only
    // if every length between them occurred.
    EXPECT_EQ(lengths.size(), kChallengeMaxLength - kChallengeMinLength + 1);
    EXPECT_GT(seen.size(), 250u) << "the random bytes choose the challenge";
    // Short random input counts as zeros; a challenge the request may not carry is refused.
    char challenge[kChallengeSize];
    // The null pointer must not be read when the size is 0.
    MakeChallenge(nullptr, 0, challenge);
    EXPECT_EQ(std::strlen(challenge), kChallengeMinLength);
    unsigned char request[kInfoRequestMaxSize];
    // "short" and the 13 characters of "0123456789abc" hold no forbidden character, so their
    // length alone refuses them.
    for (const char* bad : {"short", "has blank 1", "back\\slash1", "0123456789abc", ""})
        EXPECT_EQ(BuildInfoRequest(bad, request, sizeof request), 0u) << bad;
}
