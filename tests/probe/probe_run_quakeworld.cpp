// QuakeWorld servers in the probe run: status 183 alone for a server known to
// be one, the reply's parts gathered from the server's own address and port
// within bounds and a quiet, and what they tell put into the record.
#include "probe/QwStatus.h"
#include "probe/ServerDetails.h"
#include "servers/KeyValueReader.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeClockRig.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeDetailsServer.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/FakeQwServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace probetest;
using namespace std::chrono_literals;
using fixtures::FakeQwServer;

namespace {
// The tests on the real clock use this wait. Those on a manual clock pass 300 ms instead, so that
// steps of 90 and 120 ms fit inside one wait.
constexpr int kWaitMs = 150;

class ProbeRunQuakeWorld : public ::testing::Test {
protected:
    CPacedClock m_clock{RealClock()};
};

// With the ping off, what ends up in the record comes from the query alone. Options not set here
// keep their defaults.
ProbeOptions QueryOnly(int nWaitMs = kWaitMs) {
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = nWaitMs;
    return options;
}

// Four clients but three players: the "\s\" before the second name marks a spectator, which is not
// counted as a player. The first name's literal is broken before "foot" because f is a hex digit
// and would otherwise be read as part of the \xE7 escape.
const std::vector<std::string> kClients = {
    "1 25 12 40 \"\xE2\xE9\xE7"
    "foot\" \"base\" 4 11 \"red\"",
    "2 -9999 3 -60 \"\\s\\eye\" \"\" 0 0 \"\"",
    "3 7 1 999 \"BOT:Ranger\" \"base\" 1 2 \"blue\"",
    // Hostile, but a name: what a command line or a script would choke on.
    "4 0 0 30 \"$(reboot);`x` \\\\ \x01\x7F\" \"\" 13 13 \"\\\\\"",
};

// The two parts joined give the text again, so a cut may fall anywhere, even inside a name. An
// offset past the end makes substr throw.
std::vector<std::string> Split(const std::string& text, std::size_t at) {
    return {text.substr(0, at), text.substr(at)};
}

// The family is what the record claims before the probe. "old mod" is planted so that a mod name
// taken from a reply can be told from one left untouched.
std::unique_ptr<CServerInfo> QwRecord(const std::string& address, std::uint16_t port,
                                      ProtocolFamily family) {
    auto info = Record(address, port);
    info->m_family = family;
    info->m_strModName = "old mod";
    return info;
}
} // namespace

