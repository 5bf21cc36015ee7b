// The UDP fixtures count what they received only once they are quiet: every
// datagram sent before the call is in the count, even one their thread has
// not read yet.
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/LoopbackSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// Well within a socket's receive buffer, so the kernel drops none.
constexpr int kBurst = 100;

// Sends the datagram kBurst times from a socket of the test's own range.
void Burst(const std::string& to, std::uint16_t port, const std::string& datagram) {
    const int fd = fixtures::BindLoopback(TestHost(9), 0, SOCK_DGRAM);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, to.c_str(), &address.sin_addr);
    for (int i = 0; i < kBurst; ++i)
        sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address),
               sizeof address);
    close(fd);
}

TEST(FixtureQuiet, EveryDatagramSentBeforeTheCallIsCounted) {
    fixtures::FakeQuakeServer server(TestHost(1), 26000, 20000);
    fixtures::FakeMaster master(TestHost(2), 0, 20000);
    ASSERT_TRUE(server.Ok() && master.Ok());
    server.SetSilent();
    master.SetMode(fixtures::FakeMaster::Mode::Silent);
    EXPECT_EQ(server.WaitQuiet(), 0u) << "nothing came";
    Burst(TestHost(1), 26000, std::string("\x80\x00\x00\x0C\x02QUAKE\x00\x01", 12));
    Burst(TestHost(2), master.Port(), "\xFF\xFF\xFF\xFFgetservers Nexuiz 3 empty full");
    EXPECT_EQ(server.WaitQuiet(), static_cast<std::size_t>(kBurst));
    EXPECT_EQ(master.WaitQuiet(), static_cast<std::size_t>(kBurst));
}

} // namespace
