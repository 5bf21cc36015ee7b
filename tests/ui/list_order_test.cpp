// The server table's columns as sort keys, the quick filter above it, and the
// window's order, columns, size and place kept across a restart.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Profile.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// One server's test data. The fixture copies each row into a record of the store.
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
        ResetProgramState(m_ctx);
        m_profile = std::make_unique<ScopedProfile>();
        for (const Server& s : kServers) {
            m_ctx.servers.AddServer(s.address);
            CServerInfo* r = m_ctx.servers.FindServer(s.address);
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
        ResetProgramState(m_ctx);
        m_profile.reset();
    }
    // A new window on the same profile, showing every record.
    void Open() {
        m_dlg.reset();
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        for (CServerList::POSITION pos = m_ctx.servers.GetHeadPosition(); pos;)
            ShowServer(m_ctx, m_ctx.servers.GetNext(pos));
    }
    // The program ends and starts again on the same profile.
    void Restart() {
        m_dlg.reset();
        m_ctx.settings = Settings{};
        Open();
    }
    std::vector<std::string> Order(bool bShownOnly = false) const {
        std::vector<std::string> order;
        for (int i = 0; i < m_dlg->LineCount(); ++i)
            if (!bShownOnly || m_dlg->m_ctlServerList.IsLineShown(i))
                order.emplace_back(ServerText(RecordOfLine(m_ctx.servers, *m_dlg, i)->m_addr));
        return order;
    }
    QHeaderView* Header() const { return m_dlg->ServerTable()->horizontalHeader(); }
    // A click on the column's heading, where it stands now.
    void Click(SortColumn column) {
        const int n = static_cast<int>(column);
        ASSERT_FALSE(Header()->isSectionHidden(n));
        const QPoint at(Header()->sectionViewportPosition(n) + Header()->sectionSize(n) / 2,
                        Header()->height() / 2);
        QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, at);
    }
    void Record(const char* address, int ping, int players, int noResponse = 0) {
        m_ctx.servers.AddServer(address);
        CServerInfo* r = m_ctx.servers.FindServer(address);
        r->m_nPing = ping;
        r->m_nPlayers = players;
        r->m_nMaxPlayers = 16;
        r->m_strHostName = "same";
        r->m_bNoResponse = noResponse;
        ShowServer(m_ctx, r);
    }

    std::unique_ptr<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

using Addresses = std::vector<std::string>;

