// Servers of either query language: the engine asks a server of unknown
// family with getinfo and the 12-byte request at once, takes the first
// answer of either kind with its own challenge, and fills the same record
// from it; a server whose family is known gets only its own query.
#include "probe/InfoResponse.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
using fixtures::FakeQuakeServer;
using probetest::Record;
using probetest::RunToEnd;
using probetest::Unanswered;
using Speaks = FakeQuakeServer::Speaks;

constexpr int kWaitMs = 150;

class ProbeRunDialects : public ::testing::Test {
protected:
    CPacedClock m_clock{RealClock()};
};
} // namespace

TEST_F(ProbeRunDialects, FirstAnswerOfEitherKindFillsTheRecord) {
    struct Case {
        const char* what;
        Speaks speaks;
        FakeQuakeServer::InfoReply info;
        bool bAnswered;
        const char* host; // the answer taken tells it
        const char* mod;
        int protocol;
        bool bSpeaksInfo;
    };
    FakeQuakeServer::InfoReply darkplaces;
    darkplaces.modName = "id1";
    FakeQuakeServer::InfoReply wrong = darkplaces;
    wrong.bWrongChallenge = true;
    FakeQuakeServer::InfoReply longMod;
    longMod.modName = std::string(40, 'r');
    longMod.protocol = 666;
    // Both answer; their host names tell which answer was taken.
    FakeQuakeServer::InfoReply both;
    both.modName = "ctf";
    both.hostName = "by getinfo";
    both.protocol = 15;
    FakeQuakeServer::InfoReply bothInfoLate = both;
    bothInfoLate.delayMs = 60;
    const Case cases[] = {
        {"12-byte request only", Speaks::ServerInfo, {}, true, "by request", "", 0, false},
        {"getinfo only", Speaks::Info, darkplaces, true, "by request", "id1", 3, true},
        {"getinfo only, a long mod kept whole", Speaks::Info, longMod, true, "by request",
         longMod.modName.c_str(), 666, true},
        {"getinfo only, wrong challenge", Speaks::Info, wrong, false, "", "", 0, false},
        {"both, getinfo first", Speaks::Both, both, true, "by getinfo", "ctf", 15, true},
        {"both, getinfo late", Speaks::Both, bothInfoLate, true, "by request", "", 0, false},
    };
    std::vector<std::unique_ptr<FakeQuakeServer>> servers;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = kWaitMs;
    CProbeRun run(options, m_clock);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string address = "127.0.51." + std::to_string(i + 1);
        servers.push_back(std::make_unique<FakeQuakeServer>(address, 26000, 20000));
        ASSERT_TRUE(servers.back()->Ok());
        servers.back()->SetReply("by request", "dm" + std::to_string(i), 2 + int(i), 16);
        servers.back()->SetSpeaks(cases[i].speaks, cases[i].info);
        records.push_back(Record(address));
        // What an earlier probe that got no answer left.
        records.back()->m_strModName = "old mod";
        records.back()->m_nProtocol = 99;
        run.Add(records.back().get());
    }
    // Its silent query keeps the run reading until every later answer of
    // the other kind has come: that answer finds the query over.
    FakeQuakeServer keeper("127.0.51.50");
    ASSERT_TRUE(keeper.Ok());
    keeper.SetSilent();
    auto rKeeper = Record("127.0.51.50");
    run.Add(rKeeper.get());
    RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    EXPECT_TRUE(Unanswered(*rKeeper));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CServerInfo& info = *records[i];
        SCOPED_TRACE(c.what);
        if (!c.bAnswered) {
            EXPECT_TRUE(Unanswered(info)) << info.m_strHostName;
            EXPECT_EQ(info.m_strModName, "");
        } else {
            EXPECT_EQ(info.m_strHostName, c.host);
            EXPECT_EQ(info.m_strMapName, "dm" + std::to_string(i));
            EXPECT_EQ(info.m_nPlayers, 2 + int(i));
            EXPECT_EQ(info.m_nMaxPlayers, 16);
            EXPECT_FALSE(info.m_bNoResponse);
            EXPECT_EQ(info.m_strModName, c.mod);
            EXPECT_EQ(info.m_nProtocol, c.protocol);
            EXPECT_EQ(info.m_family,
                      c.bSpeaksInfo ? ProtocolFamily::DarkPlacesText : ProtocolFamily::NetQuake);
        }
        // One exchange: one getinfo, one 12-byte request, from one port.
        EXPECT_EQ(servers[i]->InfoChallenges().size(), 1u);
        EXPECT_EQ(servers[i]->Received().size(), 1u);
    }
}

