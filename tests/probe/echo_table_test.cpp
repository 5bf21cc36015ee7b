// The echo requests a probe run waits on: a reply counts only with a number
// still waiting and from the address it went to; numbers stay unique among
// those waiting across the 16-bit wrap; a wait ends only the request that
// still has the number.
#include "probe/EchoTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace {
using namespace std::chrono_literals;

ServerAddress Host(std::uint32_t last) {
    return ServerAddress::FromIpv4(0x7f000000u | last, 0);
}

EchoRequest To(std::size_t server, const ServerAddress& to, TimePoint deadline) {
    EchoRequest request;
    request.server = server;
    request.to = to;
    request.deadline = deadline;
    return request;
}
} // namespace

TEST(EchoTable, AReplyCountsOnlyWithAWaitingNumberFromTheAddressAskedOnce) {
    CEchoTable table;
    const TimePoint t0 = CManualClock().Now();
    const std::uint16_t first = table.NextSequence();
    const std::uint16_t second = table.NextSequence();
    ASSERT_NE(first, second);
    table.Add(first, To(0, Host(1), t0 + 800ms));
    table.Add(second, To(1, Host(2), t0 + 800ms));

    struct Case {
        const char* what;
        std::uint16_t sequence;
        ServerAddress from;
        bool bMatches;
    };
    const Case cases[] = {
        {"its number from its address", first, Host(1), true},
        {"its number from another server's address", first, Host(2), false},
        {"another's number", second, Host(1), false},
        {"a number nobody waits on", static_cast<std::uint16_t>(second + 1), Host(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EchoRequest* match = table.Match(c.sequence, c.from);
        ASSERT_EQ(match != nullptr, c.bMatches);
        if (match) {
            EXPECT_EQ(match->server, 0u);
        }
    }
    table.Remove(first);
    EXPECT_EQ(table.Match(first, Host(1)), nullptr) << "answered once";
    EXPECT_EQ(table.Waiting(), 1u);
}

TEST(EchoTable, NumbersStayUniqueAmongThoseWaitingAcrossTheWrap) {
    CEchoTable table;
    const TimePoint t0 = CManualClock().Now();
    std::set<std::uint16_t> waiting;
    for (int i = 0; i < 3; ++i) {
        const std::uint16_t n = table.NextSequence();
        table.Add(n, To(0, Host(1), t0));
        waiting.insert(n);
    }
    // Far more requests than the 16 bits hold, each answered at once.
    for (int i = 0; i < 70000; ++i) {
        const std::uint16_t n = table.NextSequence();
        ASSERT_EQ(waiting.count(n), 0u) << "request " << i;
        table.Add(n, To(1, Host(2), t0));
        table.Remove(n);
    }
    EXPECT_EQ(table.Waiting(), waiting.size());
}

TEST(EchoTable, AWaitEndsOnlyTheRequestThatStillHasItsNumber) {
    CEchoTable table;
    const TimePoint t0 = CManualClock().Now();
    const std::uint16_t n = table.NextSequence();
    table.Add(n, To(0, Host(1), t0 + 800ms));
    EXPECT_FALSE(table.Expire(n, 0, t0 + 900ms)) << "another wait of the same server";
    EXPECT_FALSE(table.Expire(n, 1, t0 + 800ms)) << "another server's wait";
    table.Remove(n);
    EXPECT_FALSE(table.Expire(n, 0, t0 + 800ms)) << "answered";

    // The number taken again by another server: the old wait ends nothing.
    table.Add(n, To(1, Host(2), t0 + 1600ms));
    EXPECT_FALSE(table.Expire(n, 0, t0 + 800ms));
    EXPECT_TRUE(table.Expire(n, 1, t0 + 1600ms));
    EXPECT_EQ(table.Waiting(), 0u);
    table.Add(n, To(1, Host(2), t0));
    table.Clear();
    EXPECT_EQ(table.Match(n, Host(2)), nullptr);
}