TEST_F(ListOrderTest, EachHeadingSortsByItsColumnBothWaysAndTheSilentGoLast) {
    // The default: servers that answered by ping, then the silent ones.
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}));
    struct Case {
        // Names and maps sort without regard to case: alpha, Bravo, charlie and dm6, E1M1, start.
        // By byte value the capitals would come first.
        SortColumn column;
        Addresses ascending;
        Addresses descending;
    };
    // 10.0.0.2 has the fastest echo and the most time-outs, but never
    // answered the query: last in either direction.
    const Case cases[] = {
        {SortColumn::Timeouts,
         {"10.0.0.10", "9.0.0.1", "10.0.0.9", "10.0.0.2"},
         {"10.0.0.9", "9.0.0.1", "10.0.0.10", "10.0.0.2"}},
        {SortColumn::Address,
         {"9.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.2"},
         {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}},
        {SortColumn::Name,
         {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"},
         {"9.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.2"}},
        {SortColumn::Map,
         {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"},
         {"9.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.2"}},
        {SortColumn::Players,
         {"9.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.2"},
         {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}},
        // No mod told anywhere: every key is equal, so ping decides both ways.
        {SortColumn::Mod,
         {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"},
         {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}},
        {SortColumn::Ping,
         {"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"},
         {"9.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.2"}},
    };
    // No case repeats the column of the one before it, so its first click sorts ascending and its
    // second click reverses that.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.column));
        Click(c.column);
        EXPECT_EQ(Order(), c.ascending);
        // The choice is stored at the click itself, not when the window closes. The default of -1
        // tells a missing key from a stored 0.
        EXPECT_EQ(AppProfile().GetInt("Varn", "SortColumn", -1), static_cast<int>(c.column));
        EXPECT_EQ(AppProfile().GetInt("Varn", "SortDescending", -1), 0);
        EXPECT_EQ(Header()->sortIndicatorSection(), static_cast<int>(c.column));
        EXPECT_EQ(Header()->sortIndicatorOrder(), Qt::AscendingOrder);
        Click(c.column);
        EXPECT_EQ(Order(), c.descending);
        EXPECT_EQ(AppProfile().GetInt("Varn", "SortDescending", -1), 1);
        EXPECT_EQ(Header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
}

TEST_F(ListOrderTest, EqualKeysGoByPingThenByTheAddressAsANumber) {
    m_ctx.servers.RemoveAll();
    m_dlg->ClearLines();
    Record("10.0.0.100", 30, 2);
    Record("10.0.0.11", 30, 2);
    Record("10.0.0.12", 10, 2);
    Record("10.0.0.3", 1, 2, 1);
    for (bool bDescending : {false, true}) {
        SCOPED_TRACE(bDescending);
        m_ctx.settings.SortColumn = bDescending ? static_cast<int>(SortColumn::Players) : -1;
        m_ctx.settings.SortDescending = 0;
        m_dlg->SortBy(SortColumn::Players);
        ASSERT_EQ(m_ctx.settings.SortDescending != 0, bDescending);
        EXPECT_EQ(Order(), (Addresses{"10.0.0.12", "10.0.0.11", "10.0.0.100", "10.0.0.3"}));
    }
}

TEST_F(ListOrderTest, TheOrderChosenComesBackInANewWindowAndHoldsForNewLines) {
    Click(SortColumn::Address);
    Click(SortColumn::Address);
    const Addresses descending{"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"};
    ASSERT_EQ(Order(), descending);
    Restart();
    EXPECT_EQ(m_ctx.settings.SortColumn, static_cast<int>(SortColumn::Address));
    EXPECT_EQ(Order(), descending);
    EXPECT_EQ(Header()->sortIndicatorSection(), static_cast<int>(SortColumn::Address));
    EXPECT_EQ(Header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // A line added later takes its place in that order.
    m_ctx.servers.AddServer("10.0.0.5");
    ShowServer(m_ctx, m_ctx.servers.FindServer("10.0.0.5"));
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "10.0.0.9", "10.0.0.5", "9.0.0.1", "10.0.0.2"}));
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
    EXPECT_EQ(m_ctx.servers.GetCount(), 3);
    EXPECT_EQ(m_ctx.servers.FindServer("9.0.0.1"), nullptr);
    filter->clear();
    EXPECT_EQ(Order(true), (Addresses{"10.0.0.10", "10.0.0.9", "10.0.0.2"}));
}

TEST_F(ListOrderTest, ALineUpdatedInPlaceTakesItsSelectionCaretAndShownStateAlong) {
    auto update = [&](const char* address) {
        CServerInfo* r = m_ctx.servers.FindServer(address);
        char line[256];
        FormatServerLine(r, line);
        return m_dlg->UpdateLine(m_dlg->m_ctlServerList.FindId(r->m_id), line);
    };
    m_dlg->m_ctlServerList.SetCaretIndex(1);
    m_dlg->m_ctlServerList.SetSel(1, true);
    m_ctx.servers.FindServer("10.0.0.9")->m_nPing = 90;
    EXPECT_EQ(update("10.0.0.9"), 2);
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "9.0.0.1", "10.0.0.9", "10.0.0.2"}));
    EXPECT_EQ(m_dlg->SelectedLines(), std::vector<int>{2});
    EXPECT_EQ(m_dlg->CaretLine(), 2);

    // Rows hidden by the quick filter stay hidden as others move past them,
    // and a line that the filter now finds shows.
    m_dlg->QuickFilter()->setText(QStringLiteral("charlie"));
    ASSERT_EQ(Order(true), Addresses{"9.0.0.1"});
    m_ctx.servers.FindServer("10.0.0.10")->m_nPing = 95;
    EXPECT_EQ(update("10.0.0.10"), 2);
    EXPECT_EQ(Order(), (Addresses{"9.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.2"}));
    EXPECT_EQ(Order(true), Addresses{"9.0.0.1"});
    m_ctx.servers.FindServer("10.0.0.10")->m_strHostName = "charlie two";
    update("10.0.0.10");
    EXPECT_EQ(Order(true), (Addresses{"9.0.0.1", "10.0.0.10"}));
    EXPECT_EQ(m_dlg->UpdateLine(m_dlg->LineCount(), "out of range"), -1);
}

