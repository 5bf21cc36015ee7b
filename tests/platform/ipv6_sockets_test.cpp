// The sockets of the IPv6 family on ::1: datagrams with their source and
// stamp, refusals for the port that refused, the kernel's echo, and the
// guard's word on IPv6 addresses.
#include "platform/os/DatagramSocket.h"
#include "platform/os/EchoSocket.h"
#include "platform/os/NetGuard.h"
#include "tests/common/TestSupport.h"

#include <arpa/inet.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Copies the 16 address bytes as inet_pton lays them out, in network order. A literal that does
// not parse fails the test but does not end it; the caller still gets an address back.
NetIp V6(const char* text) {
    in6_addr address{};
    EXPECT_EQ(inet_pton(AF_INET6, text, &address), 1) << text;
    NetIp::Bytes bytes{};
    std::memcpy(bytes.data(), address.s6_addr, bytes.size());
    return NetIp::V6(bytes);
}

// Waits for the socket's next event: as long as the kernel takes, bounded
// only by a limit no working loopback comes near.
bool WaitReadable(int fd) {
    pollfd item{fd, POLLIN, 0};
    return poll(&item, 1, 10000) > 0;
}

template <typename Socket, typename Event, typename... Buffer>
bool NextEvent(Socket& socket, Event& event, Buffer... buffer) {
    while (WaitReadable(socket.Handle()))
        if (socket.Receive(buffer..., event))
            return true;
    return false;
}

TEST(Ipv6Datagrams, CarryTheirSourceAndStampAndARefusalNamesItsPort) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    CDatagramSocket a;
    CDatagramSocket b;
    // Port 0 lets the system pick a free port, which LocalPort then reports, so the test needs no
    // fixed number.
    ASSERT_TRUE(a.Open(0, true));
    ASSERT_TRUE(b.Open(0, true));
    EXPECT_TRUE(a.IsIpv6());
    const NetIp loopback = V6("::1");
    WallTime sent;
    ASSERT_TRUE(a.SendTo(loopback, b.LocalPort(), "hello", 5, &sent));
    char buffer[16] = {};
    DatagramEvent event;
    ASSERT_TRUE(NextEvent(b, event, buffer, sizeof buffer));
    EXPECT_EQ(event.kind, DatagramEvent::Kind::Datagram);
    EXPECT_TRUE(event.from == loopback);
    EXPECT_EQ(event.port, a.LocalPort());
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(event.size)), "hello");
    // Both stamps are wall time: the receiver's may equal the sender's but must not lie before it.
    EXPECT_GE(event.received, sent);

    // A port nobody holds: the refusal comes back for that destination.
    CDatagramSocket closed;
    ASSERT_TRUE(closed.Open(0, true));
    // Opening and closing a socket yields a port number that was just free. It has to be read
    // before Close.
    const std::uint16_t closedPort = closed.LocalPort();
    closed.Close();
    ASSERT_TRUE(a.SendTo(loopback, closedPort, "x", 1, nullptr));
    // The refusal is read from the sending socket, a. Its from and port name the destination that
    // was tried, not a itself.
    ASSERT_TRUE(NextEvent(a, event, buffer, sizeof buffer));
    EXPECT_EQ(event.kind, DatagramEvent::Kind::Unreachable);
    EXPECT_TRUE(event.from == loopback);
    EXPECT_EQ(event.port, closedPort);
}

