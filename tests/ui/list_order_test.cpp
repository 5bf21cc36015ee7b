// The server list's columns as sort keys, the quick filter above it, and the
// window's order, size and place kept across a restart.
#include "app/Commands.h"
#include "app/Globals.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Profile.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Server {
    const char* address;
    int ping;
    int timeouts;
    const char* name;
    const char* map;
    int players;
    int noResponse;
};
// Each column orders them differently, and differently from the line texts.
const Server kServers[] = {
    {"10.0.0.9", 50, 2, "Bravo's Big Arena19", "E1M1", 3, 0},
    {"10.0.0.10", 20, 0, "alpha", "dm6", 7, 0},
    {"9.0.0.1", 80, 1, "charlie", "start", 0, 0},
    {"10.0.0.2", 5, 3, "", "", 0, 1}, // fastest echo, but no answer
};

class ListOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        m_profile = std::make_unique<ScopedProfile>();
        g_hArrowCursor = HCURSOR_ARROW;
        g_hBusyCursor = HCURSOR_BUSY;
        for (const Server& s : kServers) {
            g_ServerList.AddServer(s.address);
            CServerInfo* r = g_ServerList.FindServer(s.address);
            r->m_nPing = s.ping;
            r->m_nTimeouts = s.timeouts;
            r->m_strHostName = s.name;
            r->m_strMapName = s.map;
            r->m_nPlayers = s.players;
            r->m_nMaxPlayers = 16;
            r->m_bNoResponse = s.noResponse;
        }
        Open();
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState();
        m_profile.reset();
    }
    // A new window on the same profile, showing every record.
    void Open() {
        m_dlg.reset();
        m_dlg = std::make_unique<CBrowserDlg>();
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        for (CServerList::POSITION pos = g_ServerList.GetHeadPosition(); pos;)
            ShowServer(g_ServerList.GetNext(pos));
    }
    // The program ends and starts again on the same profile.
    void Restart() {
        m_dlg.reset();
        g_Settings = Settings{};
        Open();
    }
    std::vector<std::string> Order(bool bShownOnly = false) const {
        std::vector<std::string> order;
        for (int i = 0; i < m_dlg->LineCount(); ++i)
            if (!bShownOnly || m_dlg->m_ctlServerList.IsLineShown(i))
                order.emplace_back(ServerText(RecordOfLine(*m_dlg, i)->m_addr));
        return order;
    }
    void Click(SortColumn column) {
        QTest::mouseClick(m_dlg->ColumnHeading()->Caption(column), Qt::LeftButton);
    }
    static std::vector<std::string> Reversed(std::vector<std::string> v) {
        return {v.rbegin(), v.rend()};
    }

    std::unique_ptr<ScopedProfile> m_profile;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

using Addresses = std::vector<std::string>;

TEST_F(ListOrderTest, EachHeadingSortsByItsColumnAndAgainTheOtherWay) {
    // The default: servers that answered by ping, then the silent ones.
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}));
    struct Case {
        SortColumn column;
        Addresses ascending;
    };
    const Case cases[] = {
        {SortColumn::Timeouts, {"10.0.0.10", "9.0.0.1", "10.0.0.9", "10.0.0.2"}},
        {SortColumn::Address, {"9.0.0.1", "10.0.0.2", "10.0.0.9", "10.0.0.10"}},
        {SortColumn::Name, {"10.0.0.2", "10.0.0.10", "10.0.0.9", "9.0.0.1"}},
        {SortColumn::Map, {"10.0.0.2", "10.0.0.10", "10.0.0.9", "9.0.0.1"}},
        // Equal counts go by the line text.
        {SortColumn::Players, {"10.0.0.2", "9.0.0.1", "10.0.0.9", "10.0.0.10"}},
        {SortColumn::Ping, {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.column));
        Click(c.column);
        EXPECT_EQ(Order(), c.ascending);
        EXPECT_EQ(AppProfile().GetInt("Varn", "SortColumn", -1), static_cast<int>(c.column));
        EXPECT_EQ(AppProfile().GetInt("Varn", "SortDescending", -1), 0);
        Click(c.column);
        EXPECT_EQ(Order(), Reversed(c.ascending));
        EXPECT_EQ(AppProfile().GetInt("Varn", "SortDescending", -1), 1);
    }
}

