// Reading server-information replies into a record: what is taken from
// where, and that malformed datagrams are refused without a read past them.
#include "probe/ServerReply.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;
using fixtures::FakeQuakeServer;

// An allocation of exactly the datagram's size, so that the sanitizer sees
// any read behind it.
bool Parse(const Bytes& datagram, CServerInfo* info) {
    std::unique_ptr<unsigned char[]> exact(new unsigned char[datagram.size()]);
    if (!datagram.empty())
        std::memcpy(exact.get(), datagram.data(), datagram.size());
    return ParseServerReply(exact.get(), static_cast<int>(datagram.size()), info);
}

CServerInfo Earlier() {
    CServerInfo info;
    info.m_strHostName = "old host";
    info.m_strMapName = "old map";
    info.m_nPlayers = 3;
    info.m_nMaxPlayers = 8;
    return info;
}

void ExpectUnchanged(const CServerInfo& info) {
    const CServerInfo before = Earlier();
    EXPECT_EQ(info.m_strHostName, before.m_strHostName);
    EXPECT_EQ(info.m_strMapName, before.m_strMapName);
    EXPECT_EQ(info.m_nPlayers, before.m_nPlayers);
    EXPECT_EQ(info.m_nMaxPlayers, before.m_nMaxPlayers);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s, bool bTerminated = true) {
    Bytes b(s.begin(), s.end());
    if (bTerminated)
        b.push_back(0);
    return b;
}

const Bytes kHead = {0x80, 0x00, 0x00, 0x20, 0x83};
} // namespace

TEST(ServerReply, TakesNamesFromTheTextsAndCountsFromTheEnd) {
    struct Case {
        const char* what;
        Bytes datagram;
        const char* host;
        const char* map;
        int players;
        int maxPlayers;
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::string twentyUVW = twenty + "UVW";
    const Case cases[] = {
        {"five of sixteen",
         FakeQuakeServer::BuildReply("127.0.2.1:26000", "Ten chars!", "e1m1", 5, 16), "Ten chars!",
         "e1m1", 5, 16},
        {"empty names", FakeQuakeServer::BuildReply("", "", "", 0, 0), "", "", 0, 0},
        {"long names kept whole", FakeQuakeServer::BuildReply("x", twenty, twentyUVW, 1, 2),
         twenty.c_str(), twentyUVW.c_str(), 1, 2},
        {"counts are signed bytes", FakeQuakeServer::BuildReply("x", "h", "m", 200, 255), "h", "m",
         200 - 256, -1},
        // The counts are the third- and second-last bytes, wherever the map ends.
        {"bytes after the version",
         Concat({kHead, Text("a"), Text("host"), Text("map"), {7, 9, 3, 11, 12, 13}}), "host",
         "map", 11, 12},
        {"Quake colour bytes kept",
         Concat({kHead, Text("a"), Text("\xC1\xEE\xE1"), Text("dm6"), {2, 4, 3}}), "\xC1\xEE\xE1",
         "dm6", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CServerInfo info = Earlier();
        ASSERT_TRUE(Parse(c.datagram, &info));
        EXPECT_EQ(info.m_strHostName, c.host);
        EXPECT_EQ(info.m_strMapName, c.map);
        EXPECT_EQ(info.m_nPlayers, c.players);
        EXPECT_EQ(info.m_nMaxPlayers, c.maxPlayers);
    }
}

TEST(ServerReply, RefusesDatagramsWithoutThreeTextsAndThreeBytes) {
    struct Case {
        const char* what;
        Bytes datagram;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", {0x80, 0x00, 0x00, 0x04}},
        {"header and code", kHead},
        {"address without its NUL", Concat({kHead, Text("127.0.2.1:26000", false)})},
        {"host without its NUL", Concat({kHead, Text("a"), Text("host", false)})},
        {"map without its NUL", Concat({kHead, Text("a"), Text("h"), {'m', 5, 16, 3}})},
        {"no bytes after the map", Concat({kHead, Text("a"), Text("h"), Text("m")})},
        {"two bytes after the map", Concat({kHead, Text("a"), Text("h"), Text("m"), {5, 16}})},
        {"only NULs", Bytes(7, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CServerInfo info = Earlier();
        EXPECT_FALSE(Parse(c.datagram, &info));
        ExpectUnchanged(info);
    }
}

TEST(ServerReply, EveryCutOfAValidReplyIsRefused) {
    const Bytes whole = FakeQuakeServer::BuildReply("127.0.2.1:26000", "host", "map", 5, 16);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        CServerInfo info = Earlier();
        EXPECT_FALSE(Parse(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), &info));
        ExpectUnchanged(info);
    }
    CServerInfo info = Earlier();
    EXPECT_TRUE(Parse(whole, &info));
}

TEST(ServerReply, NullArgumentsAreRefused) {
    const Bytes whole = FakeQuakeServer::BuildReply("a", "h", "m", 1, 2);
    CServerInfo info = Earlier();
    EXPECT_FALSE(ParseServerReply(nullptr, 10, &info));
    EXPECT_FALSE(ParseServerReply(whole.data(), static_cast<int>(whole.size()), nullptr));
    EXPECT_FALSE(ParseServerReply(whole.data(), -1, &info));
    ExpectUnchanged(info);
}
