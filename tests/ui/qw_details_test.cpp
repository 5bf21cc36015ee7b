// The details window for a QuakeWorld server, offscreen, against the fake
// QuakeWorld server: its reply in two parts read whole, the players by
// frags with their plain names, the spectators apart, the bots marked, and
// the match state that KTX tells; a serverinfo too long for any reply cut.
#include "app/Settings.h"
#include "probe/QueryPace.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeQwServer.h"
#include "ui/NameDelegate.h"
#include "ui/ServerDetailsDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <functional>

namespace {
using fixtures::FakeQwServer;

// Polls about every 10 ms with qWait, which keeps the event loop running so that replies can
// arrive. The condition is asked once more after the loop, so it must bear being called again.
bool WaitFor(const std::function<bool()>& condition, int ms = 8000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(10);
    return condition();
}

// The record of the fake QuakeWorld server at TestHost(n).
CServerInfo QwServerAt(int n, std::uint16_t port) {
    CServerInfo info;
    ParseServerText(TestHostText(n), std::char_traits<char>::length(TestHostText(n)), info.m_addr);
    info.m_addr.port = port;
    info.m_family = ProtocolFamily::QuakeWorld;
    return info;
}

// A missing cell gives an empty string, so the list is as long as the table has rows.
QStringList Column(QTableWidget* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}
} // namespace

TEST(QwDetails, ShowsPlayersByFragsWithPlainNamesSpectatorsApartAndTheMatchState) {
    ResetProgramState();
    FakeQwServer server(TestHost(1), 0, 20000);
    ASSERT_TRUE(server.Ok());
    std::string text =
        FakeQwServer::StatusText("\xD1\xD7 \x12\x13 duel", "dm6", 2,
                                 {"1 3 12 40 \"zed\" \"base\" 4 11 \"red\"",
                                  "2 -9999 3 -60 \"\\s\\\xE5\xF9\xE5\" \"\" 0 0 \"\"",
                                  "3 17 1 999 \"BOT:Ranger\" \"base\" 1 2 \"\xE2lue\"",
                                  "4 3 5 25 \"\xC1na\" \"base\" 0 0 \"red\""});
    text.replace(text.find("Standby"), 7, "3 min left");
    const std::size_t cut = text.find("zed") + 1; // inside a line
    server.SetStatusParts({text.substr(0, cut), text.substr(cut)});

    const CServerInfo info = QwServerAt(1, server.Port());
    CPacedClock clock(RealClock());
    const CFriendList friends;
    CServerDetailsDlg dlg(clock, friends);
    dlg.SetRequestWait(200);
    dlg.ShowServer(info);
    dlg.show();
    QTableWidget* players = dlg.PlayerTable();
    ASSERT_TRUE(WaitFor([&] { return players->rowCount() == 3; }));

    // Most frags first; the same frags by the plain name.
    EXPECT_EQ(Column(players, 0), (QStringList{"BOT:Ranger (bot)", "Ana", "zed"}));
    EXPECT_EQ(Column(players, 1), (QStringList{"17", "3", "3"}));
    EXPECT_EQ(Column(players, 2), (QStringList{"1:00", "5:00", "12:00"}));
    EXPECT_EQ(Column(players, 3), (QStringList{"999", "25", "40"}));
    EXPECT_EQ(Column(players, 6), (QStringList{"blue", "red", "red"}));
    // Ana's red letter is drawn red; zed's name has no colour to draw.
    const QString coloured = players->item(1, 0)->data(kColouredNameRole).toString();
    EXPECT_TRUE(coloured.contains(QStringLiteral("color:#"))) << coloured.toStdString();
    EXPECT_EQ(QTextDocumentFragment::fromHtml(coloured).toPlainText(), QStringLiteral("Ana"));
    EXPECT_TRUE(players->item(2, 0)->data(kColouredNameRole).toString().isEmpty());
    EXPECT_FALSE(players->viewport()->grab().isNull()) << "the coloured cells paint";
    QTableWidget* spectators = dlg.SpectatorTable();
    EXPECT_TRUE(spectators->isVisible());
    EXPECT_EQ(Column(spectators, 0), QStringList{"eye"});
    EXPECT_EQ(Column(spectators, 2), QStringList{"60"});
    const std::string header = dlg.HeaderText().toStdString();
    EXPECT_NE(header.find("Name      QW 01 duel"), std::string::npos) << header;
    EXPECT_NE(header.find("Mod       ktx"), std::string::npos) << header;
    EXPECT_NE(header.find("Players   3 of 2"), std::string::npos) << header;
    EXPECT_NE(header.find("Spectators 1 of 4"), std::string::npos) << header;
    EXPECT_EQ(header.find("Kind"), std::string::npos) << "a game server says nothing of it";
    EXPECT_NE(header.find("Match     3 min left"), std::string::npos) << header;
    EXPECT_TRUE(Column(dlg.RuleTable(), 0).contains(QStringLiteral("*version")));
    EXPECT_EQ(server.StatusRequests(), 1);
    ResetProgramState();
}