// The cases share one run, so a flood or a forged reply for one server is handled while the others
// are still being probed. Each server has its own host, and its port is read back after it is
// bound.
TEST_F(ProbeRunQuakeWorld, TheRepliesOfFakeServersFillTheRecordOrLeaveTheMark) {
    const std::string full = FakeQwServer::StatusText("Fake \x90QW\x91", "e1m2", 8, kClients);
    // A reply of more parts than a reply may have: each part new.
    std::vector<std::string> tooMany;
    // The first part carries the server info and no client, and each later one carries a single
    // client with a name of its own, so none can be dropped as a copy. With kMaxDatagrams parts
    // taken, kMaxDatagrams - 1 clients are left, which is what the case expects.
    for (int i = 0; i < CQwStatusText::kMaxDatagrams + 3; ++i)
        tooMany.push_back(i == 0 ? FakeQwServer::StatusText("Many", "dm2", 4, {})
                                 : "9 0 0 1 \"n" + std::to_string(i) + "\" \"\" 0 0 \"\"\n");
    struct Case {
        const char* what;
        std::vector<std::string> parts;
        // How many times the fake server sends its parts. Copies must add nothing: 30 rounds of
        // the same two parts still give 4 clients.
        int nRepeat;
        bool bForged, bSilent;
        ProtocolFamily family; // as the record has it before
        int nPlayers;          // -1: no answer
        std::size_t nClients;
    };
    // Cutting at find("foot") + 2 splits the first client's name into "fo" and "ot", so the parts
    // have to be joined before lines are read. The cut after the first newline puts the server
    // info in one part and the clients in the other. In the last case a maxclients that is no
    // number makes the whole reply count as no answer.
    const Case cases[] = {
        {"one datagram", {full}, 1, false, false, ProtocolFamily::QuakeWorld, 3, 4},
        {"two, split inside a line", Split(full, full.find("foot") + 2), 1, false, false,
         ProtocolFamily::QuakeWorld, 3, 4},
        {"two, unknown family", Split(full, full.find('\n') + 1), 1, false, false,
         ProtocolFamily::Unknown, 3, 4},
        {"a flood of copies", Split(full, 40), 30, false, false, ProtocolFamily::QuakeWorld, 3, 4},
        {"more parts than taken", tooMany, 1, false, false, ProtocolFamily::QuakeWorld,
         CQwStatusText::kMaxDatagrams - 1, CQwStatusText::kMaxDatagrams - 1},
        {"from another port", {full}, 1, true, false, ProtocolFamily::QuakeWorld, -1, 0},
        {"silent", {full}, 1, false, true, ProtocolFamily::QuakeWorld, -1, 0},
        {"server info broken",
         {"\\maxclients\\many\n"},
         1,
         false,
         false,
         ProtocolFamily::QuakeWorld,
         -1,
         0},
    };
    std::vector<std::unique_ptr<FakeQwServer>> servers;
    // The run is given raw pointers to these records. Holding them by unique_ptr keeps the
    // addresses valid while the vector grows, and declaring them before the run makes them outlive
    // it.
    std::vector<std::unique_ptr<CServerInfo>> records;
    CProbeRun run(QueryOnly(), m_clock);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        servers.push_back(std::make_unique<FakeQwServer>(TestHost(int(i) + 1), 0, 20000));
        FakeQwServer& server = *servers.back();
        ASSERT_TRUE(server.Ok());
        server.SetStatusParts(c.parts);
        server.SetRepeat(c.nRepeat);
        if (c.bForged) {
            ASSERT_TRUE(server.SetForgedSource());
        }
        if (c.bSilent)
            server.SetSilent(true);
        records.push_back(QwRecord(TestHost(int(i) + 1), server.Port(), c.family));
        run.Add(records.back().get());
    }
    RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CServerInfo& info = *records[i];
        SCOPED_TRACE(c.what);
        // This holds for the unanswered cases too: neither silence nor a reply from the wrong port
        // brings a second request.
        EXPECT_EQ(servers[i]->StatusRequests(), 1) << "one exchange";
        if (c.nPlayers < 0) {
            EXPECT_TRUE(Unanswered(info));
            EXPECT_EQ(info.m_family, c.family) << "silence keeps the family";
            continue;
        }
        EXPECT_FALSE(info.m_bNoResponse);
        EXPECT_EQ(info.m_family, ProtocolFamily::QuakeWorld);
        // The fake server's StatusText puts this mod name in the server info, and it must replace
        // the "old mod" set by QwRecord.
        EXPECT_EQ(info.m_strModName, "ktx");
        EXPECT_EQ(info.m_nPlayers, c.nPlayers);
        // Fatal on a mismatch, because the checks below index the players up to 3.
        ASSERT_EQ(info.m_players.size(), c.nClients);
        // The client count tells the cases built from kClients from the one with too many parts,
        // which has another host, map and player limit.
        if (c.nClients != kClients.size())
            continue;
        EXPECT_EQ(info.m_strHostName, "Fake \x90QW\x91");
        EXPECT_EQ(info.m_strMapName, "e1m2");
        EXPECT_EQ(info.m_nMaxPlayers, 8);
        EXPECT_EQ(info.m_players[0].name, "\xE2\xE9\xE7"
                                          "foot");
        EXPECT_EQ(info.m_players[0].nFrags, 25);
        EXPECT_EQ(info.m_players[0].nPants, 11);
        EXPECT_TRUE(info.m_players[1].bSpectator);
        // The spectator prefix is taken off the name: "\s\eye" is stored as "eye".
        EXPECT_EQ(info.m_players[1].name, "eye");
        EXPECT_TRUE(info.m_players[2].bBot);
        // The name is kept byte for byte: both backslashes stay, nothing is unescaped, and the
        // control bytes are not filtered out.
        EXPECT_EQ(info.m_players[3].name, "$(reboot);`x` \\\\ \x01\x7F");
        // The rule is looked up by key, so the test does not depend on the order in which rules
        // are stored.
        bool bStatus = false;
        for (const ServerRule& rule : info.m_rules)
            bStatus = bStatus || (rule.key == "status" && rule.value == "Standby");
        EXPECT_TRUE(bStatus);
    }
}