TEST_F(ListOrderTest, TheStatusLineCountsWhatTheQuickFilterLeavesShown) {
    QLineEdit* filter = m_dlg->QuickFilter();
    ShowStatus(m_ctx, "4 servers, 4 pass the filters.");
    auto status = [&] { return m_dlg->m_ctlStatus.GetWidget()->property("text").toString(); };
    QTest::keyClicks(filter, QStringLiteral("10.0.0."));
    EXPECT_EQ(status(), QStringLiteral("3 of 4 shown. 4 servers, 4 pass the filters."));
    EXPECT_EQ(m_dlg->m_ctlStatus.GetWidget()->toolTip(), status()) << "whole in the tooltip";
    // A line that comes in later counts once the window has had its turn.
    m_ctx.servers.AddServer("10.0.0.77");
    ShowServer(m_ctx, m_ctx.servers.FindServer("10.0.0.77"));
    QApplication::processEvents();
    EXPECT_TRUE(status().startsWith(QStringLiteral("4 of 5 shown. "))) << status().toStdString();
    filter->clear();
    EXPECT_EQ(status(), QStringLiteral("4 servers, 4 pass the filters."));
}

TEST_F(ListOrderTest, AnEmptyListSaysWhatStartDoesAndWhereTheMastersAreSet) {
    QLabel* hint = m_dlg->EmptyHint();
    EXPECT_FALSE(hint->isVisible());
    m_dlg->ClearLines();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Start")));
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Masters")));
    EXPECT_TRUE(m_dlg->ServerTable()->viewport()->rect().contains(hint->geometry()));
    ShowServer(m_ctx, m_ctx.servers.FindServer("10.0.0.9"));
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(ListOrderTest, HideEmptyServersLeavesOnlyServersWithPlayers) {
    m_ctx.settings.ServEmpty = 1;
    RefilterList(m_ctx);
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "10.0.0.9"}));
    m_ctx.settings.ServEmpty = 0;
    RefilterList(m_ctx);
    EXPECT_EQ(Order().size(), 4u);
}

TEST_F(ListOrderTest, ANameTooLongForItsColumnIsElidedAndWholeInItsTooltip) {
    QTableView* table = m_dlg->ServerTable();
    const int name = static_cast<int>(SortColumn::Name);
    // The names take what the other columns leave; a wide map column leaves
    // them room for a word.
    const int map = static_cast<int>(SortColumn::Map);
    int others = 0;
    for (int i = 0; i < kSortColumnCount; ++i)
        if (i != name && i != map && !Header()->isSectionHidden(i))
            others += Header()->sectionSize(i);
    Header()->resizeSection(map, table->viewport()->width() - others -
                                     QFontMetrics(table->font()).horizontalAdvance("Bravo"));
    QApplication::processEvents();
    const int row = m_dlg->m_ctlServerList.FindId(m_ctx.servers.FindServer("10.0.0.9")->m_id);
    ASSERT_GE(row, 0);
    const QModelIndex cell = table->model()->index(row, name);
    // The cell holds the whole name, wider than its column, and the view
    // elides what does not fit.
    EXPECT_EQ(cell.data().toString(), QStringLiteral("Bravo's Big Arena19"));
    EXPECT_GT(QFontMetrics(table->font()).horizontalAdvance(cell.data().toString()),
              table->visualRect(cell).width());
    EXPECT_EQ(table->textElideMode(), Qt::ElideRight);
    // Hovering shows the whole name.
    const QPoint at = table->visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Bravo's Big Arena19"));
    QToolTip::hideText();
    // A silent server names nothing to repeat.
    for (int i = 0; i < m_dlg->LineCount(); ++i) {
        const CServerInfo* r = RecordOfLine(m_ctx.servers, *m_dlg, i);
        const QString tip = m_dlg->LineToolTip(i);
        EXPECT_EQ(tip.toStdString(), r->m_bNoResponse ? "" : r->m_strHostName);
    }
    // The line text, which the script and the list file read, keeps its widths.
    char line[256];
    m_dlg->m_ctlServerList.GetText(row, line);
    EXPECT_EQ(std::string(line).find("Bravo's Big Arena19"), std::string::npos);
    EXPECT_NE(std::string(line).find("Bravo's Big Aren"), std::string::npos);
}

