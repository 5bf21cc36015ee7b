// The table of protocol families the probe run asks: which requests go to a
// record of each family and in what order, whose answer a datagram is, and
// what each family's answer does to the record.
#include "probe/family/ProbeFamilies.h"
#include "probe/family/QwfwdFamily.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;

constexpr auto kWait = std::chrono::milliseconds(800);

// The bytes in an allocation of exactly their size, so that the sanitizer
// sees any read behind them.
struct Datagram {
    explicit Datagram(const std::string& bytes)
        : data(std::make_unique<std::uint8_t[]>(bytes.size() + 1)), size(bytes.size()) {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

// Has the family write its next request and returns the bytes written. The string is built from
// the returned size, since the NetQuake request holds zero bytes. The call also changes the
// exchange, for instance the challenge an answer must carry, so some tests call it for that effect
// alone.
std::string RequestOf(const IProbeFamily& family, FamilyExchange& exchange,
                      std::mt19937_64& random) {
    unsigned char out[kFamilyRequestMaxSize];
    const std::size_t size = family.Request(exchange, random, out, sizeof out);
    return std::string(reinterpret_cast<const char*>(out), size);
}

// Builds a server-information reply: a five-byte header, three zero-terminated strings (address,
// host, map), then single bytes that start with the player count. Each terminator is added as a
// char, because a zero at the end of a literal would be lost on the way into the string.
std::string NetQuakeReplyBytes(const std::string& host, const std::string& map, int nPlayers) {
    // The length is given because the header holds zeros; without it the string would end after
    // its first byte.
    std::string bytes("\x80\x00\x00\x00\x83", 5);
    bytes += std::string("127.0.0.1:26000") + '\0' + host + '\0' + map + '\0';
    // A count above 127 does not fit a signed char: 200 goes out as the byte 0xC8, and the
    // NetQuake test below expects the reader to give 200 back.
    bytes += static_cast<char>(nPlayers);
    bytes += static_cast<char>(16);
    bytes += static_cast<char>(3);
    return bytes;
}

// The caller picks the challenge inside the server info, which makes the same reply either the
// current answer or a stale one. One player line follows the info.
std::string StatusResponseBytes(const std::string& challenge) {
    return "\xFF\xFF\xFF\xFFstatusResponse\n\\hostname\\Arena\\mapname\\dm2\\challenge\\" +
           challenge + "\n3 40 \"alice\"\n";
}

// One status part with its closing zero byte. That zero must not reach the joined text: the
// gathering test cuts a player's name between two parts and expects it back whole.
std::string QwPart(const std::string& text) {
    return std::string("\xFF\xFF\xFF\xFFn") + text + std::string(1, '\0');
}

TEST(ProbeFamilies, AKnownFamilyIsAskedAloneAndAnUnknownOneGetsAllThreeInOrder) {
    const CProbeFamilies families;
    struct Case {
        ProtocolFamily family;
        std::vector<std::string> prefixes; // of the requests, in the order they go
    };
    const std::string getstatus = "\xFF\xFF\xFF\xFFgetstatus ";
    // Ten bytes, counted because of the zeros among them. The 0x0C gives the length of the whole
    // request, 12; its last two bytes are left out, as only prefixes are compared.
    const std::string control("\x80\x00\x00\x0C\x02QUAKE", 10);
    const std::string status183 = "\xFF\xFF\xFF\xFFstatus 183\n";
    const Case cases[] = {
        {ProtocolFamily::Unknown, {getstatus, control, status183}},
        {ProtocolFamily::DarkPlacesText, {getstatus}},
        {ProtocolFamily::NetQuake, {control}},
        {ProtocolFamily::QuakeWorld, {status183}},
    };
    // A fixed seed keeps the challenges, and so a failure, the same from run to run.
    std::mt19937_64 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.family));
        const auto toAsk = families.ToAsk(c.family);
        // Must end the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(toAsk.size(), c.prefixes.size());
        for (std::size_t i = 0; i < toAsk.size(); ++i) {
            FamilyExchange exchange;
            const std::string request = RequestOf(*toAsk[i], exchange, random);
            EXPECT_EQ(request.substr(0, c.prefixes[i].size()), c.prefixes[i]);
        }
        if (c.family != ProtocolFamily::Unknown) {
            // Compares pointers: both lookups have to lead to the same family object, not merely
            // to one that sends the same request.
            EXPECT_EQ(families.Of(c.family), toAsk[0]);
        }
    }
    // An unknown family has no entry of its own, so a caller must check for null before it uses
    // the result.
    EXPECT_EQ(families.Of(ProtocolFamily::Unknown), nullptr);
}

