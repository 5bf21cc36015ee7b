// One TCP exchange into the caller's buffer: pieces, status texts, the full
// buffer and the ways a connection fails.
#include "app/Strings.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "sources/AbortSocket.h"
#include "sources/ExtractAddresses.h"
#include "sources/FetchText.h"
#include "tests/sources/fetch_window.h"
#include "tools/fixtures/ProcessTools.h"
#include "tools/fixtures/TextServer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
using fixtures::TextServer;

constexpr char kSentinel = '#';
constexpr const char kRequest[] = "Servers\r\n";

// A pattern that shows where each byte landed.
std::string Bytes(std::size_t n, std::size_t from = 0) {
    std::string s;
    for (std::size_t i = from; i < from + n; ++i)
        s.push_back(static_cast<char>('a' + i % 26));
    return s;
}

class FetchTextTest : public FetchWindowTest {
protected:
    void SetUp() override {
        FetchWindowTest::SetUp();
        m_buffer.assign(kFetchBufferSize, kSentinel);
    }
    int Fetch(const char* host, int port, const char* label = "list@test") {
        return FetchText(m_buffer.data(), host, port, kRequest,
                         static_cast<int>(std::strlen(kRequest)), label);
    }
    std::vector<char> m_buffer;
};
} // namespace

TEST_F(FetchTextTest, PiecesAreJoinedAndCountedInTheStatus) {
    TextServer server("127.0.2.40", 0);
    ASSERT_TRUE(server.Ok());
    const std::string reply = Bytes(610);
    server.SetReply(
        {{reply.substr(0, 255), 0}, {reply.substr(255, 255), 60}, {reply.substr(510), 60}});
    EXPECT_EQ(Fetch("127.0.2.40", server.Port(), "finger quake@127.0.2.40"), 1);
    EXPECT_EQ(std::string(m_buffer.data()), reply);
    EXPECT_EQ(m_buffer[611], kSentinel) << "one terminator, nothing beyond";
    const std::vector<std::string> expected = {
        "127.0.2.40: connecting ...",
        "127.0.2.40: waiting for response ...",
        "Receiving finger quake@127.0.2.40 ... 255",
        "Receiving finger quake@127.0.2.40 ... 510",
        "Receiving finger quake@127.0.2.40 ... 610",
    };
    EXPECT_EQ(s_statuses, expected);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], kRequest);
}

TEST_F(FetchTextTest, PeerThatClosesAtOnceLeavesTheBufferAsItWas) {
    TextServer server("127.0.2.41", 0);
    ASSERT_TRUE(server.Ok());
    server.SetAcceptAndClose();
    std::strcpy(m_buffer.data(), "earlier text");
    EXPECT_EQ(Fetch("127.0.2.41", server.Port()), 1);
    EXPECT_STREQ(m_buffer.data(), "earlier text");
    for (const std::string& s : s_statuses)
        EXPECT_EQ(s.find("Receiving"), std::string::npos) << s;
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(FetchTextTest, FullBufferStopsReadingWithoutWaitingForTheRest) {
    TextServer server("127.0.2.42", 0);
    ASSERT_TRUE(server.Ok());
    // 66,000 bytes at once, the rest of 70,000 only after 5 s.
    const std::string reply = Bytes(70000);
    server.SetReply({{reply.substr(0, 66000), 0}, {reply.substr(66000), 5000}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Fetch("127.0.2.42", server.Port()), 1);
    EXPECT_LT(MsSince(start), 3000) << "returned before the rest was sent";
    const std::size_t n = std::strlen(m_buffer.data());
    EXPECT_GE(n, 65280u);
    EXPECT_LE(n, 65534u);
    EXPECT_EQ(std::string(m_buffer.data(), n), reply.substr(0, n));
    char last[256];
    std::snprintf(last, sizeof last, "Receiving list@test ... %zu", n);
    EXPECT_EQ(Status(), last);
}

TEST_F(FetchTextTest, AWaitWithoutDataEndsTheFetchAfterTheIdleLimit) {
    TextServer silent("127.0.2.43", 0);
    TextServer slow("127.0.2.44", 0);
    ASSERT_TRUE(silent.Ok() && slow.Ok());
    silent.SetHold(5000);
    // Each gap is below the limit though the whole reply takes longer.
    slow.SetReply({{"a", 0}, {"b", 200}, {"c", 200}, {"d", 200}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FetchText(m_buffer.data(), "127.0.2.43", silent.Port(), kRequest,
                        static_cast<int>(std::strlen(kRequest)), "label", 300),
              0);
    EXPECT_LT(MsSince(start), 3000);
    EXPECT_EQ(Status(), "127.0.2.43: no data for 300 ms");
    EXPECT_EQ(FetchText(m_buffer.data(), "127.0.2.44", slow.Port(), kRequest,
                        static_cast<int>(std::strlen(kRequest)), "label", 300),
              1);
    EXPECT_STREQ(m_buffer.data(), "abcd");
}

TEST_F(FetchTextTest, FailedConnectionReturnsZeroWithoutABox) {
    // A port where nothing listens any more.
    int closedPort = 0;
    {
        TextServer gone("127.0.2.43", 0);
        ASSERT_TRUE(gone.Ok());
        closedPort = gone.Port();
    }
    struct Case {
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"127.0.2.43", closedPort},
        {"vornak.invalid", 79},
        {"ebrisk.INVALID.", 80},
        {"", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        s_statuses.clear();
        std::strcpy(m_buffer.data(), "kept");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Fetch(c.host, c.port), 0);
        EXPECT_LT(MsSince(start), 1000);
        EXPECT_STREQ(m_buffer.data(), "kept");
        EXPECT_EQ(Status(), std::string(c.host) + ": connecting ...");
        EXPECT_TRUE(MessageBoxHistory().empty());
    }
}

TEST_F(FetchTextTest, SocketThatCannotBeCreatedIsReported) {
    int result = -1;
    char* buffer = m_buffer.data();
    // The sanitizer checks a socket's type on its first use and needs a
    // descriptor of its own for that; let it do so while one is free.
    {
        CAbortSocket warm;
        warm.Create(CBlockingSocket::kStream, 0, false);
        warm.Close();
    }
    {
        // Nothing but the fetch itself runs while no descriptor is free.
        fixtures::ScopedNoFreeDescriptors full;
        if (full.Ok())
            result = FetchText(buffer, "127.0.2.44", 79, kRequest, 9, "label");
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    const MessageBoxRecord& box = MessageBoxHistory()[0];
    char text[64];
    std::snprintf(text, sizeof text, "Unable [%d] to create socket!", EMFILE);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, kVersionText);
    EXPECT_EQ(box.flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(s_statuses.empty()) << "no connecting status before a socket exists";
}

// A NUL inside a list page must not hide the addresses behind it.
TEST_F(FetchTextTest, ANulInTheReplyEndsALineAndHidesNothing) {
    TextServer server("127.0.2.45", 0);
    ASSERT_TRUE(server.Ok());
    const char reply[] = "10.9.8.1\0junk 10.9.8.2\n10.9.8.3\n";
    server.SetReply({{std::string(reply, sizeof reply - 1), 0}});
    ASSERT_EQ(Fetch("127.0.2.45", server.Port()), 1);
    EXPECT_EQ(std::string(m_buffer.data()), "10.9.8.1\njunk 10.9.8.2\n10.9.8.3\n");
    CServerList list;
    ExtractAddresses(list, m_buffer.data());
    EXPECT_EQ(list.GetCount(), 3);
}
