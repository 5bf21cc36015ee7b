// The master query's timing on a clock the test moves, against a socket on
// loopback that stands for the master: the silence that ends it, started
// anew by each list datagram and by nothing else, and the limit of the
// whole exchange.
#include "platform/os/Clock.h"
#include "platform/os/PollWait.h"
#include "sources/MasterQuery.h"
#include "tools/fixtures/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;
using Outcome = CMasterQuery::Outcome;

const std::string kHeader = "\xFF\xFF\xFF\xFFgetserversResponse";

// A list datagram of one server, 127.0.9.n:26000, without the end marker.
std::string Part(int n) {
    // The last two bytes are port 26000, 0x6590, high byte first. 0x90 needs its cast because 144
    // does not fit a signed char, and a braced list rejects such a constant.
    return kHeader +
           std::string{'\\', 127, 0, 9, static_cast<char>(n), 0x65, static_cast<char>(0x90)};
}

// The master's socket: takes the request, answers whoever asked.
class CMasterSocket {
public:
    // Port 0 lets the system choose a free port, which BindLoopback writes to m_port. The tests
    // build the query's host text from it.
    explicit CMasterSocket(const std::string& address)
        : m_fd(fixtures::BindLoopback(address, 0, SOCK_DGRAM, &m_port)) {}
    ~CMasterSocket() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Ok() const { return m_fd >= 0; }
    std::uint16_t Port() const { return m_port; }
    // Waits at most a second, so a query that sends nothing fails the test and does not hang it.
    // The sender's address is kept, and Send() depends on it: this call must have succeeded first.
    bool TakeRequest() {
        pollfd item{m_fd, POLLIN, 0};
        if (poll(&item, 1, 1000) <= 0)
            return false;
        char buffer[256];
        // recvfrom reads this length as the room available and overwrites it with the length used,
        // so it is set anew before each call.
        m_fromLength = sizeof m_from;
        return recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&m_from),
                        &m_fromLength) > 0;
    }
    void Send(const std::string& datagram) {
        sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&m_from),
               m_fromLength);
    }

private:
    // Must stay declared before m_fd. Members are initialized in this order, so the 0 is stored
    // first and BindLoopback then writes the real port over it. The other way round, the 0 would
    // wipe out the port.
    std::uint16_t m_port = 0;
    int m_fd;
    sockaddr_storage m_from{};
    socklen_t m_fromLength = 0;
};
} // namespace

TEST(MasterTiming, SilenceEndsTheQueryAndEachListDatagramStartsItAnew) {
    struct Datagram {
        std::chrono::milliseconds at;
        bool bList; // a list datagram, or something else from the master
    };
    struct Case {
        const char* what;
        std::vector<Datagram> datagrams;
        std::chrono::milliseconds end;
        Outcome outcome;
        std::size_t servers;
    };
    // A silence of 300 ms, and at most 1,000 ms for the whole exchange.
    const Case cases[] = {
        {"silent", {}, 300ms, Outcome::Silent, 0},
        {"a list datagram starts the silence anew", {{200ms, true}}, 500ms, Outcome::Partial, 1},
        {"two of them, twice", {{200ms, true}, {450ms, true}}, 750ms, Outcome::Partial, 2},
        {"a datagram that is no list reply does not", {{200ms, false}}, 300ms, Outcome::Silent, 0},
        {"the whole exchange is cut at its limit",
         {{250ms, true}, {500ms, true}, {750ms, true}},
         1000ms,
         Outcome::Partial,
         3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string address = "127.0.9." + std::to_string(100 + ++n);
        CMasterSocket master(address);
        ASSERT_TRUE(master.Ok());
        CManualClock clock;
        MasterQueryOptions options;
        options.nWaitMs = 300;
        options.nMaxTotalMs = 1000;
        // The manual clock stands still until it is set, so the query is created at exactly t0 and
        // the due times below can be compared without any tolerance.
        const TimePoint t0 = clock.Now();
        const std::string host = address + ":" + std::to_string(master.Port());
        CMasterQuery query(host.c_str(), {"DarkPlaces-Quake"}, options, clock);
        ASSERT_FALSE(query.Resolving()) << "a dotted quad is its own answer";
        ASSERT_TRUE(master.TakeRequest());
        EXPECT_EQ(query.Fds().size(), 1u);
        int nList = 0;
        for (const Datagram& d : c.datagrams) {
            master.Send(d.bList ? Part(++nList) : std::string("\xFF\xFF\xFF\xFFprint\nhello\n"));
            Ready ready;
            // The socket is waited on in real time, before the manual clock moves. The datagram
            // has then truly arrived when Process() is told that it is d.at.
            PollWaits(query.Fds(), 1000, ready);
            clock.Set(t0 + d.at);
            query.Process(ready, clock.Now());
            ASSERT_FALSE(query.Finished());
        }
        EXPECT_EQ(query.NextDue(), t0 + c.end);
        // One nanosecond early the query must still be open, and at the instant itself it must be
        // over. Together the two checks pin the end exactly. The empty Ready means that time alone
        // ends it.
        clock.Set(t0 + c.end - 1ns);
        query.Process(Ready{}, clock.Now());
        EXPECT_FALSE(query.Finished());
        clock.Set(t0 + c.end);
        query.Process(Ready{}, clock.Now());
        EXPECT_TRUE(query.Finished());
        EXPECT_EQ(query.GetOutcome(), c.outcome);
        EXPECT_EQ(query.Servers().size(), c.servers);
        // A finished query has no due time and no sockets, so a driver has nothing left to wait
        // for.
        EXPECT_EQ(query.NextDue(), kNeverDue);
        EXPECT_TRUE(query.Fds().empty());
    }
}

TEST(MasterTiming, StopEndsItWhateverFallsDueLater) {
    CMasterSocket master("127.0.9.120");
    ASSERT_TRUE(master.Ok());
    CManualClock clock;
    const std::string host = "127.0.9.120:" + std::to_string(master.Port());
    CMasterQuery query(host.c_str(), {"DarkPlaces-Quake"}, {}, clock);
    ASSERT_TRUE(master.TakeRequest());
    master.Send(Part(1));
    Ready ready;
    PollWaits(query.Fds(), 1000, ready);
    query.Process(ready, clock.Now());
    query.Stop();
    EXPECT_TRUE(query.Finished());
    EXPECT_EQ(query.GetOutcome(), Outcome::Stopped);
    EXPECT_TRUE(query.Fds().empty());
    // An hour is far past the silence that was still running when Stop() was called. Processing
    // then must not turn Stopped into Partial.
    clock.Advance(1h);
    query.Process(Ready{}, clock.Now());
    EXPECT_EQ(query.GetOutcome(), Outcome::Stopped);
    EXPECT_EQ(query.Servers().size(), 1u) << "what came stays";
}