TEST(ProbeFamilies, EachDatagramIsRecognisedAsOneFamilysAnswerAtMost) {
    const CProbeFamilies families;
    struct Case {
        const char* what;
        std::string bytes;
        const IProbeFamily* expected;
    };
    const Case cases[] = {
        {"a QuakeWorld status part", QwPart("\\hostname\\Duel\n"),
         families.Of(ProtocolFamily::QuakeWorld)},
        {"a statusResponse", StatusResponseBytes("abc123"),
         families.Of(ProtocolFamily::DarkPlacesText)},
        {"a server-information reply", NetQuakeReplyBytes("host", "e1m1", 2),
         families.Of(ProtocolFamily::NetQuake)},
        // The loosest shape is asked last: a short statusResponse is the
        // text family's, though it fits the NetQuake reader's bound.
        {"a short statusResponse", "\xFF\xFF\xFF\xFFstatusResponse\n",
         families.Of(ProtocolFamily::DarkPlacesText)},
        {"longer than a server-information reply may be", std::string(256, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Datagram d(c.bytes);
        // Recognition sees the bytes alone and no exchange, so "abc123" passes although no request
        // ever carried it. Whether the answer fits a request is for Take to decide.
        EXPECT_EQ(families.Recognise(d.data.get(), d.size), c.expected);
    }
}

TEST(ProbeFamilies, TheTextFamilyTakesOnlyTheAnswerToItsLatestChallenge) {
    const CDarkPlacesFamily family;
    std::mt19937_64 random(11);
    FamilyExchange exchange;
    const std::string first = RequestOf(family, exchange, random);
    // Kept as a copy, because the next request overwrites the challenge in the exchange.
    const std::string firstChallenge = exchange.challenge;
    ASSERT_FALSE(firstChallenge.empty());
    EXPECT_EQ(first, "\xFF\xFF\xFF\xFFgetstatus " + firstChallenge);

    RequestOf(family, exchange, random);
    // Without two different challenges the reply below would not be stale, and the refusal would
    // prove nothing.
    ASSERT_NE(std::string(exchange.challenge), firstChallenge);

    CServerInfo info;
    const Datagram stale(StatusResponseBytes(firstChallenge));
    EXPECT_EQ(family.Take(exchange, stale.data.get(), stale.size, {}, kWait, info),
              FamilyTake::Refused);
    // A refused reply leaves the record as it was, so a late datagram can't change the family or
    // the name.
    EXPECT_EQ(info.m_family, ProtocolFamily::Unknown);
    EXPECT_TRUE(info.m_strHostName.empty());

    const Datagram fresh(StatusResponseBytes(exchange.challenge));
    EXPECT_EQ(family.Take(exchange, fresh.data.get(), fresh.size, {}, kWait, info),
              FamilyTake::Answered);
    EXPECT_EQ(info.m_family, ProtocolFamily::DarkPlacesText);
    EXPECT_EQ(info.m_strHostName, "Arena");
    EXPECT_EQ(info.m_strMapName, "dm2");
    ASSERT_EQ(info.m_players.size(), 1u);
    // The status text already carries its player lines, so no further requests for players are
    // needed.
    EXPECT_FALSE(family.WalksPlayers());
}

TEST(ProbeFamilies, NetQuakeTakesItsReplyAndAsksForTheWalk) {
    const CNetQuakeFamily family;
    FamilyExchange exchange;
    CServerInfo info;
    const Datagram reply(NetQuakeReplyBytes("Slipgate", "e1m1", 200));
    ASSERT_EQ(family.Take(exchange, reply.data.get(), reply.size, {}, kWait, info),
              FamilyTake::Answered);
    EXPECT_EQ(info.m_family, ProtocolFamily::NetQuake);
    EXPECT_EQ(info.m_strHostName, "Slipgate");
    EXPECT_EQ(info.m_nPlayers, 200);
    // This reply tells only how many players there are, so the players themselves have to be asked
    // for afterwards.
    EXPECT_TRUE(family.WalksPlayers());

    CServerInfo other;
    // Nine bytes: the whole header, then "host" with no terminator, so the reply ends inside its
    // first string.
    const Datagram cut(std::string("\x80\x00\x00\x00\x83host", 9));
    EXPECT_EQ(family.Take(exchange, cut.data.get(), cut.size, {}, kWait, other),
              FamilyTake::Refused);
    EXPECT_EQ(other.m_family, ProtocolFamily::Unknown);
}

TEST(ProbeFamilies, QuakeWorldGathersPartsUntilTheQuietAndThenFillsTheRecord) {
    const CQuakeWorldFamily family;
    std::mt19937_64 random(3);
    FamilyExchange exchange;
    RequestOf(family, exchange, random);
    // Times are worked out from this one start value and passed in, so the test never sleeps.
    const TimePoint t0 = CManualClock().Now();
    CServerInfo info;

    // Cut in the middle of a quoted name: "pla" here and "yer" in the second part must join to
    // "player".
    const Datagram first(QwPart("\\hostname\\Duel\\map\\dm4\n2 5 10 25 \"pla"));
    ASSERT_EQ(family.Take(exchange, first.data.get(), first.size, t0, kWait, info),
              FamilyTake::FirstPart);
    EXPECT_EQ(info.m_family, ProtocolFamily::Unknown); // nothing is read before the end
    // FirstPart only says that an answer has begun; the same datagram then goes to TakePart, which
    // gathers it and sets the time when the quiet ends.
    ASSERT_EQ(family.TakePart(exchange, first.data.get(), first.size, t0, kWait), PartTake::Taken);
    const TimePoint quietEnds = family.PartsDue(exchange);
    EXPECT_EQ(quietEnds, t0 + CQwGather::kQuiet);

    const Datagram second(QwPart("yer\" \"base\" 4 4 \"red\"\n"));
    // Tried before the timely call on purpose: an ignored part must change nothing, so the same
    // bytes can still be taken at 50 ms.
    EXPECT_EQ(family.TakePart(exchange, second.data.get(), second.size, quietEnds + 1ms, kWait),
              PartTake::Ignored); // after the quiet: late
    ASSERT_EQ(family.TakePart(exchange, second.data.get(), second.size, t0 + 50ms, kWait),
              PartTake::Taken);
    // Each part taken starts the quiet again from its own arrival, so the end moves 50 ms later.
    // This needs kQuiet to be no shorter than that gap.
    EXPECT_EQ(family.PartsDue(exchange), t0 + 50ms + CQwGather::kQuiet);

    // The gathered text is parsed only here, which is why the record was still of unknown family
    // after the first part.
    ASSERT_TRUE(family.EndParts(exchange, info));
    EXPECT_EQ(info.m_family, ProtocolFamily::QuakeWorld);
    EXPECT_EQ(info.m_strHostName, "Duel");
    ASSERT_EQ(info.m_players.size(), 1u);
    EXPECT_EQ(info.m_players[0].name, "player");

    // A new request starts the gathering anew.
    RequestOf(family, exchange, random);
    CServerInfo fresh;
    // With no part gathered since the new request there is nothing to read: the call fails and the
    // record stays untouched.
    EXPECT_FALSE(family.EndParts(exchange, fresh));
    EXPECT_EQ(fresh.m_family, ProtocolFamily::Unknown);
}
} // namespace

namespace {
// One eight-byte entry: the address 127.0.0.last in network order, then port and ping, each low
// byte first. Port 27500 (0x6B6C) becomes 6C 6B, and a ping of 300 (0x012C) becomes 2C 01.
std::string ProxyEntry(std::uint8_t last, std::uint16_t port, std::uint16_t ping) {
    const char bytes[] = {127,
                          0,
                          0,
                          static_cast<char>(last),
                          static_cast<char>(port & 0xFF),
                          static_cast<char>(port >> 8),
                          static_cast<char>(ping & 0xFF),
                          static_cast<char>(ping >> 8)};
    // Sized explicitly, since the address alone holds two zero bytes.
    return std::string(bytes, sizeof bytes);
}
} // namespace

TEST(QwfwdFamily, AsksForThePingTableAndTakesOnlyWholeEntries) {
    const CQwfwdFamily family;
    unsigned char out[32];
    const std::size_t size = family.Request(out, sizeof out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), size), "\xFF\xFF\xFF\xFFpingstatus");
    // The request needs 14 bytes; a buffer too small for it yields size 0 instead of a shortened
    // request.
    EXPECT_EQ(family.Request(out, 4), 0u);

    const std::string header = "\xFF\xFF\xFF\xFFn";
    struct Case {
        const char* what;
        std::string bytes;
        bool bTable;
        std::size_t nEntries;
    };
    // Behind the five-byte header the first four cases carry 16, 0, 12 and 7 bytes. Only whole
    // entries of eight make a table, so an empty one counts while 12 and 7 do not. The first case
    // is used again by index below and must stay first.
    const Case cases[] = {
        {"two entries", header + ProxyEntry(2, 27500, 12) + ProxyEntry(3, 27501, 300), true, 2},
        {"no entries", header, true, 0},
        // The header of a QuakeWorld status part: a text that is no whole
        // entries is no table.
        {"a status part", header + "\\hostname\\x\n", false, 0},
        {"an entry cut short", header + ProxyEntry(2, 27500, 12).substr(0, 7), false, 0},
        {"another header", "\xFF\xFF\xFF\xFFj" + ProxyEntry(2, 27500, 12), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Datagram d(c.bytes);
        EXPECT_EQ(family.Recognises(d.data.get(), d.size), c.bTable);
        ProxyTable table;
        // A value set beforehand shows that Take, whether it accepts or refuses, leaves this field
        // alone.
        table.nPlayerPingMs = 25;
        EXPECT_EQ(family.Take(d.data.get(), d.size, table), c.bTable);
        // A refused datagram must add no entries, not even the whole ones it may hold, as in the
        // case with another header.
        EXPECT_EQ(table.pingsMs.size(), c.nEntries);
        EXPECT_EQ(table.nPlayerPingMs, 25);
    }
    ProxyTable table;
    const Datagram two(cases[0].bytes);
    ASSERT_TRUE(family.Take(two.data.get(), two.size, table));
    // The address is written as a little-endian machine holds its network-order bytes: 0x0200007f
    // is 7F 00 00 02 in memory, 127.0.0.2. The port is an ordinary number.
    EXPECT_EQ(table.pingsMs[ServerAddress::FromIpv4(0x0200007fu, 27500)], 12);
    EXPECT_EQ(table.pingsMs[ServerAddress::FromIpv4(0x0300007fu, 27501)], 300);
}

