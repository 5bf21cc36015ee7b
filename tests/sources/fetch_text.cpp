// One plain TCP exchange as a run: pieces, status texts, the full text and
// the ways a connection fails.
#include "app/Strings.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"
#include "sources/ListText.h"
#include "sources/PlainSource.h"
#include "tests/sources/fetch_window.h"
#include "tests/sources/source_drive.h"
#include "tools/fixtures/ProcessTools.h"
#include "tools/fixtures/TextServer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
using fixtures::TextServer;

// Each test runs a CPlainSource against a TextServer on loopback, or against a host that cannot
// answer. Fetch drives the run to its end and keeps its text in m_text, while the status sink set
// up by the base fixture appends every status to s_statuses. The tests then compare the text, the
// statuses and sometimes the elapsed time. Fetch never clears s_statuses, so a test that fetches
// more than once has to read or clear it between the calls.
constexpr const char kRequest[] = "Servers\r\n";

// A pattern that shows where each byte landed.
std::string Bytes(std::size_t n, std::size_t from = 0) {
    std::string s;
    // The letter depends on the absolute position, not on the start of the piece: Bytes(3, 25)
    // gives "zab". A lost or shifted piece therefore breaks the comparison, unless the shift is a
    // multiple of 26.
    for (std::size_t i = from; i < from + n; ++i)
        s.push_back(static_cast<char>('a' + i % 26));
    return s;
}

class FetchTextTest : public FetchWindowTest {
protected:
    bool Fetch(const char* host, int port, const char* label = "list@test", int idleMs = 0) {
        SourceOptions options;
        if (idleMs > 0)
            options.nIdleLimitMs = idleMs;
        CPlainSource run(host, static_cast<unsigned>(port), kRequest, label, options);
        const bool bFetched = DriveSource(m_views, run, &m_ctx.bStop);
        m_text = run.Text();
        return bFetched;
    }
    std::string m_text;
};
} // namespace

TEST_F(FetchTextTest, PiecesAreJoinedAndCountedInTheStatus) {
    TextServer server("127.0.2.40", 0);
    ASSERT_TRUE(server.Ok());
    const std::string reply = Bytes(610);
    server.SetReply(
        {{reply.substr(0, 255), 0}, {reply.substr(255, 255), 60}, {reply.substr(510), 60}});
    EXPECT_TRUE(Fetch("127.0.2.40", server.Port(), "finger quake@127.0.2.40"));
    EXPECT_EQ(m_text, reply);
    const std::vector<std::string> expected = {
        "127.0.2.40: connecting ...",
        "127.0.2.40: waiting for response ...",
        "Receiving finger quake@127.0.2.40 ... 255",
        "Receiving finger quake@127.0.2.40 ... 510",
        "Receiving finger quake@127.0.2.40 ... 610",
    };
    EXPECT_EQ(m_statuses, expected);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], kRequest);
}