TEST(Ipv6Datagrams, EachSocketSpeaksItsOwnFamilyOnly) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    CDatagramSocket v6;
    CDatagramSocket v4;
    ASSERT_TRUE(v6.Open(0, true));
    ASSERT_TRUE(v4.Open(0));
    in_addr loop4{};
    inet_pton(AF_INET, "127.0.0.1", &loop4);
    EXPECT_FALSE(v6.SendTo(NetIp::V4(loop4.s_addr), v4.LocalPort(), "x", 1, nullptr));
    EXPECT_EQ(errno, EAFNOSUPPORT);
    EXPECT_FALSE(v4.SendTo(V6("::1"), v6.LocalPort(), "x", 1, nullptr));
    EXPECT_EQ(errno, EAFNOSUPPORT);
    // The IPv6 socket takes no IPv4-mapped traffic: an IPv4 server is
    // always the IPv4 socket's. Nobody holds the port for IPv4, so the
    // datagram comes back refused, and only then is the IPv6 socket looked at.
    CDatagramSocket sender;
    ASSERT_TRUE(sender.Open(0));
    ASSERT_TRUE(sender.SendTo(loop4.s_addr, v6.LocalPort(), "x", 1, nullptr));
    char buffer[4];
    DatagramEvent event;
    ASSERT_TRUE(NextEvent(sender, event, buffer, sizeof buffer));
    EXPECT_EQ(event.kind, DatagramEvent::Kind::Unreachable);
    EXPECT_FALSE(v6.Receive(buffer, sizeof buffer, event));
}

TEST(Ipv6Echo, TheKernelAnswersOnLoopbackWithIdentifierAndSequence) {
    SKIP_UNLESS_IPV6_LOOPBACK();
    CEchoSocket echo;
    if (!echo.Open(true))
        GTEST_SKIP() << "this user may open no ICMPv6 echo socket: "
                     << std::strerror(echo.OpenError());
    EXPECT_TRUE(echo.IsIpv6());
    const NetIp loopback = V6("::1");
    WallTime sent;
    ASSERT_TRUE(echo.Send(loopback, 4242, &sent));
    EchoReply reply;
    bool bFound = false;
    while (!bFound && WaitReadable(echo.Handle())) {
        while (echo.Receive(reply))
            if (reply.identifier == echo.Identifier() && reply.sequence == 4242) {
                bFound = true;
                break;
            }
    }
    ASSERT_TRUE(bFound);
    EXPECT_TRUE(reply.from == loopback);
    EXPECT_GE(reply.received, sent);
}

TEST(NetGuard6, LetsThroughLoopbackAndTheDeclaredIpv6NetsOnly) {
    const char* oldGuard = std::getenv("VARN_TEST_NETWORK_GUARD");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::string savedGuard = oldGuard ? oldGuard : "";
    setenv("VARN_TEST_NETWORK_GUARD", "1", 1);
    struct Case {
        const char* nets;
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {nullptr, "::1", true},
        {nullptr, "::2", false},
        {nullptr, "2001:db8::1", false},
        {nullptr, "::ffff:127.0.0.1", false}, // mapped loopback goes the IPv4 way, not here
        {"fd77:1::/64", "fd77:1::9", true},
        {"fd77:1::/64", "fd77:2::9", false},
        {"10.0.0.0/8,fd77:1::/48", "fd77:1:0:ffff::1", true},
        {"fd77:1::/48", "fd77:1:1::1", false},
        {"fd77:1::/129", "fd77:1::1", false},
        {"fd77::5", "fd77::5", true},
        {"fd77::5", "fd77::6", false},
        {"10.0.0.0/8", "::a00:1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " with " + (c.nets ? c.nets : "none"));
        if (c.nets)
            setenv("VARN_TEST_ALLOWED_NETS", c.nets, 1);
        else
            unsetenv("VARN_TEST_ALLOWED_NETS");
        testing::internal::CaptureStderr();
        EXPECT_EQ(NetGuardAllowsIp(V6(c.address), "sendto"), c.allowed);
        const std::string said = testing::internal::GetCapturedStderr();
        // Checks both directions: a refused address must be reported, and an allowed one must
        // leave no such message.
        EXPECT_EQ(said.find("sendto to ") != std::string::npos, !c.allowed) << said;
    }
    unsetenv("VARN_TEST_ALLOWED_NETS");
    if (oldGuard)
        setenv("VARN_TEST_NETWORK_GUARD", savedGuard.c_str(), 1);
    else
        unsetenv("VARN_TEST_NETWORK_GUARD");
}

} // namespace
