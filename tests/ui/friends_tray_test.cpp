// The tray's count of friends playing, offscreen: each friend once wherever
// they are, no bot and no silent server counted; the number drawn on the
// icon and told in the tooltip; no icon at all without a tray, and a click
// on one brings the window up.
#include "app/Context.h"
#include "app/People.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/FriendsTray.h"

#include <QImage>
#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FriendsTrayTest : public ::testing::Test {
protected:
    CVarnContext m_ctx;
    void SetUp() override { ResetProgramState(m_ctx); }
    void TearDown() override { ResetProgramState(m_ctx); }
    CServerInfo* Server(const char* address, std::vector<ServerPlayer> players) {
        CServerInfo* info = m_ctx.servers.AddServer(address);
        info->m_players = std::move(players);
        info->m_nPlayers = static_cast<int>(info->m_players.size());
        return info;
    }
    static ServerPlayer Player(const char* name, bool bBot = false) {
        ServerPlayer player;
        player.name = name;
        player.bBot = bBot;
        return player;
    }
    // The badge's colour at the icon's lower right, where the number sits.
    static bool HasBadge(const QIcon& icon) {
        const QImage image = icon.pixmap(64, 64).toImage();
        const QColor c = image.pixelColor(image.width() * 3 / 4, image.height() * 9 / 10);
        return c.red() > 150 && c.green() < 80 && c.blue() < 80;
    }
};

TEST_F(FriendsTrayTest, CountsEachFriendOnceAndShowsTheNumber) {
    m_ctx.friends.SetText("bob, al*");
    QWidget window;
    CFriendsTray tray(&window, m_ctx, false);
    EXPECT_EQ(tray.TrayIcon(), nullptr) << "no tray, no icon";
    EXPECT_EQ(tray.Count(), 0);
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("Varn: no friends playing"));
    EXPECT_FALSE(HasBadge(tray.Icon()));

    // Bob twice (the plain form of a high-character name), Alice, Alan the
    // bot and Carol on a server that no longer answers.
    Server("127.0.0.1", {Player("\xC2ob"), Player("Alice"), Player("Alan", true)});
    Server("127.0.0.2", {Player("BOB"), Player("Dave")});
    Server("127.0.0.3", {Player("Alfred")})->m_bNoResponse = 1;
    tray.Update();
    EXPECT_EQ(tray.Count(), 2);
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("Varn: 2 friends playing"));
    EXPECT_TRUE(HasBadge(tray.Icon()));

    struct Case {
        int count;
        const char* text;
    };
    for (const Case c : {Case{1, "1"}, Case{42, "42"}, Case{99, "99"}, Case{100, "99+"}})
        EXPECT_EQ(CFriendsTray::CountText(c.count), QString::fromLatin1(c.text)) << c.count;
}

TEST_F(FriendsTrayTest, TheIconTellsTheCountAndBringsTheWindowUp) {
    m_ctx.friends.SetText("eve");
    Server("127.0.0.1", {Player("Eve")});
    QWidget window;
    window.show();
    // As on a desktop with a tray; the offscreen platform has none.
    CFriendsTray tray(&window, m_ctx, true);
    ASSERT_NE(tray.TrayIcon(), nullptr);
    EXPECT_EQ(tray.TrayIcon()->toolTip(), QStringLiteral("Varn: 1 friend playing"));
    EXPECT_TRUE(HasBadge(tray.TrayIcon()->icon()));

    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    emit tray.TrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window.isMinimized());

    m_ctx.servers.RemoveServer("127.0.0.1");
    tray.Update();
    EXPECT_EQ(tray.TrayIcon()->toolTip(), QStringLiteral("Varn: no friends playing"));
    EXPECT_FALSE(HasBadge(tray.TrayIcon()->icon()));
}

} // namespace