TEST_F(ListOrderTest, QuakeBytesShowAsSevenBitCharactersFromTheRecordAndFromALineLeftAlone) {
    // Quake's coloured characters are the plain ones with the high bit set;
    // control bytes show as blanks.
    CServerInfo* r = m_ctx.servers.FindServer("10.0.0.9");
    r->m_strHostName = std::string("\xC2ig\x01\xC1rena\x7f!");
    r->m_strMapName = "\xE4m\xB6";
    r->m_strModName = "\xF1w";
    QTableView* table = m_dlg->ServerTable();
    const int row = m_dlg->m_ctlServerList.FindId(r->m_id);
    ASSERT_GE(row, 0);
    const auto cell = [&](SortColumn column, int role = Qt::DisplayRole) {
        return table->model()->index(row, static_cast<int>(column)).data(role).toString();
    };
    EXPECT_EQ(cell(SortColumn::Name), QStringLiteral("Big Arena !"));
    // The tooltip draws the red letters in their colour, over the same text.
    const QString tip = cell(SortColumn::Name, Qt::ToolTipRole);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(tip).toPlainText(), QStringLiteral("Big Arena !"));
    EXPECT_TRUE(tip.contains(QStringLiteral("color:#"))) << tip.toStdString();
    EXPECT_EQ(cell(SortColumn::Map), QStringLiteral("dm6"));
    EXPECT_EQ(cell(SortColumn::Mod), QStringLiteral("qw"));
    // A line whose record has left the store shows its own text once, in
    // the same characters.
    m_dlg->RemoveLine(row);
    ShowServer(m_ctx, r);
    const int line = m_dlg->m_ctlServerList.FindId(r->m_id);
    ASSERT_GE(line, 0);
    char raw[256];
    m_dlg->m_ctlServerList.GetText(line, raw);
    ASSERT_NE(std::string(raw).find("\xC2ig\x01\xC1rena"), std::string::npos) << raw;
    m_ctx.servers.RemoveServer("10.0.0.9");
    const QString shown = table->model()->index(line, 0).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Big Arena"))) << shown.toStdString();
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    })) << shown.toStdString();
    for (int column = 1; column < table->model()->columnCount(); ++column)
        EXPECT_FALSE(table->model()->index(line, column).data().isValid());
}