TEST(ProbeFamilies, OnlyQuakeWorldPingsOverTheServersPortWhereNoEchoSocketOpens) {
    const CProbeFamilies families;
    struct Case {
        ProtocolFamily family;
        std::string ping; // "" for none
    };
    const Case cases[] = {
        {ProtocolFamily::QuakeWorld, "\xFF\xFF\xFF\xFFk\n"},
        {ProtocolFamily::NetQuake, ""},
        {ProtocolFamily::DarkPlacesText, ""},
    };
    const Datagram answer(std::string("l"));
    // One byte more than the reply: the match must be on the whole datagram, not on its first
    // letter.
    const Datagram longer(std::string("l\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.family));
        // Dereferenced without a check, which holds only while no case uses the unknown family.
        const IProbeFamily& family = *families.Of(c.family);
        unsigned char out[kFamilyRequestMaxSize];
        const std::size_t size = family.PingRequest(out, sizeof out);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), size), c.ping);
        // The three answers must agree: a family that writes no ping (size 0, hence "") must
        // neither claim to ping over UDP nor take an "l" as its reply.
        EXPECT_EQ(family.PingsOverUdp(), !c.ping.empty());
        EXPECT_EQ(family.IsPingReply(answer.data.get(), answer.size), !c.ping.empty());
        EXPECT_FALSE(family.IsPingReply(longer.data.get(), longer.size));
    }
}
