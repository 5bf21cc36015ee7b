// The links the window follows: handed over through the profile's socket
// and held while a command runs, then followed once, the latest one.
#include "app/CommandGuard.h"
#include "app/Context.h"
#include "platform/os/LinkSocket.h"
#include "ui/LinkReceiver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>

namespace {
constexpr int kGenerousMs = 20000;

bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < kGenerousMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}
} // namespace

TEST(LinkReceiver, ALinkHandedOverWaitsForTheRunningCommandAndOnlyTheLatestIsFollowed) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("varn.link")).toStdString();
    CVarnContext ctx;
    CLinkReceiver receiver(nullptr, ctx);
    ASSERT_TRUE(receiver.Listen(path));
    QSignalSpy due(&receiver, &CLinkReceiver::linkDue);
    {
        std::optional<CCommandScope> command(std::in_place, ctx.commands);
        for (const char* link : {"qw://a:1/", "qw://b:2/observe"}) {
            auto sent = std::async(std::launch::async,
                                   [&] { return HandLinkOver(path, link, kGenerousMs); });
            ASSERT_TRUE(PumpUntil([&] {
                return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            }));
            EXPECT_EQ(sent.get(), HandOver::Handed);
        }
        QApplication::processEvents();
        EXPECT_EQ(due.count(), 0) << "not while a command runs";
    }
    ASSERT_TRUE(PumpUntil([&] { return due.count() > 0; }));
    QApplication::processEvents();
    ASSERT_EQ(due.count(), 1);
    EXPECT_EQ(due[0][0].toString(), QStringLiteral("qw://b:2/observe"));

    // With no command, at once (out of the turn that took it).
    receiver.Follow(QStringLiteral("qw://c:3/"));
    EXPECT_EQ(due.count(), 1);
    ASSERT_TRUE(PumpUntil([&] { return due.count() == 2; }));
    EXPECT_EQ(due[1][0].toString(), QStringLiteral("qw://c:3/"));

    // While a joined game is waited for (out of any command), it waits for
    // the game's end.
    ctx.bWaitingForGame = 1;
    receiver.Follow(QStringLiteral("qw://d:4/"));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(due.count(), 2) << "not while the game runs";
    ctx.bWaitingForGame = 0;
    NoteGameWaitEnded(ctx.commands);
    ASSERT_TRUE(PumpUntil([&] { return due.count() == 3; }));
    EXPECT_EQ(due[2][0].toString(), QStringLiteral("qw://d:4/"));
}
