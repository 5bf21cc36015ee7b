// What a real QuakeWorld server says, read by the QuakeWorld readers: its
// heartbeat to a master, its status reply and its ping reply.
#include "app/RunDriver.h"
#include "probe/DetailsRun.h"
#include "probe/ProbeRun.h"
#include "probe/QueryPace.h"
#include "probe/QwStatus.h"
#include "servers/MatchState.h"
#include "servers/WaysIn.h"
#include "tests/probe/MvdsvServer.h"
#include "tools/fixtures/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr const char* kMasterAddress = "127.0.23.2";

struct Datagram {
    std::vector<std::uint8_t> bytes;
    std::uint16_t fromPort = 0;
};

// The next datagram on fd within waitMs.
bool Receive(int fd, int waitMs, Datagram& out) {
    pollfd item{fd, POLLIN, 0};
    if (poll(&item, 1, waitMs) <= 0)
        return false;
    std::uint8_t buffer[4096];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n =
        recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0)
        return false;
    out.bytes.assign(buffer, buffer + n);
    out.fromPort = ntohs(from.sin_port);
    return true;
}

bool SendTo(int fd, const char* address, std::uint16_t port, const void* data, std::size_t size) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, address, &to.sin_addr);
    return sendto(fd, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(size);
}

TEST(MvdsvServer, HeartbeatsStatusAndPingAreWhatTheReadersExpect) {
    if (!CMvdsvServer::Available())
        GTEST_SKIP() << "needs Debian's mvdsv and ktx";
    const int master = fixtures::BindLoopback(kMasterAddress, 0, SOCK_DGRAM);
    ASSERT_GE(master, 0);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(master, reinterpret_cast<sockaddr*>(&local), &length);
    const std::string masterText =
        std::string(kMasterAddress) + ":" + std::to_string(ntohs(local.sin_port));

    CMvdsvServer server;
    std::string why;
    ASSERT_TRUE(server.Start("Varn QW", masterText.c_str(), why)) << why;

    // The heartbeat: "a\n<sequence>\n<active clients>\n" from the game port.
    bool bHeartbeat = false;
    Datagram datagram;
    while (!bHeartbeat && Receive(master, 3000, datagram)) {
        const std::string text(datagram.bytes.begin(), datagram.bytes.end());
        bHeartbeat = text.rfind("a\n", 0) == 0 && datagram.fromPort == server.Port();
    }
    EXPECT_TRUE(bHeartbeat) << server.Log();

    const int client = fixtures::BindLoopback("127.0.23.1", 0, SOCK_DGRAM);
    ASSERT_GE(client, 0);
    ASSERT_TRUE(
        SendTo(client, "127.0.23.1", server.Port(), kQwStatusRequest, kQwStatusRequestSize));
    CQwStatusText status;
    while (Receive(client, 1000, datagram) && !status.Full()) {
        ASSERT_TRUE(status.Take(datagram.bytes.data(), datagram.bytes.size()));
        if (!status.Text().empty() && status.Text().back() == '\n')
            break;
    }
    const std::string& text = status.Text();
    ASSERT_FALSE(text.empty()) << server.Log();
    EXPECT_EQ(text.front(), '\\');
    for (const char* pair : {"\\hostname\\Varn QW", "\\map\\varn", "\\*gamedir\\ktx",
                             "\\maxclients\\", "\\status\\Standby"})
        EXPECT_NE(text.find(pair), std::string::npos) << pair << " in " << text;
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // The request with the stream and client-type bits gets the whole
    // answer of the older request: a game server of mvdsv's.
    QwStatus parsed;
    ASSERT_TRUE(ParseQwStatus(text, parsed)) << text;
    EXPECT_EQ(parsed.kind, ServerKind::Game);
    EXPECT_TRUE(parsed.bMvdsv);
    EXPECT_EQ(parsed.info.nMaxPlayers.value_or(0), 24) << text;

    // The ping without ICMP: "k\n" answered by the one byte 'l'.
    const char ping[] = "\xFF\xFF\xFF\xFFk\n";
    ASSERT_TRUE(SendTo(client, "127.0.23.1", server.Port(), ping, sizeof ping - 1));
    ASSERT_TRUE(Receive(client, 1000, datagram));
    EXPECT_EQ(datagram.bytes, std::vector<std::uint8_t>{'l'});
    close(client);
    close(master);
}