// What a server tells in an odd serverinfo field is no reason to call it
// silent: the first of a repeated key, a missing value as empty, long fields
// cut, a datagram longer than any reply may be cut at the reply's bound.
TEST_F(ProbeRunQuakeWorld, AServerWithAnOddServerInfoFieldAnswers) {
    std::string manyRules;
    // The keys r0 to r1099 all differ, so dropping repeated keys cannot be what keeps the stored
    // rules within kMaxRules.
    for (int i = 0; i < 1100; ++i)
        manyRules += "\\r" + std::to_string(i) + "\\x";
    const std::string clients = "1 2 3 40 \"p\" \"\" 0 0 \"\"\n";
    struct Case {
        const char* what;
        std::string text;
        std::string hostName;
    };
    // In the empty key case the pair of "" and "v" must be consumed whole, or the map key after it
    // would be read as a value. The 60,000-byte name comes after the map, so the map survives when
    // the datagram is cut. That text has no newline and no clients, and still counts as an answer.
    const Case cases[] = {
        {"a key twice", "\\hostname\\first\\map\\dm2\\hostname\\second\n" + clients, "first"},
        {"a key without a value", "\\map\\dm2\\hostname\n" + clients, ""},
        {"an empty key", "\\hostname\\h\\\\v\\map\\dm2\n" + clients, "h"},
        {"1,100 rules", "\\hostname\\h\\map\\dm2" + manyRules + "\n" + clients, "h"},
        {"a 60,000-byte host name", "\\map\\dm2\\hostname\\" + std::string(60000, 'n'),
         std::string(CKeyValueReader::kMaxValueSize, 'n')},
    };
    std::vector<std::unique_ptr<FakeQwServer>> servers;
    std::vector<std::unique_ptr<CServerInfo>> records;
    CProbeRun run(QueryOnly(), m_clock);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        servers.push_back(std::make_unique<FakeQwServer>(TestHost(int(i) + 20), 0, 20000));
        ASSERT_TRUE(servers.back()->Ok());
        servers.back()->SetStatusParts({cases[i].text});
        // The family starts as Unknown, so the QuakeWorld family checked below can only have been
        // learned from the reply.
        records.push_back(
            QwRecord(TestHost(int(i) + 20), servers.back()->Port(), ProtocolFamily::Unknown));
        run.Add(records.back().get());
    }
    RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const CServerInfo& info = *records[i];
        EXPECT_FALSE(info.m_bNoResponse);
        EXPECT_EQ(info.m_family, ProtocolFamily::QuakeWorld);
        EXPECT_EQ(info.m_strHostName, cases[i].hostName);
        EXPECT_EQ(info.m_strMapName, "dm2");
        EXPECT_LE(info.m_rules.size(), static_cast<std::size_t>(kMaxRules));
    }
}