TEST_F(ProbeRunDialects, EachRequestCarriesAChallengeOfItsOwn) {
    FakeQuakeServer a("127.0.52.1");
    FakeQuakeServer b("127.0.52.2");
    ASSERT_TRUE(a.Ok() && b.Ok());
    a.SetSpeaks(Speaks::Info);
    b.SetSpeaks(Speaks::Info);
    std::set<std::string> challenges;
    for (int round = 0; round < 2; ++round) {
        auto ra = Record("127.0.52.1");
        auto rb = Record("127.0.52.2");
        ProbeOptions options;
        options.bPing = false;
        options.nQueryWaitMs = kWaitMs;
        // Asked again at once: each round keeps a pace of its own.
        CPacedClock clock(RealClock());
        CProbeRun run(options, clock);
        run.Add(ra.get());
        run.Add(rb.get());
        RunToEnd(run);
        EXPECT_EQ(ra->m_family, ProtocolFamily::DarkPlacesText);
        EXPECT_EQ(rb->m_family, ProtocolFamily::DarkPlacesText);
    }
    for (const FakeQuakeServer* s : {&a, &b})
        for (const std::string& c : s->InfoChallenges()) {
            EXPECT_GE(c.size(), kChallengeMinLength);
            EXPECT_LE(c.size(), kChallengeMaxLength);
            challenges.insert(c);
        }
    EXPECT_EQ(challenges.size(), 4u) << "per request and per run";
}

TEST_F(ProbeRunDialects, AKnownFamilyGetsOnlyItsOwnQueryAndKeepsItThroughSilence) {
    struct Case {
        const char* what;
        ProtocolFamily known; // what an earlier answer showed
        Speaks speaks;
        std::size_t nGetinfo;  // what the server receives
        std::size_t nRequests; // of the 12-byte request
        bool bAnswered;
        ProtocolFamily after;
    };
    const Case cases[] = {
        {"unknown: both", ProtocolFamily::Unknown, Speaks::Both, 1, 1, true,
         ProtocolFamily::DarkPlacesText},
        {"text queries: getinfo alone", ProtocolFamily::DarkPlacesText, Speaks::Both, 1, 0, true,
         ProtocolFamily::DarkPlacesText},
        {"NetQuake: the 12-byte request alone", ProtocolFamily::NetQuake, Speaks::Both, 0, 1, true,
         ProtocolFamily::NetQuake},
        // No answer to its own query: the family stays, so that a silent
        // server costs one datagram a pass, not three.
        {"text queries, now NetQuake only", ProtocolFamily::DarkPlacesText, Speaks::ServerInfo, 1,
         0, false, ProtocolFamily::DarkPlacesText},
        {"NetQuake, now getinfo only", ProtocolFamily::NetQuake, Speaks::Info, 0, 1, false,
         ProtocolFamily::NetQuake},
    };
    std::vector<std::unique_ptr<FakeQuakeServer>> servers;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = kWaitMs;
    CProbeRun run(options, m_clock);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string address = "127.0.53." + std::to_string(i + 1);
        servers.push_back(std::make_unique<FakeQuakeServer>(address, 26000, 20000));
        ASSERT_TRUE(servers.back()->Ok());
        servers.back()->SetSpeaks(cases[i].speaks);
        records.push_back(Record(address));
        records.back()->m_family = cases[i].known;
        run.Add(records.back().get());
    }
    RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(servers[i]->InfoChallenges().size(), c.nGetinfo);
        EXPECT_EQ(servers[i]->Received().size(), c.nRequests);
        EXPECT_EQ(!records[i]->m_bNoResponse, c.bAnswered);
        EXPECT_EQ(records[i]->m_family, c.after);
    }
    // Asked its own query alone again on a clock of its own: still silent,
    // still known.
    CPacedClock againClock(RealClock());
    CProbeRun again(options, againClock);
    again.Add(records[4].get());
    RunToEnd(again);
    EXPECT_EQ(servers[4]->InfoChallenges().size(), 0u);
    EXPECT_EQ(servers[4]->Received().size(), 2u);
    EXPECT_TRUE(records[4]->m_bNoResponse);
    EXPECT_EQ(records[4]->m_family, ProtocolFamily::NetQuake);
}
