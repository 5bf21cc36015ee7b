// The details window on a real main window offscreen: Details on the list's
// menu opens it for the caret's server, it shows exactly what a fake server
// tells, follows the caret, and keeps what it had with a note when the
// server falls silent. It wakes only for work, is served while a command
// pumps events, and may be closed or moved to another server meanwhile.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Countries.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "probe/QueryPace.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeDetailsServer.h"
#include "tools/fixtures/FakeQwServer.h"
#include "ui/BrowserDlg.h"
#include "ui/PlayerColours.h"
#include "ui/ServerDetailsDlg.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// The test's own loopback address n.
const char* H(int n) {
    return TestHostText(n);
}
} // namespace

namespace {
using fixtures::FakeDetailsServer;
using fixtures::FakeQwServer;

// Runs the event loop until the condition holds or ms pass.
bool WaitFor(const std::function<bool()>& condition, int ms = 8000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(10);
    return condition();
}

QStringList Column(QTableWidget* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

class ServerDetailsDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        ASSERT_TRUE(m_walk.Ok() && m_status.Ok());
        FakeDetailsServer::Player ana;
        ana.name = "\xC1na\x80";
        ana.frags = 9;
        ana.connectSeconds = 61;
        ana.shirt = 4;
        ana.pants = 13;
        FakeDetailsServer::Player bo;
        bo.name = "Bo";
        bo.frags = -2;
        bo.shirt = 12;
        bo.pants = 0;
        m_walk.SetPlayers({ana, bo});
        m_walk.SetRules({{"deathmatch", "1"}, {"timelimit", "\xB2\xB0"}},
                        FakeDetailsServer::RuleEnd::NoName);
        m_status.SetPlayers({bo});
        m_status.SetStatus(true);
        m_ctx.settings.QueryResp = 200;
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        for (const char* address : {H(1), H(2)}) {
            m_ctx.servers.AddServer(address);
            CServerInfo* info = m_ctx.servers.FindServer(address);
            info->m_family = std::string(address) == H(2) ? ProtocolFamily::DarkPlacesText
                                                          : ProtocolFamily::Unknown;
            char line[256];
            FormatServerLine(info, line);
            m_dlg->m_ctlServerList.AddString(line, info->m_id);
        }
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState(m_ctx);
    }
    // The line of the server, wherever the order has put it.
    int Line(const char* address) const {
        for (int i = 0; i < m_dlg->LineCount(); ++i)
            if (RecordOfLine(m_ctx.servers, *m_dlg, i) == m_ctx.servers.FindServer(address))
                return i;
        ADD_FAILURE() << address << " has no line";
        return -1;
    }
    void Choose(int line) {
        m_dlg->m_ctlServerList.SetSel(-1, false);
        m_dlg->m_ctlServerList.SetCaretIndex(line);
        m_dlg->m_ctlServerList.SetSel(line, true);
    }