TEST_F(ListOrderTest, TheOrderChosenComesBackInANewWindowAndHoldsForNewLines) {
    Click(SortColumn::Address);
    Click(SortColumn::Address);
    const Addresses descending{"10.0.0.10", "10.0.0.9", "10.0.0.2", "9.0.0.1"};
    ASSERT_EQ(Order(), descending);
    Restart();
    EXPECT_EQ(g_Settings.SortColumn, static_cast<int>(SortColumn::Address));
    EXPECT_EQ(Order(), descending);
    // A line added later takes its place in that order.
    g_ServerList.AddServer("10.0.0.5");
    ShowServer(g_ServerList.FindServer("10.0.0.5"));
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "10.0.0.9", "10.0.0.5", "10.0.0.2", "9.0.0.1"}));
}

TEST_F(ListOrderTest, TheQuickFilterHidesLinesAndHiddenLinesAreNeverSelected) {
    struct Case {
        const char* typed;
        Addresses shown;
    };
    const Case cases[] = {
        {"ALP", {"10.0.0.10"}},                             // a name, any case
        {"e1m", {"10.0.0.9"}},                              // a map
        {"10.0.0.", {"10.0.0.10", "10.0.0.9", "10.0.0.2"}}, // an address
        {"nothing like it", {}},
        {"", {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}},
    };
    QLineEdit* filter = m_dlg->QuickFilter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_dlg->m_ctlServerList.SetSel(-1, true);
        filter->clear();
        QTest::keyClicks(filter, QString::fromLatin1(c.typed));
        EXPECT_EQ(Order(true), c.shown);
        EXPECT_EQ(m_dlg->LineCount(), 4) << "hidden lines stay in the list";
        EXPECT_EQ(m_dlg->SelectedLines().size(), c.shown.size());
    }
    // Del takes only what is seen.
    filter->clear();
    QTest::keyClicks(filter, QStringLiteral("charlie"));
    m_dlg->m_ctlServerList.SetSel(-1, true);
    m_dlg->OnDel();
    EXPECT_EQ(g_ServerList.GetCount(), 3);
    EXPECT_EQ(g_ServerList.FindServer("9.0.0.1"), nullptr);
    filter->clear();
    EXPECT_EQ(Order(true), (Addresses{"10.0.0.10", "10.0.0.9", "10.0.0.2"}));
}

TEST_F(ListOrderTest, HideEmptyServersLeavesOnlyServersWithPlayers) {
    g_Settings.ServEmpty = 1;
    RefilterList();
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "10.0.0.9"}));
    g_Settings.ServEmpty = 0;
    RefilterList();
    EXPECT_EQ(Order().size(), 4u);
}

TEST_F(ListOrderTest, ALineShowsTheFullServerNameAsItsTooltip) {
    for (int i = 0; i < m_dlg->LineCount(); ++i) {
        const CServerInfo* r = RecordOfLine(*m_dlg, i);
        const QString tip = m_dlg->LineToolTip(i);
        if (r->m_bNoResponse)
            EXPECT_TRUE(tip.isEmpty());
        else
            EXPECT_EQ(tip.toStdString(), r->m_strHostName);
    }
    char line[256];
    m_dlg->m_ctlServerList.GetText(1, line);
    EXPECT_EQ(std::string(line).find("Bravo's Big Arena19"), std::string::npos)
        << "cut in the line";
}

TEST_F(ListOrderTest, SizeAndPlaceComeBackAtTheNextStart) {
    const QSize first = m_dlg->size();
    const int listWidth = m_dlg->m_ctlServerList.GetWidget()->width();
    const QSize size(first.width() + 120, first.height() + 90);
    m_dlg->resize(size);
    m_dlg->move(40, 30);
    QApplication::processEvents();
    const QPoint place = m_dlg->pos();
    m_dlg->close();
    ASSERT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(AppProfile().GetInt("Varn", "WindowW", 0), size.width());
    Restart();
    EXPECT_EQ(m_dlg->size(), size);
    EXPECT_EQ(m_dlg->pos(), place);
    // The list takes the extra width.
    EXPECT_EQ(m_dlg->m_ctlServerList.GetWidget()->width(), listWidth + 120);
}

} // namespace