TEST_F(ListOrderTest, NumbersAlignRightInTheFixedFontAndNamesLeft) {
    QTableView* table = m_dlg->ServerTable();
    const QModelIndex ping = table->model()->index(0, static_cast<int>(SortColumn::Ping));
    const QModelIndex name = table->model()->index(0, static_cast<int>(SortColumn::Name));
    EXPECT_TRUE(ping.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(name.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    const QFontMetrics fixed(ping.data(Qt::FontRole).value<QFont>());
    // 1 is often narrower than 8 in a proportional font. Equal widths mean that the digits of
    // right-aligned numbers stand under each other.
    EXPECT_EQ(fixed.horizontalAdvance(QLatin1Char('1')), fixed.horizontalAdvance(QLatin1Char('8')));
}

TEST_F(ListOrderTest, ColumnWidthsAndOrderComeBackAtTheNextStart) {
    const int map = static_cast<int>(SortColumn::Map);
    const int mod = static_cast<int>(SortColumn::Mod);
    Header()->resizeSection(map, 133);
    Header()->moveSection(Header()->visualIndex(mod), 0);
    m_dlg->close();
    ASSERT_FALSE(m_dlg->isVisible());
    EXPECT_FALSE(AppProfile().GetString("Varn", "ListColumns", "").empty());
    // The sheet's own save keeps the window's keys.
    ASSERT_TRUE(m_ctx.settings.Save());
    Restart();
    EXPECT_EQ(Header()->sectionSize(map), 133);
    EXPECT_EQ(Header()->visualIndex(mod), 0);
    // The names take the spare width wherever their column stands.
    EXPECT_EQ(Header()->sectionResizeMode(static_cast<int>(SortColumn::Name)),
              QHeaderView::Stretch);
    EXPECT_FALSE(Header()->stretchLastSection());
    EXPECT_TRUE(Header()->sectionsMovable());
    // The order of the lines is still the sort's, whatever the columns' order.
    EXPECT_EQ(Order(), (Addresses{"10.0.0.10", "10.0.0.9", "9.0.0.1", "10.0.0.2"}));
}

TEST_F(ListOrderTest, RowsComeInOneByOneAndTheViewKeepsItsPlace) {
    QTableView* table = m_dlg->ServerTable();
    // A reset would make the view drop its scroll position and selection, so the count has to stay
    // 0 throughout.
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(table->model(), &QAbstractItemModel::rowsInserted);
    // At the top, new rows above keep the view at the top.
    char address[32];
    for (int i = 0; i < 150; ++i) {
        FormatText(address, sizeof address, "10.1.%d.%d", i / 200, i % 200 + 1);
        // Pings of 100 to 249 put these rows after the three servers that answered and before the
        // silent one.
        Record(address, 100 + i, 1);
    }
    QApplication::processEvents();
    EXPECT_EQ(resets.count(), 0);
    // One insertion for each server, so the view can adjust step by step.
    EXPECT_EQ(inserts.count(), 150);
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    EXPECT_EQ(table->rowAt(0), 0);
    // Scrolled down to a chosen line, rows that come in above leave it in view
    // where it was.
    const int chosen = 120;
    m_dlg->m_ctlServerList.SetCaretIndex(chosen);
    m_dlg->m_ctlServerList.SetSel(chosen, true);
    table->scrollTo(table->model()->index(chosen, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    // Remembered by server, since the row numbers are about to shift.
    const ServerId top = m_dlg->ServerOfLine(table->rowAt(0));
    const ServerId chosenId = m_dlg->ServerOfLine(chosen);
    // The distance in pixels from the top of the viewport, compared again after the new rows have
    // come in.
    const int y = table->visualRect(table->model()->index(chosen, 0)).y();
    for (int i = 0; i < 40; ++i) {
        FormatText(address, sizeof address, "10.2.0.%d", i + 1);
        Record(address, 1 + i, 1); // faster than every line: above them all
    }
    QApplication::processEvents();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(m_dlg->ServerOfLine(table->rowAt(0)), top);
    const int row = m_dlg->m_ctlServerList.FindId(chosenId);
    // The chosen line is at row 120 with a ping of 217. The forty new servers have pings from 1 to
    // 40, so all of them land above it and it moves to row 160.
    EXPECT_EQ(row, chosen + 40);
    EXPECT_TRUE(m_dlg->m_ctlServerList.GetSel(row));
    EXPECT_EQ(table->visualRect(table->model()->index(row, 0)).y(), y);
    // A burst of lines paints together within a frame, never later.
    for (int i = 0; i < 20; ++i) {
        FormatText(address, sizeof address, "10.3.0.%d", i + 1);
        // Slower than the lines that answered before, so these go in below the part in view, just
        // ahead of the silent server.
        Record(address, 500 + i, 1);
    }
    // Painting may be held back while lines pour in, but it has to be on again within 200
    // milliseconds, or the table would look frozen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->updatesEnabled(); }, 200));
}

TEST_F(ListOrderTest, SizeAndPlaceComeBackAtTheNextStart) {
    // From the smallest window, so that the larger one fits the screen.
    m_dlg->resize(m_dlg->minimumSize());
    QApplication::processEvents();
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
