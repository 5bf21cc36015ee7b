// The idle-work adapter on the real event loop: a run of the test's own with
// a real UDP socket on loopback is processed when its socket has data and
// when it falls due, never in between, never inside its own processing, and
// a command's pump serves it without harm.
#include "app/RunDriver.h"
#include "ui/IdleRunner.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

namespace {
using std::chrono::milliseconds;

bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(5);
    return condition();
}

std::string Loopback(int host) {
    return "127.0.87." + std::to_string(host);
}

// A UDP socket bound on a loopback address of this area's range.
class Udp {
public:
    explicit Udp(const char* address) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &a.sin_addr);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return;
        socklen_t size = sizeof m_addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&m_addr), &size);
    }
    ~Udp() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Udp(const Udp&) = delete;
    Udp& operator=(const Udp&) = delete;
    int Fd() const { return m_fd; }
    void SendTo(const Udp& to) const {
        const char byte = 'x';
        ::sendto(m_fd, &byte, 1, 0, reinterpret_cast<const sockaddr*>(&to.m_addr),
                 sizeof to.m_addr);
    }
    // Reads every datagram waiting; how many there were.
    int Drain() const {
        int n = 0;
        char buffer[64];
        while (::recv(m_fd, buffer, sizeof buffer, 0) >= 0)
            ++n;
        return n;
    }

private:
    int m_fd = -1;
    sockaddr_in m_addr{};
};

// A run that waits on its socket and a due time the test sets, and keeps
// what each Process was handed.
class TestRun final : public IRun {
public:
    explicit TestRun(const char* address) : socket(address) {}
    std::vector<Wait> Fds() const override {
        return bFinished ? std::vector<Wait>{} : std::vector<Wait>{Wait{socket.Fd(), false}};
    }
    TimePoint NextDue() const override { return due; }
    void Process(const Ready& ready, TimePoint now) override {
        ++depth;
        mostDepth = std::max(mostDepth, depth);
        ++processed;
        if (ready.Readable(socket.Fd()))
            received += socket.Drain();
        else if (now >= due)
            ++dueTurns;
        else
            ++idleTurns; // woken for nothing
        if (now >= due)
            due = kNeverDue;
        if (onProcess)
            onProcess();
        --depth;
    }
    bool Finished() const override { return bFinished; }
    void Stop() override { bFinished = true; }

    Udp socket;
    TimePoint due = kNeverDue;
    bool bFinished = false;
    std::function<void()> onProcess;
    int depth = 0;
    int mostDepth = 0;
    int processed = 0;
    int received = 0;
    int dueTurns = 0;
    int idleTurns = 0;
};

TEST(IdleRunnerTest, ProcessesOnDataAndAtTheDueTimeOnly) {
    Udp sender("127.0.87.1");
    TestRun run("127.0.87.2");
    ASSERT_GE(run.socket.Fd(), 0);
    CIdleRunner runner(nullptr, RealClock());
    runner.Drive(&run);
    // Nothing to read, nothing due: nothing wakes it.
    QTest::qWait(150);
    EXPECT_EQ(run.processed, 0);

    for (int i = 0; i < 3; ++i)
        sender.SendTo(run.socket);
    ASSERT_TRUE(WaitFor([&] { return run.received == 3; }));

    const TimePoint due = RealClock().Now() + milliseconds(40);
    run.due = due;
    runner.Drive(&run); // told again: the run's due time changed outside Process
    ASSERT_TRUE(WaitFor([&] { return run.dueTurns == 1; }));
    QTest::qWait(150);
    EXPECT_EQ(run.dueTurns, 1);
    EXPECT_EQ(run.idleTurns, 0);
    EXPECT_EQ(run.processed, runner.Turns());
    EXPECT_LE(run.processed, 4);

    // Finished, it is left alone though data keeps coming.
    run.bFinished = true;
    runner.Drive(&run);
    const int before = run.processed;
    sender.SendTo(run.socket);
    QTest::qWait(100);
    EXPECT_EQ(run.processed, before);
}

TEST(IdleRunnerTest, AWaitToWriteIsServedOnceTheSocketTakesData) {
    // A run that waits to send, as one connecting does, and then only to read.
    class WritingRun final : public IRun {
    public:
        WritingRun() : socket(Loopback(10).c_str()) {}
        std::vector<Wait> Fds() const override { return {Wait{socket.Fd(), !bSent}}; }
        TimePoint NextDue() const override { return kNeverDue; }
        void Process(const Ready& ready, TimePoint) override {
            ++processed;
            if (!bSent && ready.Writable(socket.Fd()))
                bSent = true;
        }
        bool Finished() const override { return false; }
        void Stop() override {}
        Udp socket;
        bool bSent = false;
        int processed = 0;
    };
    WritingRun run;
    CIdleRunner runner(nullptr, RealClock());
    runner.Drive(&run);
    ASSERT_TRUE(WaitFor([&] { return run.bSent; }));
    // Waiting to read now, with nothing coming: left alone.
    QTest::qWait(100);
    EXPECT_EQ(run.processed, 1);
}