    ScopedProfile m_profile;
    FakeDetailsServer m_walk{H(1)};
    FakeDetailsServer m_status{H(2)};
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(ServerDetailsDlgTest, ShowsTheCaretServersPlayersAndRulesAndFollowsTheCaret) {
    Choose(0);
    std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
    menu->findChild<QAction*>(QStringLiteral("details"))->trigger();
    QApplication::processEvents(); // menu actions run once the menu has returned
    CServerDetailsDlg* details = m_dlg->DetailsWindow();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_FALSE(details->isModal());
    QTableWidget* players = details->PlayerTable();
    QTableWidget* rules = details->RuleTable();
    ASSERT_TRUE(WaitFor([&] { return rules->rowCount() == 2; }));

    // Coloured characters as their 7-bit counterparts.
    EXPECT_EQ(Column(players, 0), (QStringList{"Ana ", "Bo"}));
    EXPECT_EQ(Column(players, 1), (QStringList{"9", "-2"}));
    EXPECT_EQ(Column(players, 2), (QStringList{"1:01", "0:00"}));
    EXPECT_EQ(Column(players, 4), (QStringList{"4", "12"}));
    EXPECT_EQ(Column(players, 5), (QStringList{"13", "0"}));
    EXPECT_EQ(players->item(0, 4)->data(Qt::UserRole).value<QColor>(), PlayerRowColour(4));
    EXPECT_EQ(players->item(0, 5)->data(Qt::UserRole).value<QColor>(), PlayerRowColour(13));
    EXPECT_FALSE(players->item(0, 4)->icon().isNull());
    EXPECT_EQ(Column(rules, 0), (QStringList{"deathmatch", "timelimit"}));
    EXPECT_EQ(Column(rules, 1), (QStringList{"1", "20"}));
    auto* header = details->findChild<QLabel*>(QStringLiteral("detailsHeader"));
    EXPECT_TRUE(
        header->text().contains(QString::fromStdString((std::string(H(1)) + "  port 26000"))))
        << header->text().toStdString();
    EXPECT_TRUE(header->text().contains(QStringLiteral("Players   2 of 16")));
    EXPECT_TRUE(details->NoteText().isEmpty());
    for (int column = 0; column < players->columnCount(); ++column)
        EXPECT_FALSE(players->item(0, column)->font().bold()) << "no friends yet";

    // The caret moves to the getinfo server: one player, its status rules.
    Choose(1);
    QApplication::processEvents();
    ASSERT_TRUE(WaitFor([&] { return players->rowCount() == 1 && rules->rowCount() > 0; }));
    EXPECT_EQ(Column(players, 0), QStringList{"Bo"});
    EXPECT_EQ(Column(players, 3), QStringList{"0"}); // the status reply's ping
    EXPECT_EQ(details->Details()->server.m_addr, m_ctx.servers.FindServer(H(2))->m_addr);
    EXPECT_EQ(m_walk.Requests().empty(), false);
    EXPECT_FALSE(m_status.Requests().empty());
}

// What the pass put into the record shows as the pane opens, before any
// reply; the server's own answer then takes its place.
TEST_F(ServerDetailsDlgTest, ThePassesPlayersShowAtOnceAndTheServersAnswerFollows) {
    CServerInfo* info = m_ctx.servers.FindServer(H(2));
    ServerPlayer found;
    found.name = "Pass";
    found.nFrags = 5;
    ServerPlayer bot;
    bot.name = "Tin";
    bot.bBot = true;
    info->m_players = {found, bot};
    info->m_nPlayers = 2;
    Choose(Line(H(2)));
    m_dlg->OnDetails();
    CServerDetailsDlg* details = m_dlg->DetailsWindow();
    ASSERT_NE(details, nullptr);
    QTableWidget* players = details->PlayerTable();
    QStringList names = Column(players, 0);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Pass", "Tin (bot)"}));
    ASSERT_TRUE(WaitFor([&] { return Column(players, 0) == QStringList{"Bo"}; }));
}

// The header names the server's country by the location database's name,
// by its code alone without the database, and not at all where none is known.
TEST_F(ServerDetailsDlgTest, TheHeaderNamesTheCountry) {
    const bool bDatabase = OpenCountries();
    struct Case {
        const char* server; // another than the last, so the pane fills anew
        const char* code;
        bool bDatabase;
        const char* line; // nullptr: no country line
    };
    const Case cases[] = {
        {H(1), "NL", true, "Country   Netherlands (NL)"},
        {H(2), "", true, nullptr},
        {H(1), "NL", false, "Country   NL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.bDatabase ? " with" : " without") + " database");
        if (c.bDatabase && !bDatabase)
            continue; // no database here: its cases say nothing
        if (!c.bDatabase)
            CloseCountries();
        CServerInfo* info = m_ctx.servers.FindServer(c.server);
        CopyText(info->m_szCountry, c.code);
        Choose(Line(c.server));
        m_dlg->OnDetails();
        CServerDetailsDlg* details = m_dlg->DetailsWindow();
        ASSERT_NE(details, nullptr);
        auto* header = details->findChild<QLabel*>(QStringLiteral("detailsHeader"));
        ASSERT_NE(header, nullptr);
        if (c.line) {
            EXPECT_TRUE(header->text().contains(QString::fromLatin1(c.line)))
                << header->text().toStdString();
        } else {
            EXPECT_FALSE(header->text().contains(QStringLiteral("Country")))
                << header->text().toStdString();
        }
    }
    CloseCountries();
}

// A server with a faster way through proxies has it named in the header,
// and the stream the hub told of it.
TEST_F(ServerDetailsDlgTest, TheHeaderNamesTheRouteAndTheStream) {
    CServerInfo* info = m_ctx.servers.FindServer(H(1));
    info->m_strQtvStream = "3@" + std::string(H(1)) + ":28000";
    ServerAddress p1;
    ServerAddress p2;
    const std::string t1 = std::string(H(5)) + ":30000";
    const std::string t2 = std::string(H(6)) + ":30001";
    ASSERT_TRUE(ParseServerText(t1.c_str(), t1.size(), p1));
    ASSERT_TRUE(ParseServerText(t2.c_str(), t2.size(), p2));
    info->m_route.hops = {p1, p2};
    info->m_route.nTotalMs = 38;
    Choose(Line(H(1)));
    m_dlg->OnDetails();
    CServerDetailsDlg* details = m_dlg->DetailsWindow();
    ASSERT_NE(details, nullptr);
    auto* header = details->findChild<QLabel*>(QStringLiteral("detailsHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->text().contains(
        QString::fromStdString("Route     via " + t1 + " \u2192 " + t2 + ", 38 ms")))
        << header->text().toStdString();
    EXPECT_TRUE(header->text().contains(
        QString::fromStdString("QTV       3@" + std::string(H(1)) + ":28000")))
        << header->text().toStdString();
    // Another server, without a route, names none.
    Choose(Line(H(2)));
    m_dlg->OnDetails();
    EXPECT_FALSE(header->text().contains(QStringLiteral("Route"))) << header->text().toStdString();
    EXPECT_FALSE(header->text().contains(QStringLiteral("QTV"))) << header->text().toStdString();
}

TEST_F(ServerDetailsDlgTest, AFriendsRowIsMarked) {
    // The coloured name's plain form, matched by a wildcard.
    m_ctx.friends.SetText("nobody, AN*");
    Choose(0);
    m_dlg->OnDetails();
    CServerDetailsDlg* details = m_dlg->DetailsWindow();
    ASSERT_NE(details, nullptr);
    QTableWidget* players = details->PlayerTable();
    ASSERT_TRUE(WaitFor([&] { return players->rowCount() == 2; }));
    for (int column = 0; column < players->columnCount(); ++column) {
        EXPECT_TRUE(players->item(0, column)->font().bold()) << column;
        EXPECT_FALSE(players->item(1, column)->font().bold()) << column;
    }
    EXPECT_EQ(players->item(0, 0)->toolTip(), QStringLiteral("A friend"));
    EXPECT_TRUE(players->item(1, 0)->toolTip().isEmpty());
}

TEST_F(ServerDetailsDlgTest, ThePaneSitsBelowTheListWithCompactSortableRowsAndKeepsItsSize) {
    Choose(0);
    QTest::keyClick(m_dlg->m_ctlServerList.GetWidget(), Qt::Key_I, Qt::ControlModifier);
    CServerDetailsDlg* details = m_dlg->DetailsWindow();
    ASSERT_TRUE(details->isVisible());
    // A pane of the main window, below the list, not a window of its own.
    EXPECT_FALSE(details->isWindow());
    EXPECT_EQ(details->parentWidget(), m_dlg->ListSplitter());
    EXPECT_GT(details->geometry().top(), m_dlg->ServerTable()->geometry().bottom());
    QTableWidget* players = details->PlayerTable();
    QTableWidget* rules = details->RuleTable();
    ASSERT_TRUE(WaitFor([&] { return rules->rowCount() == 2 && players->rowCount() == 2; }));
    // Rows as tall as their text, read-only, the rule names whole.
    EXPECT_LE(players->rowHeight(0), players->fontMetrics().height() + 4);
    EXPECT_EQ(players->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_GE(rules->columnWidth(0), rules->fontMetrics().horizontalAdvance("deathmatch"));
    // Players by frags, most first; by name; by connect time as a number.
    EXPECT_EQ(Column(players, 1), (QStringList{"9", "-2"}));
    struct Sort {
        int column;
        Qt::SortOrder order;
        QStringList names;
    };
    for (const Sort& c :
         {Sort{0, Qt::AscendingOrder, {"Ana ", "Bo"}}, Sort{1, Qt::AscendingOrder, {"Bo", "Ana "}},
          Sort{2, Qt::DescendingOrder, {"Ana ", "Bo"}},
          Sort{2, Qt::AscendingOrder, {"Bo", "Ana "}}}) {
        players->sortByColumn(c.column, c.order);
        EXPECT_EQ(Column(players, 0), c.names) << c.column;
    }
    // Connect and Refresh stand in the pane.
    EXPECT_NE(details->findChild<QPushButton*>(QStringLiteral("detailsConnect")), nullptr);
    auto* refresh = details->findChild<QPushButton*>(QStringLiteral("detailsRefresh"));
    ASSERT_NE(refresh, nullptr);
    const std::size_t asked = m_walk.Requests().size();
    refresh->click();
    EXPECT_TRUE(WaitFor([&] { return m_walk.Requests().size() > asked; }));
    // Its size comes back at the next start, and it shows with the first
    // chosen server.
    QList<int> sizes = m_dlg->ListSplitter()->sizes();
    sizes[1] += 30;
    sizes[0] -= 30;
    m_dlg->ListSplitter()->setSizes(sizes);
    sizes = m_dlg->ListSplitter()->sizes();
    m_dlg->close();
    m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
    m_dlg->OnInitDialog();
    m_dlg->show();
    for (const char* address : {H(1), H(2)}) {
        char line[256];
        FormatServerLine(m_ctx.servers.FindServer(address), line);
        m_dlg->m_ctlServerList.AddString(line, m_ctx.servers.FindServer(address)->m_id);
    }
    EXPECT_TRUE(m_dlg->DetailsWindow()->isVisible()) << "shown at the last start: shown again";
    Choose(0);
    EXPECT_TRUE(m_dlg->DetailsWindow()->isVisible());
    EXPECT_EQ(m_dlg->ListSplitter()->sizes()[1], sizes[1]);
    // Escape in the pane hides it until it is asked for again.
    QTest::keyClick(m_dlg->DetailsWindow(), Qt::Key_Escape);
    EXPECT_FALSE(m_dlg->DetailsWindow()->isVisible());
    Choose(1);
    EXPECT_FALSE(m_dlg->DetailsWindow()->isVisible());
}

TEST_F(ServerDetailsDlgTest, ASilentServerKeepsItsDetailsWithANote) {
    Choose(0);
    QTest::keyClick(m_dlg->m_ctlServerList.GetWidget(), Qt::Key_I, Qt::ControlModifier);
    CServerDetailsDlg* details = m_dlg->DetailsWindow();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(WaitFor([&] { return details->PlayerTable()->rowCount() == 2; }));
    m_walk.SetSilent(true);
    // The next round comes five seconds after the first began.
    ASSERT_TRUE(WaitFor([&] { return !details->NoteText().isEmpty(); }, 12000));
    EXPECT_TRUE(details->NoteText().startsWith(QStringLiteral("No answer since ")));
    EXPECT_EQ(Column(details->PlayerTable(), 0), (QStringList{"Ana ", "Bo"}));
    EXPECT_EQ(details->RuleTable()->rowCount(), 2);
}

// A server the pane began to walk as NetQuake and that the list then finds
// to be QuakeWorld is asked with status 183 from then on, whether the list
// learns it in a line's update (a probe, the watch) or the line is chosen
// again.
TEST_F(ServerDetailsDlgTest, ThePaneFollowsTheFamilyTheListLearns) {
    for (const bool bChosenAgain : {false, true}) {
        SCOPED_TRACE(bChosenAgain ? "chosen again" : "line updated");
        const char* host = H(bChosenAgain ? 4 : 3);
        FakeQwServer qw(host, 0, 20000);
        ASSERT_TRUE(qw.Ok());
        qw.SetStatusParts({FakeQwServer::StatusText("Found Later", "e2m1", 8, {})});
        const std::string address = std::string(host) + ":" + std::to_string(qw.Port());
        CServerInfo* info = m_ctx.servers.AddServer(address.c_str());
        ASSERT_NE(info, nullptr);
        info->m_family = ProtocolFamily::NetQuake;
        char line[256];
        FormatServerLine(info, line);
        m_dlg->m_ctlServerList.AddString(line, info->m_id);
        Choose(Line(address.c_str()));
        m_dlg->OnDetails();
        CServerDetailsDlg* details = m_dlg->DetailsWindow();
        ASSERT_NE(details, nullptr);
        ASSERT_TRUE(WaitFor([&] { return details->Details()->server.m_addr == info->m_addr; }));
        qw.WaitQuiet(100, 2000);
        EXPECT_EQ(qw.StatusRequests(), 0) << "asked as NetQuake";

        info->m_family = ProtocolFamily::QuakeWorld;
        if (bChosenAgain) {
            Choose(Line(address.c_str()));
            QApplication::processEvents();
        } else {
            FormatServerLine(info, line);
            m_dlg->UpdateLine(Line(address.c_str()), line);
        }
        ASSERT_TRUE(WaitFor([&] { return details->HeaderText().contains("Found Later"); }))
            << details->HeaderText().toStdString();
        EXPECT_TRUE(details->NoteText().isEmpty()) << details->NoteText().toStdString();
        EXPECT_GE(qw.StatusRequests(), 1);
    }
}

TEST_F(ServerDetailsDlgTest, TheWindowWakesOnlyForRepliesAndDueTimes) {
    // Each request of the walk waits three seconds for an answer that never comes.
    m_walk.SetSilent(true);
    m_ctx.settings.QueryResp = 3000;
    Choose(0);
    QTest::keyClick(m_dlg->m_ctlServerList.GetWidget(), Qt::Key_I, Qt::ControlModifier);
    CServerDetailsDlg* details = m_dlg->DetailsWindow();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(WaitFor([&] { return m_walk.Requests().size() == 1; }));
    QTest::qWait(300);
    // The turn that sent the first request; none since.
    EXPECT_EQ(details->Runner().Turns(), 1);
    EXPECT_EQ(m_walk.Requests().size(), 1u);
}

TEST_F(ServerDetailsDlgTest, ACommandsPumpServesTheWindowWhichMayCloseOrMoveMeanwhile) {
    enum class During { Nothing, Close, MoveCaret };
    struct Case {
        const char* name;
        During during;
    };
    const Case cases[] = {
        {"served inside the command", During::Nothing},
        {"closed inside the command", During::Close},
        {"moved to another server inside the command", During::MoveCaret},
    };
    // A silent server: refreshing it pumps events for its three waits.
    FakeDetailsServer silent(H(3));
    ASSERT_TRUE(silent.Ok());
    silent.SetSilent(true);
    m_ctx.servers.AddServer(H(3));
    CServerInfo* info = m_ctx.servers.FindServer(H(3));
    char line[256];
    FormatServerLine(info, line);
    m_dlg->m_ctlServerList.AddString(line, info->m_id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Line(H(1)));
        QTest::keyClick(m_dlg->m_ctlServerList.GetWidget(), Qt::Key_I, Qt::ControlModifier);
        QPointer<CServerDetailsDlg> details = m_dlg->DetailsWindow();
        ASSERT_FALSE(details.isNull());
        ASSERT_TRUE(details->isVisible());
        // The caret stays on the details' server; only the silent one is refreshed.
        m_dlg->m_ctlServerList.SetSel(Line(H(1)), false);
        m_dlg->m_ctlServerList.SetSel(Line(H(3)), true);
        std::size_t walkAtClose = 0;
        QTimer::singleShot(100, m_dlg.get(), [&] {
            if (c.during == During::Close) {
                details->close();
                walkAtClose = m_walk.Requests().size();
            } else if (c.during == During::MoveCaret) {
                Choose(Line(H(2)));
            }
        });
        const int turnsBefore = details->Runner().Turns();
        RefreshSelected(m_ctx);
        ASSERT_FALSE(details.isNull());
        switch (c.during) {
        case During::Nothing:
            // The first round went by while the command ran.
            EXPECT_GT(details->Runner().Turns(), turnsBefore + 2);
            EXPECT_EQ(details->RuleTable()->rowCount(), 2);
            EXPECT_EQ(details->Details()->server.m_addr, m_ctx.servers.FindServer(H(1))->m_addr);
            break;
        case During::Close:
            EXPECT_FALSE(details->isVisible());
            EXPECT_EQ(details->Runner().Driven(), nullptr);
            QTest::qWait(400);
            // Hidden, the server is left alone; a request on its way at the
            // close may still have arrived.
            EXPECT_LE(m_walk.Requests().size(), walkAtClose + 1);
            break;
        case During::MoveCaret:
            ASSERT_TRUE(WaitFor([&] { return details->PlayerTable()->rowCount() == 1; }));
            EXPECT_EQ(details->Details()->server.m_addr, m_ctx.servers.FindServer(H(2))->m_addr);
            break;
        }
        // A second command after it, and the window again.
        m_dlg->m_ctlServerList.SetSel(-1, false);
        m_dlg->m_ctlServerList.SetSel(Line(H(2)), true);
        RefreshSelected(m_ctx);
        Choose(Line(H(1)));
        m_dlg->OnDetails();
        ASSERT_TRUE(details->isVisible());
        ASSERT_TRUE(WaitFor([&] { return details->RuleTable()->rowCount() == 2; }));
        details->close();
        QApplication::processEvents();
    }
}

} // namespace