// On the manual clock: the parts of one reply are gathered until a quiet
// after the last, never past one wait after the first; a part after that
// is not taken.
TEST_F(ProbeRunQuakeWorld, TheGatheringEndsAfterAQuietOrOneWait) {
    const std::string info = FakeQwServer::StatusText("Timed", "dm3", 8, {});
    // Wraps text as a status datagram: four 0xFF bytes, 'n', the text and a closing zero. The zero
    // is added as a one-character string because a zero inside a literal would end the conversion
    // to std::string.
    const auto part = [](const std::string& text) {
        const std::string bytes = std::string("\xFF\xFF\xFF\xFFn") + text + std::string(1, '\0');
        return Bytes(bytes.begin(), bytes.end());
    };
    // The number goes into both the frags and the name, so no two parts are alike and none is
    // dropped as a copy.
    const auto client = [](int n) {
        return "1 " + std::to_string(n) + " 0 10 \"p" + std::to_string(n) + "\" \"\" 0 0 \"\"\n";
    };
    struct Case {
        const char* what;
        std::vector<int> gapsMs; // each later part after the one before
        std::size_t nTaken;      // client parts taken
    };
    // Counted from the first part, the later ones come at 90 and 180 ms, then at 90 and 210, then
    // at 90, 180, 270 and 360. In the second case the 120 ms gap outlasts the quiet. In the third
    // no gap does, but 360 is past the 300 ms wait, so three are taken.
    const Case cases[] = {
        {"parts within the quiet", {90, 90}, 2},
        {"a part after the quiet", {90, 120}, 1},
        {"parts up to one wait after the first", {90, 90, 90, 90}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CManualPacedClock clock;
        CSink sink(TestHost(1));
        ASSERT_TRUE(sink.Ok());
        auto record = QwRecord(TestHost(1), sink.Port(), ProtocolFamily::QuakeWorld);
        CProbeRun run(QueryOnly(300), clock);
        run.Add(record.get());
        run.Process(Ready{}, clock.Now());
        const std::vector<Bytes> asked = sink.Take(1000);
        ASSERT_EQ(asked.size(), 1u) << "status 183 alone";
        EXPECT_EQ(asked[0], Bytes(kQwStatusRequest, kQwStatusRequest + kQwStatusRequestSize));
        sink.Reply(part(info));
        // Only the clock is manual; the sockets are real. The datagram has to have arrived before
        // Process is called, or the run would see an empty socket at that time.
        AwaitReply(run);
        run.Process(Ready{}, clock.Now());
        for (std::size_t i = 0; i < c.gapsMs.size(); ++i) {
            ASSERT_FALSE(run.Finished());
            // The clock moves before the part is sent, so a late part is already waiting in the
            // socket when the run looks past its deadline, and it must still be left out.
            clock.Advance(std::chrono::milliseconds(c.gapsMs[i]));
            sink.Reply(part(client(int(i))));
            AwaitReply(run);
            run.Process(Ready{}, clock.Now());
        }
        // One second exceeds both the quiet and the 300 ms wait, so a gathering that is still
        // open, as in the first case, has to end in this one turn.
        clock.Advance(1s);
        run.Process(Ready{}, clock.Now());
        ASSERT_TRUE(run.Finished());
        EXPECT_FALSE(record->m_bNoResponse);
        EXPECT_EQ(record->m_strHostName, "Timed");
        EXPECT_EQ(record->m_players.size(), c.nTaken);
    }
}

// A server known to speak NetQuake is asked the 12-byte request alone;
// QuakeWorld datagrams from it answer nothing it was asked and never make
// it a QuakeWorld server, before its reply, during its walk or in its place.
TEST_F(ProbeRunQuakeWorld, UnaskedQuakeWorldDatagramsLeaveANetQuakeServerOne) {
    // Host, map and player all differ from those in the NetQuake replies, so anything taken from
    // this datagram would show in the record.
    const std::string qwText =
        std::string("\xFF\xFF\xFF\xFFn") +
        FakeQwServer::StatusText("QW name", "dm6", 8, {"1 5 2 30 \"qw\" \"\" 1 2 \"\""}) +
        std::string(1, '\0');
    const Bytes qwStatus(qwText.begin(), qwText.end());
    const Bytes qwPing = {0xFF, 0xFF, 0xFF, 0xFF, 'l'};
    // Where the unasked datagram is put in: ahead of the valid reply, ahead of the answer to a
    // player request, or with no valid reply at all.
    enum class At { BeforeReply, InTheWalk, InsteadOfReply };
    struct Case {
        const char* what;
        Bytes datagram;
        At at;
        ProtocolFamily after;
        const char* host;
        std::size_t nPlayers;
    };
    const Case cases[] = {
        {"status before the reply", qwStatus, At::BeforeReply, ProtocolFamily::NetQuake, "NQ name",
         1},
        {"a ping's answer before the reply", qwPing, At::BeforeReply, ProtocolFamily::NetQuake,
         "NQ name", 1},
        {"status in the walk", qwStatus, At::InTheWalk, ProtocolFamily::NetQuake, "NQ name", 1},
        // Unanswered: still the NetQuake server it answered as before.
        {"status in place of the reply", qwStatus, At::InsteadOfReply, ProtocolFamily::NetQuake, "",
         0},
    };
    fixtures::FakeDetailsServer::Player player;
    player.name = "nq";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CManualPacedClock clock;
        CSink sink(TestHost(++n));
        ASSERT_TRUE(sink.Ok());
        auto record = QwRecord(sink.Address(), sink.Port(), ProtocolFamily::NetQuake);
        // Emptied so that the count checked at the end holds only players this run added, which is
        // none in the last case.
        record->m_players.clear();
        CProbeRun run(QueryOnly(300), clock);
        run.Add(record.get());
        run.Process(Ready{}, clock.Now());
        std::vector<Bytes> received = sink.Take(1000);
        ASSERT_EQ(received.size(), 1u);
        ASSERT_EQ(received[0].size(), 12u) << "the 12-byte request alone";
        // Delivers one datagram and lets the run handle it without moving the clock, so no wait
        // can expire between the foreign datagram and the real reply.
        const auto send = [&](const Bytes& datagram) {
            sink.Reply(datagram);
            AwaitReply(run);
            run.Process(Ready{}, clock.Now());
        };
        if (c.at != At::InTheWalk)
            send(c.datagram);
        // The reply announces one player, which gives the walk a player to ask for.
        if (c.at != At::InsteadOfReply)
            send(fixtures::FakeQuakeServer::BuildReply(sink.Address(), "NQ name", "e1m1", 1, 8));
        bool bUnasked = c.at == At::InTheWalk;
        // The turns are bounded so that a run that never ends fails the assertion below instead of
        // hanging the test.
        for (int turn = 0; turn < 200 && !run.Finished(); ++turn) {
            bool bReplied = false;
            for (const Bytes& d : sink.Take(5)) {
                received.push_back(d);
                // A six-byte request with code 3 asks for one player, whose number is in the last
                // byte and is handed to the reply builder.
                if (d.size() == 6 && d[0] == 0x80 && d[4] == 3) {
                    // The walk's request: first the foreign datagram, then
                    // the answer.
                    if (bUnasked) {
                        sink.Reply(c.datagram);
                        bUnasked = false;
                    }
                    sink.Reply(fixtures::FakeDetailsServer::PlayerReply(d[5], player));
                    bReplied = true;
                }
            }
            // With nothing to answer, the clock jumps straight to the run's next deadline, so
            // waits expire without real time passing. It never moves backwards, and kNeverDue is
            // not taken as a time.
            if (bReplied)
                AwaitReply(run);
            else if (run.NextDue() > clock.Now() && run.NextDue() != kNeverDue)
                clock.Set(run.NextDue());
            run.Process(Ready{}, clock.Now());
        }
        ASSERT_TRUE(run.Finished());
        // The flag is cleared only when a player request arrives, so this fails if the walk was
        // never reached and the case tested nothing.
        EXPECT_FALSE(bUnasked) << "the walk ran";
        EXPECT_EQ(record->m_family, c.after);
        EXPECT_EQ(record->m_strHostName, c.host);
        EXPECT_EQ(record->m_players.size(), c.nPlayers);
        if (!record->m_players.empty()) {
            EXPECT_EQ(record->m_players[0].name, "nq");
        }
        // The list holds the first request and those taken in the later turns, so a switch to the
        // QuakeWorld request after an unanswered wait would be caught as well.
        const Bytes status23(kQwStatusRequest, kQwStatusRequest + kQwStatusRequestSize);
        for (const Bytes& d : received)
            EXPECT_NE(d, status23) << "never asked as a QuakeWorld server";
    }
}