TEST(IdleRunnerTest, APumpInsideTheTurnNeverReentersTheRun) {
    // Events pumped in the turn while more data arrives: by the run's
    // Process itself, or by the caller after it, as a command started from
    // there would.
    for (const bool bInProcess : {true, false}) {
        SCOPED_TRACE(bInProcess ? "pumped inside Process" : "pumped after Process");
        Udp sender(Loopback(bInProcess ? 3 : 5).c_str());
        TestRun run(Loopback(bInProcess ? 4 : 6).c_str());
        CIdleRunner runner(nullptr, RealClock());
        int pumps = 0;
        int processedInPump = -1;
        const std::function<void()> pump = [&] {
            if (pumps++ > 0)
                return;
            sender.SendTo(run.socket);
            sender.SendTo(run.socket);
            QTest::qWait(100);
            processedInPump = run.processed;
        };
        if (bInProcess) {
            run.onProcess = pump;
            runner.Drive(&run);
        } else {
            runner.Drive(&run, pump);
        }
        sender.SendTo(run.socket);
        ASSERT_TRUE(WaitFor([&] { return run.received == 3; }));
        EXPECT_EQ(processedInPump, 1);
        EXPECT_EQ(run.mostDepth, 1);
        // Served once the turn was over.
        EXPECT_EQ(run.processed, 2);
        EXPECT_EQ(run.idleTurns, 0);
    }
}

TEST(IdleRunnerTest, ACommandsPumpServesTheRunHarmlessly) {
    Udp sender("127.0.87.7");
    TestRun idle("127.0.87.8");
    TestRun command("127.0.87.9");
    CIdleRunner runner(nullptr, RealClock());
    bool bInCommand = false;
    int servedInCommand = 0;
    idle.onProcess = [&] { servedInCommand += bInCommand; };
    runner.Drive(&idle);
    // The command's own run ends once the idle one has had its data.
    CRunDriver driver(RealClock());
    driver.Add(command);
    int commandTurns = 0;
    bInCommand = true;
    const bool bEnded = driver.RunToEnd([&] {
        if (++commandTurns == 2) {
            sender.SendTo(idle.socket);
            sender.SendTo(command.socket);
        }
        if (idle.received == 1 && command.received == 1)
            command.Stop();
        if (commandTurns > 500)
            command.Stop();
    });
    bInCommand = false;
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(idle.received, 1);
    EXPECT_EQ(command.received, 1);
    EXPECT_GE(servedInCommand, 1);
    EXPECT_EQ(idle.mostDepth, 1);
    EXPECT_EQ(command.mostDepth, 1);
    EXPECT_EQ(idle.idleTurns, 0);
}

TEST(IdleRunnerTest, TheCallerMayReplaceReleaseOrDeleteInItsTurn) {
    enum class Act { Replace, ReleaseAndDestroy, DeleteRunner };
    struct Case {
        const char* name;
        Act act;
    };
    const Case cases[] = {
        {"drives another run", Act::Replace},
        {"releases the run and destroys it", Act::ReleaseAndDestroy},
        {"deletes the runner", Act::DeleteRunner},
    };
    int host = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Udp sender(Loopback(host++).c_str());
        auto first = std::make_unique<TestRun>(Loopback(host++).c_str());
        TestRun second(Loopback(host++).c_str());
        auto* runner = new CIdleRunner(nullptr, RealClock());
        QPointer<CIdleRunner> guard(runner);
        runner->Drive(first.get(), [&] {
            switch (c.act) {
            case Act::Replace:
                runner->Drive(&second);
                first.reset();
                break;
            case Act::ReleaseAndDestroy:
                runner->Release();
                first.reset();
                break;
            case Act::DeleteRunner:
                delete runner;
                break;
            }
        });
        sender.SendTo(first->socket);
        ASSERT_TRUE(WaitFor([&] { return !first || first->received == 1; }));
        sender.SendTo(second.socket);
        if (first)
            sender.SendTo(first->socket);
        QTest::qWait(100);
        if (c.act == Act::Replace)
            EXPECT_EQ(second.received, 1);
        else
            EXPECT_EQ(second.processed, 0);
        if (c.act == Act::DeleteRunner) {
            EXPECT_TRUE(guard.isNull());
            EXPECT_EQ(first->processed, 1);
        } else {
            EXPECT_EQ(first, nullptr);
            delete runner;
        }
    }
}

} // namespace
