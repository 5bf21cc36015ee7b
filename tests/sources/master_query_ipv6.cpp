// Masters over IPv6: getserversExt to a master's IPv6 address and its reply
// with entries of both families, replies only from that address and port,
// a name of both families asked over both, and the reply reader's cases.
#include "app/RunDriver.h"
#include "servers/ServerAddress.h"
#include "sources/MasterQuery.h"
#include "sources/MasterReply.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/LoopbackSocket.h"
#include "tools/fixtures/ProcessTools.h"

#include <QTemporaryDir>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
using fixtures::FakeMaster;
using fixtures::MasterEntry;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kGames = {"DarkPlaces-Quake", "FTE-Quake"};

std::vector<std::string> Texts(const std::vector<ServerAddress>& servers) {
    std::vector<std::string> texts;
    for (const ServerAddress& a : servers)
        texts.push_back(ServerText(a));
    return texts;
}

// A new driver each turn is enough, as the query carries its own state. Passing limitMs ends the
// loop silently, so the callers check the outcome.
void Drive(CMasterQuery& query, int limitMs = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!query.Finished() && Clock::now() < end) {
        CRunDriver driver(RealClock());
        driver.Add(query);
        driver.Turn();
    }
}

// The total of 6000 ms is below the limit of Drive, which lets the query end by its own rules
// first.
MasterQueryOptions Quick() {
    MasterQueryOptions options;
    options.nWaitMs = 300;
    options.nMaxTotalMs = 6000;
    return options;
}

TEST(MasterQueryIpv6, AsksGetserversExtAndTakesBothFamiliesFromTheReply) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    FakeMaster master("::1");
    ASSERT_TRUE(master.Ok());
    master.SetEntriesPerDatagram(2);
    // Three of these seven stay: the first, the IPv4 one and ::1. The multicast ff02::1, the
    // unspecified address, the repeated 2001:db8::1 and the entry with port 0 are dropped.
    master.SetList("DarkPlaces-Quake", {{"2001:db8::1", 26000},
                                        {"127.0.6.10", 26001},
                                        {"::1", 26005}, // loopback: real, for the master is too
                                        {"ff02::1", 26000},
                                        {"::", 26000},
                                        {"2001:db8::1", 26000},
                                        {"2001:db8:0:1::5", 0}});
    master.SetList("FTE-Quake", {{"2001:db8::2", 27500}, {"::ffff:192.0.2.7", 26000}});
    CMasterQuery query(master.HostText().c_str(), kGames, Quick(), RealClock());
    Drive(query);
    EXPECT_EQ(query.GetOutcome(), CMasterQuery::Outcome::Complete);
    EXPECT_EQ(master.Requests(), kGames);
    // One flag for each request received: both games were asked for with getserversExt.
    EXPECT_EQ(master.ExtRequests(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(query.HasIpv6());
    EXPECT_EQ(Texts(query.Servers()),
              (std::vector<std::string>{"[2001:db8::1]", "127.0.6.10:26001", "[::1]:26005",
                                        "[2001:db8::2]:27500", "192.0.2.7"}));
}

TEST(MasterQueryIpv6, AReplyFromAnotherPortIsNotTheMasters) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    FakeMaster master("::1");
    ASSERT_TRUE(master.Ok());
    master.SetList("DarkPlaces-Quake", {{"2001:db8::1", 26000}});
    // The reply holds a usable list but comes from a different port, so the query must end as if
    // the master had said nothing.
    master.SetMode(FakeMaster::Mode::Foreign);
    CMasterQuery query(master.HostText().c_str(), {"DarkPlaces-Quake"}, Quick(), RealClock());
    Drive(query);
    EXPECT_EQ(query.GetOutcome(), CMasterQuery::Outcome::Silent);
    EXPECT_TRUE(query.Servers().empty());
}

TEST(MasterQueryIpv6, APortThatRefusesOverIpv6IsARefusedMaster) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    // The fake master lives only inside the block. It lends a port number that was free a moment
    // ago, and once it is gone nothing should be listening there.
    std::uint16_t port = 0;
    {
        FakeMaster gone("::1");
        ASSERT_TRUE(gone.Ok());
        port = gone.Port();
    }
    // The brackets are needed to tell the port's colon from those of the address.
    CMasterQuery query(("[::1]:" + std::to_string(port)).c_str(), {"DarkPlaces-Quake"}, Quick(),
                       RealClock());
    Drive(query);
    EXPECT_EQ(query.GetOutcome(), CMasterQuery::Outcome::Refused);
}

bool LocalhostHasIpv6() {
    addrinfo hints{};
    // Asking for AF_INET6 alone makes the lookup fail when localhost has only an IPv4 address,
    // which is the very question here.
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    const bool bFound = getaddrinfo("localhost", nullptr, &hints, &result) == 0 && result;
    if (result)
        freeaddrinfo(result);
    return bFound;
}

