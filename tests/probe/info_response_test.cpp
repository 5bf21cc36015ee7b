// Reading infoResponse datagrams into a record, and the getinfo request with
// its challenge: what is taken, what is refused, and nothing read past the
// datagram.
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
const std::string kHeader = "\xFF\xFF\xFF\xFFinfoResponse\n";

// An allocation of exactly the datagram's size, so that the sanitizer sees
// any read behind it.
bool Parse(const Bytes& datagram, CServerInfo* info, const char* challenge = kChallenge) {
    std::unique_ptr<unsigned char[]> exact(new unsigned char[datagram.size() + !datagram.size()]);
    if (!datagram.empty())
        std::memcpy(exact.get(), datagram.data(), datagram.size());
    return ParseInfoResponse(exact.get(), static_cast<int>(datagram.size()), challenge, info);
}

Bytes Of(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

CServerInfo Earlier() {
    CServerInfo info;
    info.m_strHostName = "old host";
    info.m_strMapName = "old map";
    info.m_strModName = "old mod";
    info.m_nPlayers = 3;
    info.m_nMaxPlayers = 8;
    info.m_nProtocol = 7;
    return info;
}

void ExpectUnchanged(const CServerInfo& info) {
    EXPECT_EQ(info.m_strHostName, "old host");
    EXPECT_EQ(info.m_strMapName, "old map");
    EXPECT_EQ(info.m_strModName, "old mod");
    EXPECT_EQ(info.m_nPlayers, 3);
    EXPECT_EQ(info.m_nMaxPlayers, 8);
    EXPECT_EQ(info.m_nProtocol, 7);
}
} // namespace

