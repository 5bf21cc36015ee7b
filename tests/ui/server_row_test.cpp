// What a row of the server table shows of its record: the marks before the
// server's name, and a ping only where one was measured.
#include "app/Context.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/DialogUnits.h"
#include "servers/PlayerCount.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"
#include "ui/CountryFlags.h"
#include "ui/RowMarks.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test adds servers to the context's list, fills in their fields by hand and passes them to
// ShowServer, then reads the finished cells back from the table's model through Cell. The dialog
// is a real one, built on the same context as the servers and shown before the test body runs.
// Records belong to that list; the tests hold plain pointers to them. Column visibility and width
// are read from the table view itself, and sort order comes straight from LineBefore, without the
// table.
class ServerRowTest : public ::testing::Test {
protected:
    // The state is reset and the scoped profile is in place before the dialog is built, so its
    // start-up runs against both and not against a user's own settings.
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_profile = std::make_unique<ScopedProfile>();
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        // "bob" is the one friend in these tests. Writing the text into the settings is followed
        // by ApplyPeopleSettings, so that the context works with the new list before a server is
        // shown.
        CopyText(m_ctx.settings.Friends, "bob");
        ApplyPeopleSettings(m_ctx);
    }
    // The dialog was built on m_ctx, so it goes before the state beneath it is reset.
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState(m_ctx);
        m_profile.reset();
    }
    // The row is looked up by the record's id, so the answer holds wherever sorting has put the
    // server. The server must have gone through ShowServer first, as the row found is used
    // unchecked. The SortColumn value serves directly as the model's column number.
    QVariant Cell(const CServerInfo* info, SortColumn column, int role) const {
        const int row = m_dlg->m_ctlServerList.FindId(info->m_id);
        return m_dlg->ServerTable()->model()->index(row, static_cast<int>(column)).data(role);
    }

    // Members are destroyed in reverse order, so the dialog, declared last, still goes before the
    // context it refers to if TearDown has not released it.
    std::unique_ptr<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

