// Reading server-information replies into a value and the value into a
// record: what is taken from where, and that malformed datagrams are refused
// without a read past them.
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
bool Parse(const Bytes& datagram, NetQuakeReply* reply) {
    // For an empty datagram this is a zero-length array, whose pointer is still not null, so the
    // parser meets a length of 0 and not the null case that NullArgumentsAreRefused covers.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[datagram.size()]);
    // An empty vector may hand out a null data pointer, and memcpy must not be given one even for
    // zero bytes.
    if (!datagram.empty())
        std::memcpy(exact.get(), datagram.data(), datagram.size());
    return ParseServerReply(exact.get(), static_cast<int>(datagram.size()), reply);
}

// None of the accepted cases below expects these values. A parser that forgot to write a field
// would therefore leave a value here that fails the comparison, and a refused datagram can be
// checked for having written nothing.
NetQuakeReply Earlier() {
    NetQuakeReply reply;
    reply.hostName = "old host";
    reply.mapName = "old map";
    reply.nPlayers = 3;
    reply.nMaxPlayers = 8;
    return reply;
}

// Compares against a fresh Earlier(), so it only fits a reply that started from Earlier(). A
// change of the values there needs no change here.
void ExpectUnchanged(const NetQuakeReply& reply) {
    const NetQuakeReply before = Earlier();
    EXPECT_EQ(reply.hostName, before.hostName);
    EXPECT_EQ(reply.mapName, before.mapName);
    EXPECT_EQ(reply.nPlayers, before.nPlayers);
    EXPECT_EQ(reply.nMaxPlayers, before.nMaxPlayers);
}

// Joins the pieces in order and adds nothing between them; terminators come from Text() or from
// the piece itself.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Without the terminator the text runs into whatever piece follows it, or to the end of the
// datagram, which is how the refused cases get a text that never closes.
Bytes Text(const std::string& s, bool bTerminated = true) {
    Bytes b(s.begin(), s.end());
    if (bTerminated)
        b.push_back(0);
    return b;
}

// These five bytes go before tails of different lengths and the fourth byte is not adjusted. The
// accepted cases built on it are 22 and 18 bytes long, so the parser must not demand that 0x20
// equals the datagram's size.
const Bytes kHead = {0x80, 0x00, 0x00, 0x20, 0x83};
} // namespace

// The names are read forwards from the head, the counts backwards from the end. In the tail 7, 9,
// 3, 11, 12, 13 the third-last byte gives 11 players and the second-last 12 slots; reading
// straight after the map's NUL would give 7 and 9.
TEST(ServerReply, TakesNamesFromTheTextsAndCountsFromTheEnd) {
    struct Case {
        const char* what;
        Bytes datagram;
        const char* host;
        const char* map;
        int players;
        int maxPlayers;
    };
    // Both strings must outlive the cases, which keep only pointers from c_str(). At 20 and 23
    // characters they show that neither name is cut.
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::string twentyUVW = twenty + "UVW";
    const Case cases[] = {
        {"five of sixteen",
         FakeQuakeServer::BuildReply("127.0.2.1:26000", "Ten chars!", "e1m1", 5, 16), "Ten chars!",
         "e1m1", 5, 16},
        {"empty names", FakeQuakeServer::BuildReply("", "", "", 0, 0), "", "", 0, 0},
        {"long names kept whole", FakeQuakeServer::BuildReply("x", twenty, twentyUVW, 1, 2),
         twenty.c_str(), twentyUVW.c_str(), 1, 2},
        // Unsigned bytes: a server of 200 slots is no server of -56.
        {"four of two hundred", FakeQuakeServer::BuildReply("x", "h", "m", 4, 200), "h", "m", 4,
         200},
        {"the largest counts", FakeQuakeServer::BuildReply("x", "h", "m", 255, 255), "h", "m", 255,
         255},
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
        NetQuakeReply reply = Earlier();
        // A refusal here ends the whole test, since the fields compared below would still hold the
        // earlier values.
        ASSERT_TRUE(Parse(c.datagram, &reply));
        EXPECT_EQ(reply.hostName, c.host);
        EXPECT_EQ(reply.mapName, c.map);
        EXPECT_EQ(reply.nPlayers, c.players);
        EXPECT_EQ(reply.nMaxPlayers, c.maxPlayers);
    }
}

// The smallest accepted reply has the five head bytes, three empty texts of one NUL each and three
// more bytes, 11 in all. The cases stop short of that shape at successive places. In the map case
// the bytes 'm', 5, 16, 3 hold no zero, so the search for the map's end reaches the end of the
// datagram.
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
        NetQuakeReply reply = Earlier();
        EXPECT_FALSE(Parse(c.datagram, &reply));
        // A refusal must leave the caller's value whole: names found before the fault may not be
        // stored already.
        ExpectUnchanged(reply);
    }
}

// The whole reply is 33 bytes: 5 of head, 16, 5 and 4 for the texts with their NULs, and 3 at the
// end. Prefixes of 0 to 32 bytes are tried, so the last one lacks a single byte and has only two
// after the map.
TEST(ServerReply, EveryCutOfAValidReplyIsRefused) {
    const Bytes whole = FakeQuakeServer::BuildReply("127.0.2.1:26000", "host", "map", 5, 16);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        NetQuakeReply reply = Earlier();
        EXPECT_FALSE(Parse(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), &reply));
        ExpectUnchanged(reply);
    }
    NetQuakeReply reply = Earlier();
    // Shows that the uncut reply is accepted; otherwise the loop would also pass with a datagram
    // that was bad from the start.
    EXPECT_TRUE(Parse(whole, &reply));
}

TEST(ServerReply, NullArgumentsAreRefused) {
    const Bytes whole = FakeQuakeServer::BuildReply("a", "h", "m", 1, 2);
    NetQuakeReply reply = Earlier();
    // The length of 10 is plausible on purpose, so that only the pointer can be the reason for the
    // refusal.
    EXPECT_FALSE(ParseServerReply(nullptr, 10, &reply));
    EXPECT_FALSE(ParseServerReply(whole.data(), static_cast<int>(whole.size()), nullptr));
    // The length is a signed int, so a negative one can arrive and has to be refused before it is
    // used as a size.
    EXPECT_FALSE(ParseServerReply(whole.data(), -1, &reply));
    ExpectUnchanged(reply);
}

// The record starts with another host name, which has to be replaced and not kept or extended. The
// 23-character name and the count of 200 must pass unchanged from the value to the record.
TEST(ServerReply, AppliedToARecordNamesAndCountsAreTaken) {
    NetQuakeReply reply;
    reply.hostName = "ABCDEFGHIJKLMNOPQRSTUVW";
    reply.mapName = "e1m1";
    reply.nPlayers = 4;
    reply.nMaxPlayers = 200;
    CServerInfo info;
    info.m_strHostName = "old host";
    ApplyServerReply(reply, info);
    EXPECT_EQ(info.m_strHostName, "ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(info.m_strMapName, "e1m1");
    EXPECT_EQ(info.m_nPlayers, 4);
    EXPECT_EQ(info.m_nMaxPlayers, 200);
}