TEST(InfoResponse, TakesTheKnownKeysWhereverTheyStand) {
    struct Case {
        const char* what;
        std::string body; // after the header
        const char* host;
        const char* map;
        const char* mod;
        int players;
        int maxPlayers;
        int protocol;
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::string forty(40, 'd');
    const std::string twentyUV = twenty + "UV";
    const Case cases[] = {
        {"as DarkPlaces sends it",
         "\\gamename\\DarkPlaces-Quake\\modname\\id1\\gameversion\\0\\sv_maxclients\\16\\clients"
         "\\5\\bots\\0\\mapname\\e1m1\\hostname\\Ten chars!\\protocol\\3\\challenge\\Ab3dE6gH9",
         "Ten chars!", "e1m1", "id1", 5, 16, 3},
        {"challenge first, other order",
         "\\challenge\\Ab3dE6gH9\\protocol\\15\\hostname\\h\\clients\\1\\mapname\\m\\modname\\q"
         "\\sv_maxclients\\2",
         "h", "m", "q", 1, 2, 15},
        {"long names kept whole",
         "\\hostname\\" + twenty + "\\mapname\\" + twenty + "UV\\modname\\" + forty +
             "\\challenge\\Ab3dE6gH9",
         twenty.c_str(), twentyUV.c_str(), forty.c_str(), 0, 0, 0},
        {"counts clamped",
         "\\clients\\-4\\sv_maxclients\\99999999999999999999\\protocol\\70000"
         "\\challenge\\Ab3dE6gH9",
         "", "", "", 0, 255, 65535},
        {"only the challenge", "\\challenge\\Ab3dE6gH9", "", "", "", 0, 0, 0},
        {"one closing NUL", std::string("\\hostname\\x\\challenge\\Ab3dE6gH9\0", 32), "x", "", "",
         0, 0, 0},
        {"empty values and unknown keys",
         "\\hostname\\\\qcstatus\\a:b:c\\mapname\\\\challenge\\Ab3dE6gH9", "", "", "", 0, 0, 0},
        {"Quake colour bytes kept", "\\hostname\\\xC1\xEE\xE1\\challenge\\Ab3dE6gH9",
         "\xC1\xEE\xE1", "", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CServerInfo info = Earlier();
        ASSERT_TRUE(Parse(Of(kHeader + c.body), &info));
        EXPECT_EQ(info.m_strHostName, c.host);
        EXPECT_EQ(info.m_strMapName, c.map);
        EXPECT_EQ(info.m_strModName, c.mod);
        EXPECT_EQ(info.m_nPlayers, c.players);
        EXPECT_EQ(info.m_nMaxPlayers, c.maxPlayers);
        EXPECT_EQ(info.m_nProtocol, c.protocol);
    }
}

TEST(InfoResponse, RefusesWhatIsNoReplyToThisChallenge) {
    const std::string ok = "\\hostname\\h\\challenge\\Ab3dE6gH9";
    struct Case {
        const char* what;
        std::string datagram;
    };
    const Case cases[] = {
        {"empty", ""},
        {"header only", kHeader},
        {"header without its line end", "\xFF\xFF\xFF\xFFinfoResponse" + ok},
        {"another reply", "\xFF\xFF\xFF\xFFstatusResponse\n" + ok},
        {"three 0xFF bytes", kHeader.substr(1) + ok},
        {"no challenge", kHeader + "\\hostname\\h"},
        {"other challenge", kHeader + "\\hostname\\h\\challenge\\Ab3dE6gH8"},
        {"challenge longer", kHeader + "\\hostname\\h\\challenge\\Ab3dE6gH9x"},
        {"challenge shorter", kHeader + "\\hostname\\h\\challenge\\Ab3dE6gH"},
        {"challenge twice", kHeader + ok + "\\challenge\\Ab3dE6gH9"},
        {"host name twice", kHeader + "\\hostname\\a" + ok},
        {"no leading backslash", kHeader + ok.substr(1)},
        {"key without value", kHeader + ok + "\\mapname"},
        {"trailing backslash", kHeader + ok + "\\"},
        {"empty key", kHeader + "\\\\x" + ok},
        {"NUL inside", kHeader + std::string("\\hostname\\a\0b", 13) + ok},
        {"two closing NULs", kHeader + ok + std::string("\0\0", 2)},
        {"count no number", kHeader + "\\clients\\five" + ok},
        {"count empty", kHeader + "\\sv_maxclients\\" + ok},
        {"sign alone", kHeader + "\\protocol\\-" + ok},
        {"larger than one datagram", kHeader + "\\pad\\" + std::string(1400, 'p') + ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CServerInfo info = Earlier();
        EXPECT_FALSE(Parse(Of(c.datagram), &info));
        ExpectUnchanged(info);
    }
    CServerInfo info = Earlier();
    EXPECT_FALSE(ParseInfoResponse(nullptr, 40, kChallenge, &info));
    const Bytes whole = Of(kHeader + ok);
    EXPECT_FALSE(ParseInfoResponse(whole.data(), -1, kChallenge, &info));
    EXPECT_FALSE(ParseInfoResponse(whole.data(), static_cast<int>(whole.size()), nullptr, &info));
    EXPECT_FALSE(
        ParseInfoResponse(whole.data(), static_cast<int>(whole.size()), kChallenge, nullptr));
    ExpectUnchanged(info);
}

TEST(InfoResponse, EveryCutOfAValidReplyIsRefusedUntilTheChallengeIsWhole) {
    const Bytes whole =
        FakeQuakeServer::BuildInfoResponse("host", "map", 1, 8, "id1", 3, kChallenge);
    const std::size_t complete = whole.size();
    for (std::size_t n = 0; n < complete; ++n) {
        SCOPED_TRACE(n);
        CServerInfo info = Earlier();
        EXPECT_FALSE(Parse(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), &info));
        ExpectUnchanged(info);
    }
    CServerInfo info = Earlier();
    EXPECT_TRUE(Parse(whole, &info));
    EXPECT_EQ(info.m_strHostName, "host");
}

TEST(InfoRequest, ChallengesArePrintableWithoutBlanksAndTheRequestCarriesThem) {
    // Random bytes of every value in every place give every length and
    // character the challenge can take.
    std::set<std::size_t> lengths;
    std::set<std::string> seen;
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
        for (const char c : text)
            EXPECT_TRUE(c > ' ' && c < 127 && c != '\\' && c != '"' && c != ';') << int(c);
        lengths.insert(text.size());
        seen.insert(text);

        unsigned char request[kInfoRequestMaxSize];
        const std::size_t size = BuildInfoRequest(challenge, request, sizeof request);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(request), size),
                  "\xFF\xFF\xFF\xFFgetinfo " + text);
        EXPECT_EQ(BuildInfoRequest(challenge, request, size - 1), 0u) << "no room";
        // The server's echo of it is the one reply taken.
        CServerInfo info;
        EXPECT_TRUE(Parse(FakeQuakeServer::BuildInfoResponse("h", "m", 1, 2, "", 3, text), &info,
                          challenge));
    }
    EXPECT_EQ(lengths.size(), kChallengeMaxLength - kChallengeMinLength + 1);
    EXPECT_GT(seen.size(), 250u) << "the random bytes choose the challenge";
    // Short random input counts as zeros; a challenge the request may not carry is refused.
    char challenge[kChallengeSize];
    MakeChallenge(nullptr, 0, challenge);
    EXPECT_EQ(std::strlen(challenge), kChallengeMinLength);
    unsigned char request[kInfoRequestMaxSize];
    for (const char* bad : {"short", "has blank 1", "back\\slash1", "0123456789abc", ""})
        EXPECT_EQ(BuildInfoRequest(bad, request, sizeof request), 0u) << bad;
}