// Where localhost has no IPv6 address, a child of its own mount namespace
// gets an /etc/hosts that gives it one; 77: no such namespace here.
constexpr int kNoHostsOfItsOwn = 77;

// Gives back the result of fn, or kNoHostsOfItsOwn when localhost could not be given both
// families. For that reason fn must not use 77 as a result of its own.
int WithLocalhostOfBothFamilies(const std::function<int()>& fn) {
    if (LocalhostHasIpv6())
        return fn();
    // Making a mount namespace and mounting in it takes privileges, so an ordinary user stops here
    // and the test is skipped.
    if (!RunningAsRoot())
        return kNoHostsOfItsOwn;
    // The directory and its file are removed when this function returns, so dir has to be declared
    // outside the child's function and outlive the call.
    QTemporaryDir dir;
    const std::string hosts = dir.filePath(QStringLiteral("hosts")).toStdString();
    // The unnamed stream is destroyed at the end of this statement, which writes the file out
    // before the child mounts it.
    std::ofstream(hosts) << "127.0.0.1 localhost\n::1 localhost\n";
    return fixtures::RunInChild(
        [&] {
            // The order matters. The child first leaves the shared mount namespace, then marks
            // every mount private so that the next one cannot spread back to the system, and only
            // then lays the file over /etc/hosts. The last lookup checks that the new file is
            // really used, since a resolver may be set up to look elsewhere.
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(hosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0 ||
                !LocalhostHasIpv6())
                return kNoHostsOfItsOwn;
            return fn();
        },
        false, 15000);
}

// localhost names 127.0.0.1 and ::1: one master on each, on the same port;
// each family's list comes from its own address, over its own request.
TEST(MasterQueryIpv6, ANameOfBothFamiliesIsAskedOverBoth) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    SKIP_UNLESS_LOCALHOST_RESOLVES();
    FakeMaster v6("::1");
    ASSERT_TRUE(v6.Ok());
    // Both masters need the same port because the query is given one name with one port for both
    // families.
    FakeMaster v4("127.0.0.1", v6.Port());
    if (!v4.Ok())
        GTEST_SKIP() << "port " << v6.Port() << " is taken on 127.0.0.1";
    v6.SetList("DarkPlaces-Quake", {{"2001:db8::1", 26000}, {"192.0.2.1", 26000}});
    v4.SetList("DarkPlaces-Quake", {{"192.0.2.1", 26000}, {"192.0.2.2", 26000}});
    const std::string host = "localhost:" + std::to_string(v6.Port());
    // The query may run in a child process, where changes to captured variables would not reach
    // this one. The lambda therefore judges the result itself and hands back only a number.
    const int result = WithLocalhostOfBothFamilies([&] {
        CMasterQuery query(host.c_str(), {"DarkPlaces-Quake"}, Quick(), RealClock());
        Drive(query);
        std::vector<std::string> texts = Texts(query.Servers());
        // Which family's reply comes first is not fixed, so the texts are sorted. "[" sorts after
        // the digits, which puts the IPv6 server last.
        std::sort(texts.begin(), texts.end());
        const bool bListed =
            texts == std::vector<std::string>{"192.0.2.1", "192.0.2.2", "[2001:db8::1]"};
        // 0 is success and 1 a failed check, both distinct from the 77 that stands for a setup
        // that could not be made.
        return query.GetOutcome() == CMasterQuery::Outcome::Complete && bListed ? 0 : 1;
    });
    if (result == kNoHostsOfItsOwn)
        GTEST_SKIP() << "localhost has no IPv6 address here, and no mount namespace can give "
                        "it one";
    EXPECT_EQ(result, 0) << "the query was not complete with both families' servers";
    // Each master saw exactly one request, of the kind for its family: getserversExt over IPv6,
    // plain getservers over IPv4.
    EXPECT_EQ(v6.ExtRequests(), (std::vector<bool>{true}));
    EXPECT_EQ(v4.ExtRequests(), (std::vector<bool>{false}));
}

