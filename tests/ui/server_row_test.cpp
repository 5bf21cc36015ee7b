// What a row of the server table shows of its record: the marks before the
// server's name, and a ping only where one was measured.
#include "app/Globals.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/DialogUnits.h"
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

class ServerRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        m_profile = std::make_unique<ScopedProfile>();
        g_hArrowCursor = HCURSOR_ARROW;
        g_hBusyCursor = HCURSOR_BUSY;
        m_dlg = std::make_unique<CBrowserDlg>();
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        CopyText(g_Settings.Friends, "bob");
        ApplyPeopleSettings();
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState();
        m_profile.reset();
    }
    QVariant Cell(const CServerInfo* info, SortColumn column, int role) const {
        const int row = m_dlg->m_ctlServerList.FindId(info->m_id);
        return m_dlg->ServerTable()->model()->index(row, static_cast<int>(column)).data(role);
    }

    std::unique_ptr<ScopedProfile> m_profile;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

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
        const std::string address = TestHost(10 + n++);
        CServerInfo* info = g_ServerList.AddServer(address.c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = std::string("server ") + c.what;
        info->m_nPing = 20;
        info->m_nPlayers = 1;
        info->m_nMaxPlayers = 8;
        info->m_players.push_back({c.player, "", 0, -1, -1, -1, -1, false, false});
        info->m_bNoResponse = c.noResponse;
        if (c.bFavourite)
            g_Favourites.Add(info->m_addr);
        ShowServer(info);
        EXPECT_EQ(RowMarkOf(*info), c.mark) << c.what;
        const QVariant decoration = Cell(info, SortColumn::Name, Qt::DecorationRole);
        if (c.mark == RowMark::None) {
            EXPECT_FALSE(decoration.isValid()) << c.what;
            continue;
        }
        ASSERT_TRUE(decoration.canConvert<QIcon>()) << c.what;
        const QIcon icon = decoration.value<QIcon>();
        EXPECT_FALSE(icon.isNull()) << c.what;
        EXPECT_EQ(icon.cacheKey(), RowMarkIcon(c.mark).cacheKey()) << c.what;
        // Only the name carries it.
        EXPECT_FALSE(Cell(info, SortColumn::Address, Qt::DecorationRole).isValid()) << c.what;
    }
    // The three marks look different from one another.
    EXPECT_NE(RowMarkIcon(RowMark::Favourite).cacheKey(), RowMarkIcon(RowMark::Friend).cacheKey());
    EXPECT_NE(RowMarkIcon(RowMark::Both).pixmap(32, 16).toImage(),
              RowMarkIcon(RowMark::Favourite).pixmap(32, 16).toImage());
    EXPECT_NE(RowMarkIcon(RowMark::Friend).pixmap(16, 16).toImage(),
              RowMarkIcon(RowMark::Favourite).pixmap(16, 16).toImage());
}

TEST_F(ServerRowTest, APingShowsOnlyOnceMeasured) {
    struct Case {
        int ping;
        const char* shown;
    };
    // The first is a record that answered a query but no echo yet measured.
    const Case cases[] = {{kUnmeasuredPing, ""}, {0, "0"}, {35, "35"}, {9998, "9998"}};
    int n = 0;
    for (const Case& c : cases) {
        CServerInfo* info = g_ServerList.AddServer(TestHost(40 + n++).c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = "answered";
        info->m_nPing = c.ping;
        info->m_nMaxPlayers = 8;
        ShowServer(info);
        EXPECT_EQ(Cell(info, SortColumn::Ping, Qt::DisplayRole).toString().toStdString(), c.shown)
            << c.ping;
    }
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
    const Case cases[] = {
        {62, {p1}, "62 \u2192 38", "38 ms via " + t1},
        {kUnmeasuredPing, {p1, p2}, "- \u2192 38", "38 ms via " + t1 + " " + arrow + " " + t2},
        {62, {}, "62", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CServerInfo* info = g_ServerList.AddServer((TestHost(80 + n++) + ":27500").c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = "answered";
        info->m_family = ProtocolFamily::QuakeWorld;
        info->m_nPing = c.ping;
        info->m_route.hops = c.hops;
        info->m_route.nTotalMs = 38;
        ShowServer(info);
        EXPECT_EQ(Cell(info, SortColumn::Ping, Qt::DisplayRole).toString().toStdString(), c.shown);
        EXPECT_EQ(Cell(info, SortColumn::Ping, Qt::ToolTipRole).toString().toStdString(), c.tip);
    }
    // The column has room for both pings.
    QTableView* table = m_dlg->ServerTable();
    const QString widest = QStringLiteral("9999 \u2192 999");
    EXPECT_GE(table->horizontalHeader()->sectionSize(static_cast<int>(SortColumn::Ping)),
              QFontMetrics(MainWindowFont()).horizontalAdvance(widest));
}

// The country's flag and code; the code alone where the flags have no
// picture for it, nothing where no country is known.
TEST_F(ServerRowTest, TheCountryShowsItsFlagAndCode) {
    const bool bFlags = QFileInfo(QStringLiteral("%1/de.png").arg(kCountryFlagDir)).isFile();
    struct Case {
        const char* code;
        bool bFlag;
    };
    const Case cases[] = {{"DE", true}, {"QQ", false}, {"", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CServerInfo* info = g_ServerList.AddServer(TestHost(60 + n++).c_str());
        ASSERT_NE(info, nullptr);
        info->m_strHostName = "answered";
        info->m_nPing = 20;
        CopyText(info->m_szCountry, c.code);
        ShowServer(info);
        EXPECT_EQ(Cell(info, SortColumn::Country, Qt::DisplayRole).toString().toStdString(),
                  c.code);
        const QVariant flag = Cell(info, SortColumn::Country, Qt::DecorationRole);
        if (c.bFlag && !bFlags)
            continue; // famfamfam-flag-png is not installed here
        EXPECT_EQ(flag.isValid(), c.bFlag);
        if (c.bFlag) {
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