// A serverinfo longer than any reply may be, in one datagram, with a key
// told twice: the pane shows the server as answering, the name cut at its
// bound and the first value of the repeated key.
TEST(QwDetails, AnOversizedServerInfoIsCutAndTheServerAnswers) {
    ResetProgramState();
    FakeQwServer server(TestHost(2), 0, 20000);
    ASSERT_TRUE(server.Ok());
    server.SetStatusParts({"\\map\\dm2\\map\\e1m1\\hostname\\" + std::string(60000, 'n') +
                           "\n1 3 12 40 \"zed\" \"base\" 4 11 \"red\"\n"});
    const CServerInfo info = QwServerAt(2, server.Port());
    CPacedClock clock(RealClock());
    const CFriendList friends;
    CServerDetailsDlg dlg(clock, friends);
    dlg.SetRequestWait(200);
    dlg.ShowServer(info);
    dlg.show();
    ASSERT_TRUE(WaitFor([&] { return dlg.Details()->bEverAnswered; }));
    EXPECT_EQ(dlg.Details()->server.m_strHostName, std::string(256, 'n'));
    EXPECT_EQ(dlg.Details()->server.m_strMapName, "dm2");
    EXPECT_TRUE(dlg.NoteText().isEmpty()) << dlg.NoteText().toStdString();
    ResetProgramState();
}

// The pane tells the mode and the teams with their frags, the leader first,
// and offers the ways in the server allows: the buttons ask the window.
TEST(QwDetails, ShowsModeAndTeamTotalsAndOffersTheWaysIn) {
    ResetProgramState();
    FakeQwServer server(TestHost(2), 0, 20000);
    ASSERT_TRUE(server.Ok());
    std::string text = FakeQwServer::StatusText(
        "teams", "dm3", 8,
        {"1 3 12 40 \"a\" \"\" 4 11 \"red\"", "2 20 12 40 \"b\" \"\" 4 11 \"blue\"",
         "3 5 12 40 \"c\" \"\" 4 11 \"red\"", "4 -9999 3 -60 \"\\s\\d\" \"\" 0 0 \"red\""});
    text.replace(text.find("\\status"), 0, "\\mode\\2on2\\qtv\\7@" + TestHost(2) + ":28000");
    server.SetStatusParts({text});
    const CServerInfo info = QwServerAt(2, server.Port());
    CPacedClock clock(RealClock());
    const CFriendList friends;
    CServerDetailsDlg dlg(clock, friends);
    dlg.SetRequestWait(200);
    dlg.ShowServer(info);
    dlg.show();
    ASSERT_TRUE(WaitFor([&] { return dlg.PlayerTable()->rowCount() == 3; }));
    const std::string header = dlg.HeaderText().toStdString();
    EXPECT_NE(header.find("Mode      2on2"), std::string::npos) << header;
    EXPECT_NE(header.find("Teams     blue 20, red 8"), std::string::npos)
        << "the spectator's team is no score: " << header;

    auto* spectate = dlg.findChild<QPushButton*>(QStringLiteral("detailsSpectate"));
    auto* watch = dlg.findChild<QPushButton*>(QStringLiteral("detailsWatchQtv"));
    ASSERT_TRUE(spectate && watch);
    EXPECT_TRUE(spectate->isVisible() && spectate->isEnabled());
    EXPECT_TRUE(watch->isVisible() && watch->isEnabled());
    QSignalSpy ways(&dlg, &CServerDetailsDlg::wayClicked);
    spectate->click();
    watch->click();
    ASSERT_EQ(ways.count(), 2);
    EXPECT_EQ(ways[0][0].value<WayIn>(), WayIn::Spectate);
    EXPECT_EQ(ways[1][0].value<WayIn>(), WayIn::WatchQtv);
}
