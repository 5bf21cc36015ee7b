// What a pass keeps on the heap per server: a record's players and rules
// built to their size, however often it is answered; the query pace's few
// times a server; a QuakeWorld ping series that sent nothing holding
// nothing; and a probe run holding state only for the servers in flight.
#include "probe/PlayerRecord.h"
#include "probe/ProbeRun.h"
#include "probe/QueryPace.h"
#include "probe/QwPing.h"
#include "probe/QwStatus.h"
#include "probe/StatusResponse.h"

#include <malloc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VARN_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARN_ASAN_HEAP 1
#endif
#endif
#ifdef VARN_ASAN_HEAP
// The sanitizer runtime's own count; its header is not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
using namespace std::chrono_literals;

// Bytes the allocator has handed out and not had back: the sanitizer's
// allocator counts its own, glibc's both its small and its mapped blocks.
std::size_t HeapInUse() {
#ifdef VARN_ASAN_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

double BytesPerServer(std::size_t before, std::size_t after, int nServers) {
    return after > before ? static_cast<double>(after - before) / nServers : 0.0;
}

ServerAddress Address(int i) {
    return ServerAddress::FromIpv4(0x0a000000u + static_cast<std::uint32_t>(i), 26000);
}

std::vector<PlayerDetails> Players(int n) {
    std::vector<PlayerDetails> players(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        std::snprintf(players[static_cast<std::size_t>(i)].szName, sizeof players[0].szName,
                      "player %d", i);
    return players;
}

StatusReply Status(int nPlayers, int nRules) {
    StatusReply reply;
    reply.info.hostName = "a server";
    reply.players = Players(nPlayers);
    for (int i = 0; i < nRules; ++i) {
        RuleDetails rule;
        std::snprintf(rule.szName, sizeof rule.szName, "rule%d", i);
        std::snprintf(rule.szValue, sizeof rule.szValue, "%d", i);
        reply.rules.push_back(rule);
    }
    return reply;
}

QwStatus QwReply(int nClients, int nRules) {
    QwStatus status;
    status.info.hostName = "a qw server";
    for (int i = 0; i < nClients; ++i) {
        QwClientLine client;
        client.userId = i + 1;
        client.name = "client " + std::to_string(i);
        status.clients.push_back(client);
    }
    // A copy that had room for more, as a parse's appends leave it.
    status.rules.reserve(static_cast<std::size_t>(nRules) * 2 + 4);
    for (int i = 0; i < nRules; ++i)
        status.rules.push_back({"key" + std::to_string(i), std::to_string(i)});
    return status;
}
} // namespace

// Counts that appends would round up (3, 5, 9, 13), one that fills its
// room, and a record answered again with fewer than before: the room it had
// goes back each time.
TEST(ProbeMemoryTest, ARecordKeepsItsPlayersAndRulesInTheirOwnSize) {
    struct Answer {
        int nPlayers;
        int nRules;
    };
    const std::vector<Answer> answers = {{3, 5}, {16, 13}, {9, 9}, {5, 3}, {1, 1}, {0, 0}};
    CServerInfo walked;
    CServerInfo text;
    CServerInfo qw;
    for (const Answer& a : answers) {
        SCOPED_TRACE(std::to_string(a.nPlayers) + " players, " + std::to_string(a.nRules) +
                     " rules");
        KeepPlayers(Players(a.nPlayers), walked);
        EXPECT_EQ(walked.m_players.size(), static_cast<std::size_t>(a.nPlayers));
        EXPECT_EQ(walked.m_players.capacity(), walked.m_players.size()) << "the walk's players";

        ApplyStatusToRecord(Status(a.nPlayers, a.nRules), text);
        EXPECT_EQ(text.m_players.size(), static_cast<std::size_t>(a.nPlayers));
        EXPECT_EQ(text.m_players.capacity(), text.m_players.size()) << "getstatus's players";
        EXPECT_EQ(text.m_rules.size(), static_cast<std::size_t>(a.nRules));
        EXPECT_EQ(text.m_rules.capacity(), text.m_rules.size()) << "getstatus's rules";

        ApplyQwStatus(QwReply(a.nPlayers, a.nRules), qw);
        EXPECT_EQ(qw.m_players.size(), static_cast<std::size_t>(a.nPlayers));
        EXPECT_EQ(qw.m_players.capacity(), qw.m_players.size()) << "status 183's players";
        EXPECT_EQ(qw.m_rules.size(), static_cast<std::size_t>(a.nRules));
        EXPECT_EQ(qw.m_rules.capacity(), qw.m_rules.size()) << "status 183's rules";
    }
}

// A session's pace remembers every server it asked for half a minute: a
// few bytes of times each, not a block of a double-ended queue per window.
TEST(ProbeMemoryTest, ThePaceKeepsAFewTimesAServer) {
    constexpr int kServers = 2000;
    const TimePoint t0 = CManualClock().Now();
    const std::size_t before = HeapInUse();
    {
        CQueryPace pace;
        for (int i = 0; i < kServers; ++i) {
            pace.NoteSent(Address(i), t0 + std::chrono::microseconds(i));
            pace.NoteWalkSent(Address(i), t0 + std::chrono::microseconds(i));
        }
        const double perServer = BytesPerServer(before, HeapInUse(), kServers);
        EXPECT_LT(perServer, 400.0) << "both windows of one server";
        // Still the pace it was.
        EXPECT_EQ(pace.NextAllowed(Address(7), t0 + 100ms), t0 + 7us + 1100ms);
        EXPECT_EQ(pace.NextWalkAllowed(Address(7), t0 + 10ms), t0 + 7us + 50ms);
    }
}

TEST(ProbeMemoryTest, APingSeriesThatSentNothingHoldsNothing) {
    constexpr int kSeries = 1000;
    std::vector<CQwPingSeries> series;
    series.reserve(kSeries);
    const std::size_t before = HeapInUse();
    for (int i = 0; i < kSeries; ++i) {
        series.emplace_back();
        series.back().Begin(4);
    }
    EXPECT_EQ(HeapInUse(), before);
    // And a series still counts as it did: the oldest request waiting gets
    // the answer, a request past its wait counts as unanswered.
    CQwPingSeries& s = series.front();
    const TimePoint t0 = CManualClock().Now();
    const WallTime w0{};
    s.Sent(w0, t0 + 800ms);
    s.Sent(w0 + 10ms, t0 + 810ms);
    EXPECT_TRUE(s.Take(w0 + 50ms, t0 + 50ms));
    s.Expire(t0 + 900ms);
    EXPECT_EQ(s.Tally().nAnswered, 1);
    EXPECT_EQ(s.Tally().nTimeouts, 1);
    EXPECT_EQ(s.Tally().nSum, 50u);
}

// Servers queued and servers done cost the run a pointer's worth each; only
// the ones in flight have the probe's state.
TEST(ProbeMemoryTest, ARunHoldsStateOnlyForTheServersInFlight) {
    constexpr int kServers = 2000;
    std::vector<CServerInfo> records(kServers);
    for (int i = 0; i < kServers; ++i)
        records[static_cast<std::size_t>(i)].m_addr = Address(i);
    CManualPacedClock clock;
    ProbeOptions options;
    // Nothing to send: every server starts and is done in the first turn.
    options.bPing = false;
    options.bQuery = false;
    const std::size_t before = HeapInUse();
    CProbeRun run(options, clock);
    for (CServerInfo& record : records)
        run.Add(&record);
    EXPECT_LT(BytesPerServer(before, HeapInUse(), kServers), 48.0) << "queued";
    run.Process(Ready{}, clock.Now());
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(run.TakeCompleted().size(), static_cast<std::size_t>(kServers));
    EXPECT_LT(BytesPerServer(before, HeapInUse(), kServers), 48.0) << "done";
}