TEST_F(FetchTextTest, PeerThatClosesAtOnceGivesAnEmptyText) {
    TextServer server("127.0.2.41", 0);
    ASSERT_TRUE(server.Ok());
    server.SetAcceptAndClose();
    m_text = "earlier text";
    EXPECT_TRUE(Fetch("127.0.2.41", server.Port()));
    EXPECT_EQ(m_text, "");
    for (const std::string& s : m_statuses)
        EXPECT_EQ(s.find("Receiving"), std::string::npos) << s;
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(FetchTextTest, FullBufferStopsReadingWithoutWaitingForTheRest) {
    TextServer server("127.0.2.42", 0);
    ASSERT_TRUE(server.Ok());
    // 66,000 bytes at once, the rest of 70,000 only after 5 s.
    const std::string reply = Bytes(70000);
    server.SetReply({{reply.substr(0, 66000), 0}, {reply.substr(66000), 5000}});
    // The 3000 ms bound below lies under the 5000 ms pause, so passing it means the run ended on
    // its full buffer and not on the peer's last bytes.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Fetch("127.0.2.42", server.Port()));
    EXPECT_LT(MsSince(start), 3000) << "returned before the rest was sent";
    const std::size_t n = m_text.size();
    EXPECT_EQ(n, kListTextLimit);
    EXPECT_EQ(m_text, reply.substr(0, n));
    char last[256];
    std::snprintf(last, sizeof last, "Receiving list@test ... %zu", n);
    EXPECT_EQ(Status(), last);
}

TEST_F(FetchTextTest, AWaitWithoutDataEndsTheFetchAfterTheIdleLimit) {
    TextServer silent("127.0.2.43", 0);
    TextServer slow("127.0.2.44", 0);
    ASSERT_TRUE(silent.Ok() && slow.Ok());
    // The peer stays quiet for 5000 ms, far beyond the 300 ms limit given to Fetch. The slow peer
    // takes about 600 ms in all but never pauses longer than 200 ms, which shows that the limit
    // starts anew with each piece.
    silent.SetHold(5000);
    // Each gap is below the limit though the whole reply takes longer.
    slow.SetReply({{"a", 0}, {"b", 200}, {"c", 200}, {"d", 200}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Fetch("127.0.2.43", silent.Port(), "label", 300));
    EXPECT_LT(MsSince(start), 3000);
    // Read before the second fetch, whose statuses go to the end of the same list.
    EXPECT_EQ(Status(), "127.0.2.43: no data for 300 ms");
    EXPECT_TRUE(Fetch("127.0.2.44", slow.Port(), "label", 300));
    EXPECT_EQ(m_text, "abcd");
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
        m_statuses.clear();
        m_text = "kept";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Fetch(c.host, c.port));
        EXPECT_LT(MsSince(start), 1000);
        EXPECT_EQ(m_text, "");
        EXPECT_EQ(Status(), std::string(c.host) + ": connecting ...");
        EXPECT_TRUE(MessageBoxHistory().empty());
    }
}

TEST_F(FetchTextTest, SocketThatCannotBeCreatedIsReported) {
    // The sanitizer checks a socket's type, and a run's, on first use and
    // needs a descriptor of its own for that; let it do so while one is free.
    { const CPlainSource warm("warm.invalid", 79, kRequest, "label"); }
    std::unique_ptr<CPlainSource> run;
    {
        // Nothing but the start of the fetch runs while no descriptor is free.
        fixtures::ScopedNoFreeDescriptors full;
        if (full.Ok())
            run = std::make_unique<CPlainSource>("127.0.2.44", 79, kRequest, "label");
    }
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->Finished()) << "nothing to wait for without a socket";
    char text[64];
    std::snprintf(text, sizeof text, "Unable [%d] to create socket!", EMFILE);
    // The box waits until the command's runs have ended; then it shows.
    std::vector<std::string> held;
    EXPECT_FALSE(ShowSourceRun(m_views, *run, held));
    EXPECT_TRUE(MessageBoxHistory().empty()) << "no box while the runs are live";
    EXPECT_EQ(held, std::vector<std::string>{text});
    ShowHeldBoxes(held);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    const MessageBoxRecord& box = MessageBoxHistory()[0];
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, kVersionText);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    EXPECT_EQ(box.icon, BoxIcon::Error);
    EXPECT_TRUE(m_statuses.empty()) << "no connecting status before a socket exists";
}

// A NUL inside a list page must not hide the addresses behind it.
TEST_F(FetchTextTest, ANulInTheReplyEndsALineAndHidesNothing) {
    TextServer server("127.0.2.45", 0);
    ASSERT_TRUE(server.Ok());
    const char reply[] = "10.9.8.1\0junk 10.9.8.2\n10.9.8.3\n";
    // The length comes from sizeof less the closing NUL, since a plain C string would end at the
    // NUL after the first address.
    server.SetReply({{std::string(reply, sizeof reply - 1), 0}});
    ASSERT_TRUE(Fetch("127.0.2.45", server.Port()));
    EXPECT_EQ(m_text, "10.9.8.1\njunk 10.9.8.2\n10.9.8.3\n");
    CServerList list;
    // The scan gets a C string, so a NUL kept in the text would leave one address instead of
    // three.
    ExtractAddresses(list, m_text.c_str());
    EXPECT_EQ(list.GetCount(), 3);
}
