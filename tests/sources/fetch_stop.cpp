// A source run on its driver keeps the window served and gives way to the
// stop state of the run: Stop, or the window closing.
#include "app/Commands.h"
#include "sources/PlainSource.h"
#include "tests/sources/fetch_window.h"
#include "tests/sources/source_drive.h"
#include "tools/fixtures/TextServer.h"

#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
using fixtures::TextServer;

constexpr const char kRequest[] = "GET /servers.html HTTP/1.0\r\n\r\n";

class FetchStopTest : public FetchWindowTest {
protected:
    bool Fetch(const char* host, int port) {
        CPlainSource run(host, static_cast<unsigned>(port), kRequest, "label");
        const bool bFetched = DriveSource(m_views, run, &m_ctx.bStop);
        m_text = run.Text();
        return bFetched;
    }
    // Runs action once, from inside the fetch, as soon as the status shows text.
    void WhenShown(const std::string& text, std::function<void()> action) {
        auto* timer = new QTimer(&m_timers);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, text, action] {
            if (Status() == text) {
                timer->stop();
                action();
            }
        });
        timer->start();
    }
    std::string m_text;
    QObject m_timers;
};
} // namespace

TEST_F(FetchStopTest, StopDuringTheConnectionWaitEndsItAtOnce) {
    TextServer server("127.0.2.50", 0);
    ASSERT_TRUE(server.Ok());
    server.SetBacklogFull();
    BeginRun();
    std::string statusAtStop;
    QTimer::singleShot(200, [&] {
        statusAtStop = Status();
        PressStop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Fetch("127.0.2.50", server.Port()));
    EXPECT_LT(MsSince(start), 1500) << "a dropped handshake would wait far longer";
    EXPECT_EQ(statusAtStop, "127.0.2.50: connecting ...");
    EXPECT_FALSE(Shown("127.0.2.50: waiting for response ..."));
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(FetchStopTest, StopDuringAReceiveWaitKeepsWhatArrived) {
    TextServer server("127.0.2.51", 0);
    ASSERT_TRUE(server.Ok());
    const std::string first(1000, 'q');
    server.SetReply({{first, 0}, {std::string(500, 'r'), 5000}});
    BeginRun();
    WhenShown("Receiving label ... 1000", [this] { PressStop(); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Fetch("127.0.2.51", server.Port()));
    EXPECT_LT(MsSince(start), 3000) << "did not wait for the piece due after 5 s";
    EXPECT_EQ(m_text, first);
}

TEST_F(FetchStopTest, ClosingTheWindowEndsTheWaitAtOnce) {
    TextServer server("127.0.2.52", 0);
    ASSERT_TRUE(server.Ok());
    const std::string first(1000, 'q');
    server.SetReply({{first, 0}, {std::string(500, 'r'), 5000}});
    BeginRun();
    // Closing sets the flag, as Stop does; no hidden process may wait on.
    WhenShown("Receiving label ... 1000", [this] { m_ctx.bStop = 1; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Fetch("127.0.2.52", server.Port()));
    EXPECT_LT(MsSince(start), 3000) << "waited for the piece due after 5 s";
    EXPECT_EQ(m_text, first);
}

TEST_F(FetchStopTest, WithoutAStopNothingCancels) {
    TextServer server("127.0.2.53", 0);
    ASSERT_TRUE(server.Ok());
    server.SetReply({{"late but whole", 400}});
    m_ctx.bStop = 0;
    EXPECT_TRUE(Fetch("127.0.2.53", server.Port()));
    EXPECT_EQ(m_text, "late but whole");
}

TEST_F(FetchStopTest, WindowIsServedWhileTheFetchWaits) {
    TextServer server("127.0.2.54", 0);
    ASSERT_TRUE(server.Ok());
    server.SetReply({{"slow", 600}});
    BeginRun();
    std::string statusWhenHandled;
    QTimer::singleShot(150, [&] { statusWhenHandled = Status(); });
    EXPECT_TRUE(Fetch("127.0.2.54", server.Port()));
    EXPECT_EQ(statusWhenHandled, "127.0.2.54: waiting for response ...");
    EXPECT_EQ(m_text, "slow");
}

// Data that keeps coming never holds off the window: Stop, and closing,
// are seen between pieces that arrive faster than any wait could time out.
TEST_F(FetchStopTest, StopIsSeenWhileDataKeepsComing) {
    TextServer server("127.0.2.55", 0);
    ASSERT_TRUE(server.Ok());
    // 16 bytes every 2 ms: the text would take seconds to fill.
    server.SetEndless("", "10.9.8.7 filler\n", 2);
    struct StopCase {
        const char* name;
        std::function<void()> press;
    };
    const StopCase cases[] = {
        {"Stop", [this] { RequestStop(m_ctx); }},
        // Closing sets the flag itself.
        {"closing the window", [this] { m_ctx.bStop = 1; }},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        BeginRun();
        m_statuses.clear();
        QTimer::singleShot(300, c.press);
        CPlainSource run("127.0.2.55", server.Port(), kRequest, "label");
        EXPECT_FALSE(DriveSource(m_views, run, &m_ctx.bStop));
        EXPECT_TRUE(run.Failure().empty()) << "a stop says nothing of the source";
        EXPECT_FALSE(run.Text().empty());
        EXPECT_LT(run.Text().size(), 30000u) << "read on long after the stop";
    }
}