// A server of unknown family, as one typed in: the exchange of three
// queries finds it speaking QuakeWorld and fills the record from its
// status; asked again, it gets status 183 alone and answers that. With no
// echo socket its ping is that of "k" and "l", which it answers every time.
TEST(MvdsvServer, IsProbedAsAQuakeWorldServerWithItsServerInfo) {
    if (!CMvdsvServer::Available())
        GTEST_SKIP() << "needs Debian's mvdsv and ktx";
    CMvdsvServer server;
    std::string why;
    ASSERT_TRUE(server.Start("Varn QW duel", nullptr, why)) << why;
    CServerInfo info;
    // Bound to every address, it answers from the one its kernel picks for
    // the way back: 127.0.0.1 on loopback.
    ParseServerText("127.0.0.1", 9, info.m_addr);
    info.m_addr.port = server.Port();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ProbeOptions options;
        options.bEchoSocket = false;
        options.nPings = 3;
        options.nPingWaitMs = 500;
        options.nQueryWaitMs = 500;
        info.m_nTimeouts = 7;
        // Asked again at once: each round on a clock, and pace, of its own.
        CPacedClock clock(RealClock());
        CProbeRun run(options, clock);
        run.Add(&info);
        CRunDriver driver(run.Clock());
        driver.Add(run);
        for (int i = 0; i < 1000 && !run.Finished(); ++i)
            driver.Turn(10);
        ASSERT_TRUE(run.Finished());
        EXPECT_FALSE(info.m_bNoResponse) << server.Log();
        EXPECT_EQ(info.m_family, ProtocolFamily::QuakeWorld);
        EXPECT_EQ(info.m_strHostName, "Varn QW duel");
        EXPECT_EQ(info.m_strMapName, "varn");
        EXPECT_EQ(info.m_strModName, "ktx");
        EXPECT_GT(info.m_nMaxPlayers, 0);
        EXPECT_EQ(info.m_nPlayers, 0);
        EXPECT_EQ(info.m_nTimeouts, 0) << "every k answered";
        EXPECT_GE(info.m_nPing, 0);
        EXPECT_LT(info.m_nPing, 500);
        bool bVersion = false;
        bool bStatus = false;
        for (const ServerRule& rule : info.m_rules) {
            bVersion = bVersion || (rule.key == "*version" && rule.value.find("MVDSV") == 0);
            bStatus = bStatus || (rule.key == "status" && rule.value == "Standby");
        }
        EXPECT_TRUE(bVersion && bStatus);
    }
}

// Its details, as the details window asks them: one status 183 a round, the
// server info as rules, KTX's match state among them.
TEST(MvdsvServer, ItsDetailsHoldTheServerInfoAndTheMatchState) {
    CPacedClock clock(RealClock());
    if (!CMvdsvServer::Available())
        GTEST_SKIP() << "needs Debian's mvdsv and ktx";
    CMvdsvServer server;
    std::string why;
    ASSERT_TRUE(server.Start("Varn details", nullptr, why)) << why;
    CServerInfo info;
    ParseServerText("127.0.0.1", 9, info.m_addr);
    info.m_addr.port = server.Port();
    info.m_family = ProtocolFamily::QuakeWorld;
    DetailsOptions options;
    options.nRequestWaitMs = 500;
    options.nRounds = 1;
    CDetailsRun run(info, options, clock);
    CRunDriver driver(RealClock());
    driver.Add(run);
    for (int i = 0; i < 1000 && !run.Finished(); ++i)
        driver.Turn(10);
    ASSERT_TRUE(run.Finished());
    const ServerDetails& details = run.Details();
    EXPECT_TRUE(details.bEverAnswered) << server.Log();
    EXPECT_EQ(details.server.m_strHostName, "Varn details");
    EXPECT_TRUE(details.players.empty());
    bool bStatus = false;
    for (const RuleDetails& rule : details.rules)
        bStatus = bStatus ||
                  (std::string(rule.szName) == "status" && std::string(rule.szValue) == "Standby");
    EXPECT_TRUE(bStatus);
    EXPECT_EQ(run.RequestsSent(), 1);
}

} // namespace