// The favourite mark depends on the server alone, the friend mark also on a current answer. So bob
// on a silent favourite gives Favourite, not Both, and on a silent plain server gives no mark.
TEST_F(ServerRowTest, FavouritesAndFriendsServersCarryTheirMarkBeforeTheName) {
    struct Case {
        const char* what;
        bool bFavourite;
        const char* player;
        int noResponse;
        RowMark mark;
    };
    const Case cases[] = {
        {"plain", false, "alice", 0, RowMark::None},
        {"favourite", true, "alice", 0, RowMark::Favourite},
        {"friend", false, "bob", 0, RowMark::Friend},
        {"both", true, "bob", 0, RowMark::Both},
        // The friend was there in the last answer, but the server is silent now.
        {"silent friend", false, "bob", 1, RowMark::None},
        {"silent favourite", true, "bob", 1, RowMark::Favourite},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new host for each case, numbers 10 to 15, so no case inherits the players, favourite
        // or silence of the one before.
        const std::string address = TestHost(10 + n++);
        CServerInfo* info = m_ctx.servers.AddServer(address.c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = std::string("server ") + c.what;
        info->m_nPing = 20;
        info->m_nPlayers = 1;
        info->m_nMaxPlayers = 8;
        info->m_players.push_back({c.player, "", 0, -1, -1, -1, -1, false, false});
        info->m_bNoResponse = c.noResponse;
        // The favourite is entered by address in the context and before ShowServer, so that both
        // the record's mark and the drawn cell are judged with it in place.
        if (c.bFavourite)
            m_ctx.favourites.Add(info->m_addr);
        ShowServer(m_ctx, info);
        EXPECT_EQ(RowMarkOf(*info), c.mark) << c.what;
        const QVariant decoration = Cell(info, SortColumn::Name, Qt::DecorationRole);
        // No mark means no decoration at all, an invalid QVariant rather than an empty icon; the
        // icon checks below would not apply.
        if (c.mark == RowMark::None) {
            EXPECT_FALSE(decoration.isValid()) << c.what;
            continue;
        }
        ASSERT_TRUE(decoration.canConvert<QIcon>()) << c.what;
        const QIcon icon = decoration.value<QIcon>();
        EXPECT_FALSE(icon.isNull()) << c.what;
        // Copies of a QIcon share their cache key, so equal keys show that the cell hands out the
        // very icon RowMarkIcon returns and not a separate one that looks alike.
        EXPECT_EQ(icon.cacheKey(), RowMarkIcon(c.mark).cacheKey()) << c.what;
        // Only the name carries it.
        EXPECT_FALSE(Cell(info, SortColumn::Address, Qt::DecorationRole).isValid()) << c.what;
    }
    // The three marks look different from one another.
    EXPECT_NE(RowMarkIcon(RowMark::Favourite).cacheKey(), RowMarkIcon(RowMark::Friend).cacheKey());
    // Separately built icons have different cache keys even when they look the same, so the pixels
    // are compared too. The combined mark is rendered at 32 by 16, twice the width used for a
    // single one.
    EXPECT_NE(RowMarkIcon(RowMark::Both).pixmap(32, 16).toImage(),
              RowMarkIcon(RowMark::Favourite).pixmap(32, 16).toImage());
    EXPECT_NE(RowMarkIcon(RowMark::Friend).pixmap(16, 16).toImage(),
              RowMarkIcon(RowMark::Favourite).pixmap(16, 16).toImage());
}

// Zero is a real measurement and prints as "0"; only kUnmeasuredPing leaves the cell blank.
TEST_F(ServerRowTest, APingShowsOnlyOnceMeasured) {
    struct Case {
        int ping;
        const char* shown;
    };
    // The first is a record that answered a query but no echo yet measured.
    const Case cases[] = {{kUnmeasuredPing, ""}, {0, "0"}, {35, "35"}, {9998, "9998"}};
    int n = 0;
    for (const Case& c : cases) {
        CServerInfo* info = m_ctx.servers.AddServer(TestHost(40 + n++).c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = "answered";
        info->m_nPing = c.ping;
        info->m_nMaxPlayers = 8;
        ShowServer(m_ctx, info);
        // An invalid QVariant also turns into an empty string, so the blank case accepts a cell
        // without data as well as one with empty text.
        EXPECT_EQ(Cell(info, SortColumn::Ping, Qt::DisplayRole).toString().toStdString(), c.shown)
            << c.ping;
    }
}

// The Players cell counts as its sort and "Hide empty servers" do: two bots
// are no players while bots do not count.
TEST_F(ServerRowTest, ThePlayersCellCountsBotsOnlyWhenTheyCount) {
    CServerInfo* info = m_ctx.servers.AddServer(TestHost(60).c_str());
    ASSERT_NE(info, nullptr);
    info->m_strHostName = "bots";
    info->m_nPing = 20;
    info->m_nPlayers = 2;
    info->m_nMaxPlayers = 16;
    for (const char* name : {"BOT:one", "BOT:two"})
        info->m_players.push_back({name, "", 0, -1, 0, -1, -1, false, true});
    ShowServer(m_ctx, info);
    // The setting changes after the row was shown and ShowServer is not called again, so the cell
    // has to work out its count when it is read. With bots left out, 2 players less 2 bots gives "
    // 0 of 16".
    for (const bool bCounted : {false, true}) {
        m_ctx.settings.CountBots = bCounted ? 1 : 0;
        EXPECT_EQ(Cell(info, SortColumn::Players, Qt::DisplayRole).toString().toStdString(),
                  bCounted ? " 2 of 16" : " 0 of 16");
    }
    m_ctx.settings.CountBots = 0;
}

// The Spectators column waits for a QuakeWorld server, then tells each one's
// spectators of its slots; other families have none to tell.
TEST_F(ServerRowTest, TheSpectatorsColumnShowsQuakeWorldsSpectatorsOfTheirSlots) {
    QTableView* table = m_dlg->ServerTable();
    const int column = static_cast<int>(SortColumn::Spectators);
    EXPECT_TRUE(table->isColumnHidden(column));
    CServerInfo* nq = m_ctx.servers.AddServer(TestHost(70).c_str());
    ASSERT_NE(nq, nullptr);
    nq->m_family = ProtocolFamily::NetQuake;
    nq->m_nMaxPlayers = 8;
    ShowServer(m_ctx, nq);
    EXPECT_TRUE(table->isColumnHidden(column));
    // The model is asked directly, so the cell can be read although the view hides its column.
    EXPECT_EQ(Cell(nq, SortColumn::Spectators, Qt::DisplayRole).toString(), QString());
    CServerInfo* qw = m_ctx.servers.AddServer(TestHost(71).c_str());
    ASSERT_NE(qw, nullptr);
    qw->m_family = ProtocolFamily::QuakeWorld;
    qw->m_nMaxPlayers = 8;
    qw->m_nSpectators = 1;
    qw->m_nMaxSpectators = 4;
    ShowServer(m_ctx, qw);
    // One QuakeWorld server is enough to reveal the column, even with a NetQuake row beside it.
    EXPECT_FALSE(table->isColumnHidden(column));
    // Both numbers are padded to two places, hence the double space before the 4.
    EXPECT_EQ(Cell(qw, SortColumn::Spectators, Qt::DisplayRole).toString().toStdString(),
              " 1 of  4");
}

// A faster way through proxies follows the direct ping, and the tooltip
// names its proxies.
TEST_F(ServerRowTest, ARouteShowsBesideTheDirectPing) {
    ServerAddress p1;
    ServerAddress p2;
    const std::string t1 = TestHost(70) + ":30000";
    const std::string t2 = TestHost(71) + ":30001";
    ASSERT_TRUE(ParseServerText(t1.c_str(), t1.size(), p1));
    ASSERT_TRUE(ParseServerText(t2.c_str(), t2.size(), p2));
    struct Case {
        int ping;
        std::vector<ServerAddress> hops;
        const char* shown;
        std::string tip; // "": none
    };
    const std::string arrow = "\u2192";
    // The direct ping comes first and the route's total after the arrow. With a route, an
    // unmeasured ping shows as "-" instead of a blank, so the arrow has something on its left. The
    // tooltip lists the hops in the order they are stored.
    const Case cases[] = {
        {62, {p1}, "62 \u2192 38", "38 ms via " + t1},
        {kUnmeasuredPing, {p1, p2}, "- \u2192 38", "38 ms via " + t1 + " " + arrow + " " + t2},
        {62, {}, "62", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CServerInfo* info = m_ctx.servers.AddServer((TestHost(80 + n++) + ":27500").c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = "answered";
        info->m_family = ProtocolFamily::QuakeWorld;
        info->m_nPing = c.ping;
        info->m_route.hops = c.hops;
        // The total is set even for the case without hops, which still shows a plain "62" and no
        // tooltip: the hops decide whether there is a route, not the total.
        info->m_route.nTotalMs = 38;
        ShowServer(m_ctx, info);
        EXPECT_EQ(Cell(info, SortColumn::Ping, Qt::DisplayRole).toString().toStdString(), c.shown);
        EXPECT_EQ(Cell(info, SortColumn::Ping, Qt::ToolTipRole).toString().toStdString(), c.tip);
    }
    // The column has room for both pings.
    QTableView* table = m_dlg->ServerTable();
    const QString widest = QStringLiteral("9999 \u2192 999");
    // Measured in the main window's font with a four-digit direct ping and a three-digit total, so
    // a narrower default width or a larger font would fail here.
    EXPECT_GE(table->horizontalHeader()->sectionSize(static_cast<int>(SortColumn::Ping)),
              QFontMetrics(MainWindowFont()).horizontalAdvance(widest));
}

// The country's flag and code; the code alone where the flags have no
// picture for it, nothing where no country is known.
TEST_F(ServerRowTest, TheCountryShowsItsFlagAndCode) {
    // One picture stands for the whole set: where de.png is absent, the icon check for "DE" is
    // skipped, while its text and the other two cases are still checked.
    const bool bFlags = QFileInfo(QStringLiteral("%1/de.png").arg(kCountryFlagDir)).isFile();
    struct Case {
        const char* code;
        bool bFlag;
    };
    const Case cases[] = {{"DE", true}, {"QQ", false}, {"", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CServerInfo* info = m_ctx.servers.AddServer(TestHost(60 + n++).c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = "answered";
        info->m_nPing = 20;
        CopyText(info->m_szCountry, c.code);
        ShowServer(m_ctx, info);
        EXPECT_EQ(Cell(info, SortColumn::Country, Qt::DisplayRole).toString().toStdString(),
                  c.code);
        const QVariant flag = Cell(info, SortColumn::Country, Qt::DecorationRole);
        if (c.bFlag && !bFlags)
            continue; // famfamfam-flag-png is not installed here
        EXPECT_EQ(flag.isValid(), c.bFlag);
        if (c.bFlag) {
            // QIcon may return a smaller pixmap than the one asked for, so the exact size shows
            // that the picture really fills 16 by 11.
            EXPECT_EQ(flag.value<QIcon>().pixmap(16, 11).toImage().size(), QSize(16, 11));
        }
    }
    EXPECT_EQ(m_dlg->ServerTable()
                  ->model()
                  ->headerData(static_cast<int>(SortColumn::Country), Qt::Horizontal)
                  .toString(),
              QStringLiteral("Country"));
}

} // namespace

// A server that asks a password carries the lock beside its count, and its
// tooltip says who needs one; a KTX server's mode and match show in their
// columns once a server tells them, which sort a match in progress first.
TEST_F(ServerRowTest, ALockForAPasswordAndTheMatchInItsColumns) {
    struct Case {
        const char* needpass;
        const char* mode;
        const char* status;
        const char* tooltip; // "" for no lock
    };
    // needpass is a sum of bits: 1 for players, 2 for spectators, 4 for VIPs. So "3" is 1 + 2,
    // players and spectators, and "6" is 2 + 4, spectators and VIPs; "0" gives no lock.
    const Case cases[] = {
        {"0", "", "", ""},
        {"1", "1on1", "Standby", "Password for players"},
        {"3", "4on4", "12 min left", "Password for players and spectators"},
        {"6", "ctf", "Countdown", "Password for spectators and VIPs"},
    };
    QTableView* table = m_dlg->ServerTable();
    EXPECT_TRUE(table->isColumnHidden(static_cast<int>(SortColumn::Mode)));
    // Kept in the order of the cases, so that the sort checks at the end can pick records by case
    // index.
    std::vector<CServerInfo*> shown;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needpass);
        CServerInfo* info = m_ctx.servers.AddServer(TestHost(60 + n++).c_str());
        ASSERT_NE(info, nullptr);
        info->m_family = ProtocolFamily::QuakeWorld;
        info->m_strHostName = "qw";
        info->m_nMaxPlayers = 8;
        info->m_rules = {{"needpass", c.needpass}};
        // An empty mode or status leaves the rule out altogether, as for a server that never told
        // it, instead of adding it with an empty value.
        if (*c.mode)
            info->m_rules.push_back({"mode", c.mode});
        if (*c.status)
            info->m_rules.push_back({"status", c.status});
        ShowServer(m_ctx, info);
        shown.push_back(info);
        const QVariant lock = Cell(info, SortColumn::Players, Qt::DecorationRole);
        EXPECT_EQ(lock.isValid(), *c.tooltip != '\0');
        EXPECT_EQ(Cell(info, SortColumn::Players, Qt::ToolTipRole).toString().toStdString(),
                  c.tooltip);
        EXPECT_EQ(Cell(info, SortColumn::Mode, Qt::DisplayRole).toString().toStdString(), c.mode);
        EXPECT_EQ(Cell(info, SortColumn::Match, Qt::DisplayRole).toString().toStdString(),
                  c.status);
    }
    EXPECT_FALSE(table->isColumnHidden(static_cast<int>(SortColumn::Mode)));
    EXPECT_FALSE(table->isColumnHidden(static_cast<int>(SortColumn::Match)));
    // The match in progress first; the others by their text.
    EXPECT_TRUE(LineBefore(SortColumn::Match, false, shown[2], "", shown[3], ""));
    // "Countdown" comes before "Standby" by text, as neither is a match in progress.
    EXPECT_TRUE(LineBefore(SortColumn::Match, false, shown[3], "", shown[1], ""));
    EXPECT_TRUE(LineBefore(SortColumn::Mode, false, shown[1], "", shown[2], ""));
}