TEST(MasterReplyExt, ReadsEntriesOfBothFamiliesAndTheEndMarker) {
    const std::string header = "\xFF\xFF\xFF\xFFgetserversExtResponse";
    // The length is passed because the address holds a zero byte, at which a plain C string would
    // end. The port is big-endian: 0x65 * 256 + 0x90 = 25856 + 144 = 26000.
    const std::string v4Entry = std::string("\\\xC0\x00\x02\x01\x65\x90", 7); // 192.0.2.1:26000
    // An IPv6 entry opens with a slash where an IPv4 one has a backslash. With 16 address bytes,
    // here 4 + 11 + 1, and 2 for the port it is 19 bytes long.
    std::string v6Entry = "/";
    v6Entry += std::string("\x20\x01\x0d\xb8", 4) + std::string(11, '\0') + "\x01";
    v6Entry += std::string("\x69\x78", 2); // 27000
    // The marker is as long as an IPv4 entry and starts with the same backslash, so a reader has
    // to look for it before taking the bytes as a server.
    const std::string end = std::string("\\EOT\0\0\0", 7);
    struct Case {
        const char* name;
        std::string datagram;
        MasterReplyKind kind;
        std::vector<std::string> servers;
    };
    // Without an end marker a datagram is Part, even when it breaks off in an entry: 12 of 19
    // bytes are left, and the entries before them still count. The slash opens an entry only under
    // the getserversExt header, and a header wrong in its last letter makes the datagram no reply
    // at all.
    const Case cases[] = {
        {"both, then the end",
         header + v6Entry + v4Entry + end,
         MasterReplyKind::Last,
         {"[2001:db8::1]:27000", "192.0.2.1"}},
        {"a cut IPv6 entry ends the reading",
         header + v4Entry + v6Entry.substr(0, 12),
         MasterReplyKind::Part,
         {"192.0.2.1"}},
        {"a slash in a plain reply is no entry",
         "\xFF\xFF\xFF\xFFgetserversResponse" + v4Entry + v6Entry,
         MasterReplyKind::Part,
         {"192.0.2.1"}},
        {"another header",
         "\xFF\xFF\xFF\xFFgetserversExtResponsX" + v4Entry,
         MasterReplyKind::NotAReply,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> servers;
        const MasterReplyKind kind =
            ParseMasterReply(reinterpret_cast<const std::uint8_t*>(c.datagram.data()),
                             c.datagram.size(), [&](const ServerAddress& a) {
                                 servers.push_back(ServerText(a));
                                 return true;
                             });
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(servers, c.servers);
    }
}

// The fake master picks families by the request's words as dpmaster does,
// so a request that leaves a family out loses its servers here as it would
// there; the program's own request names both.
TEST(MasterRequestExt, TheFamilyWordsPickTheServersListed) {
    const std::string host = TestHost(20);
    FakeMaster master(host);
    ASSERT_TRUE(master.Ok());
    master.SetList("G", {{"192.0.2.1", 26000}, {"2001:db8::1", 26000}});
    // Port 0 lets the kernel choose a free one. All the rows below share this socket.
    const int fd = fixtures::BindLoopback(host, 0, SOCK_DGRAM);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(master.Port());
    ASSERT_EQ(inet_pton(AF_INET, host.c_str(), &to.sin_addr), 1);
    // Sends one request and gathers the servers of all its reply datagrams. It has to read up to
    // the end marker, or what is left of one reply would be counted in the next row.
    const auto ask = [&](const std::string& request) {
        std::vector<std::string> servers;
        // A failed send returns an empty list, which matches no row, so it shows up as a failure.
        if (sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to) != static_cast<ssize_t>(request.size()))
            return servers;
        // Until the end marker, each datagram within a generous wait.
        for (MasterReplyKind kind = MasterReplyKind::Part; kind != MasterReplyKind::Last;) {
            pollfd item{fd, POLLIN, 0};
            // The wait applies to each datagram and not to the whole reply. The text "no end"
            // replaces what was gathered so far, so a reply that breaks off cannot pass for a full
            // list.
            if (poll(&item, 1, 5000) <= 0)
                return std::vector<std::string>{"no end"};
            std::uint8_t datagram[1500];
            const ssize_t n = recv(fd, datagram, sizeof datagram, 0);
            if (n <= 0)
                return std::vector<std::string>{"no end"};
            // Servers add up over the datagrams, and only the kind Last ends the loop.
            kind = ParseMasterReply(datagram, static_cast<std::size_t>(n),
                                    [&](const ServerAddress& a) {
                                        servers.push_back(ServerText(a));
                                        return true;
                                    });
        }
        return servers;
    };
    // The request without any family word. The rows append " ipv4" or " ipv6" to it, or send it as
    // it is.
    const std::string ext = "\xFF\xFF\xFF\xFFgetserversExt G 3 empty full";
    struct Case {
        const char* what;
        std::string request;
        std::vector<std::string> servers;
    };
    // Leaving out both words lists both families, while naming just one loses the other. Plain
    // getservers knows no families and gets the IPv4 server alone.
    const Case cases[] = {
        {"the program's own request", MasterRequestExt("G"), {"192.0.2.1", "[2001:db8::1]"}},
        {"ipv4 alone", ext + " ipv4", {"192.0.2.1"}},
        {"ipv6 alone", ext + " ipv6", {"[2001:db8::1]"}},
        {"neither: both", ext, {"192.0.2.1", "[2001:db8::1]"}},
        {"plain getservers: IPv4 alone",
         "\xFF\xFF\xFF\xFFgetservers G 3 empty full",
         {"192.0.2.1"}},
    };
    // EXPECT lets the loop go on after a mismatch, so that the other rows are still asked and the
    // socket is closed below.
    for (const Case& c : cases)
        EXPECT_EQ(ask(c.request), c.servers) << c.what;
    close(fd);
}

} // namespace