// What a real server tells of its ways in and its match, read as the list
// reads it: needpass from its passwords (players 1, spectators 2), the
// spectator slots (none told at 0), and KTX's match status.
TEST(MvdsvServer, TellsItsPasswordsSpectatorSlotsAndMatch) {
    if (!CMvdsvServer::Available())
        GTEST_SKIP() << "needs Debian's mvdsv and ktx";
    struct Case {
        const char* what;
        QStringList args;
        int needpass;
        bool bSpectate;
    };
    const Case cases[] = {
        {"open", {"+maxspectators", "2"}, 0, true},
        {"players' password", {"+password", "pw", "+maxspectators", "2"}, kNeedPassPlayer, true},
        {"both passwords, no spectator slots",
         {"+password", "pw", "+spectator_password", "sp", "+maxspectators", "0"},
         kNeedPassPlayer | kNeedPassSpectator,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMvdsvServer server;
        server.SetExtraArgs(c.args);
        std::string why;
        ASSERT_TRUE(server.Start("Varn ways", nullptr, why)) << why;
        CServerInfo info;
        ParseServerText("127.0.0.1", 9, info.m_addr);
        info.m_addr.port = server.Port();
        info.m_family = ProtocolFamily::QuakeWorld;
        ProbeOptions options;
        options.bEchoSocket = false;
        options.nPings = 1;
        options.nPingWaitMs = 500;
        options.nQueryWaitMs = 500;
        CPacedClock clock(RealClock());
        CProbeRun run(options, clock);
        run.Add(&info);
        CRunDriver driver(run.Clock());
        driver.Add(run);
        for (int i = 0; i < 1000 && !run.Finished(); ++i)
            driver.Turn(10);
        ASSERT_TRUE(run.Finished());
        ASSERT_FALSE(info.m_bNoResponse) << server.Log();
        EXPECT_EQ(NeedPassBits(info), c.needpass);
        EXPECT_EQ(NeedsPassword(info, WayIn::Join), (c.needpass & kNeedPassPlayer) != 0);
        EXPECT_EQ(OffersWay(info, WayIn::Spectate), c.bSpectate);
        EXPECT_EQ(MatchStatusOf(info), "Standby");
        EXPECT_FALSE(MatchInProgress(info));
        // Debian's KTX 1.42 tells no "mode" in its info on a fresh map:
        // the list shows none rather than a guess.
        EXPECT_EQ(MatchModeOf(info), "");
    }
}

namespace {
// What the server answers a client that connects as a spectator with the
// given value of "spectator": 'j' when it takes the client, 'n' and its
// reason when it turns it away; "" when nothing came.
std::string ConnectAsSpectator(int client, std::uint16_t port, const std::string& spectator) {
    const char challengeRequest[] = "\xFF\xFF\xFF\xFFgetchallenge\n";
    if (!SendTo(client, "127.0.23.3", port, challengeRequest, sizeof challengeRequest - 1))
        return {};
    Datagram reply;
    if (!Receive(client, 3000, reply) || reply.bytes.size() < 6 || reply.bytes[4] != 'c')
        return {};
    // The challenge is a signed number.
    std::string challenge;
    for (std::size_t i = 5; i < reply.bytes.size() &&
                            (std::isdigit(reply.bytes[i]) || (i == 5 && reply.bytes[i] == '-'));
         ++i)
        challenge += static_cast<char>(reply.bytes[i]);
    const std::string connect = "\xFF\xFF\xFF\xFF"
                                "connect 28 4242 " +
                                challenge + " \"\\name\\varn\\spectator\\" + spectator + "\"\n";
    if (!SendTo(client, "127.0.23.3", port, connect.data(), connect.size()))
        return {};
    if (!Receive(client, 3000, reply) || reply.bytes.size() < 5)
        return {};
    return std::string(reply.bytes.begin() + 4, reply.bytes.end());
}
} // namespace

// A spectator password is the value of "spectator", as the client gets it
// from Varn's password file: the server takes a spectator who gives it and
// turns away one who gives "1" alone.
TEST(MvdsvServer, TakesASpectatorByThePasswordInItsSpectatorValue) {
    if (!CMvdsvServer::Available())
        GTEST_SKIP() << "needs Debian's mvdsv and ktx";
    CMvdsvServer server;
    server.SetExtraArgs({"+spectator_password", "sp", "+maxspectators", "2"});
    std::string why;
    ASSERT_TRUE(server.Start("Varn spectators", nullptr, why)) << why;
    const int client = fixtures::BindLoopback("127.0.23.3", 0, SOCK_DGRAM);
    ASSERT_GE(client, 0);
    const std::string refused = ConnectAsSpectator(client, server.Port(), "1");
    EXPECT_EQ(refused.substr(0, 1), "n") << refused << server.Log();
    const std::string taken = ConnectAsSpectator(client, server.Port(), "sp");
    EXPECT_EQ(taken.substr(0, 1), "j") << taken << server.Log();
    close(client);
}
