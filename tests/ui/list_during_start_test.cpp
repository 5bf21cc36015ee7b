// The list while a run brings lines: the chosen server stays chosen and the
// rows in view stay in view as lines come above them, move and go.
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/ShowServer.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Gives each test a shown dialog with 300 lines in ping order. The helpers work by ServerId,
// because a row number goes stale as soon as a line comes, moves or leaves.
class ListDuringStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_profile = std::make_unique<ScopedProfile>();
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        // 300 servers with pings 10, 12, ... so that lines can come between.
        for (int i = 0; i < 300; ++i)
            ShowServer(m_ctx, Record(i, 10 + 2 * i));
        QApplication::processEvents();
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState(m_ctx);
        m_profile.reset();
    }
    CServerInfo* Record(int n, int ping) {
        const std::string address =
            "10.1." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
        CServerInfo* info = m_ctx.servers.AddServer(address.c_str());
        info->m_strHostName = "server " + std::to_string(n);
        info->m_nPing = ping;
        info->m_nMaxPlayers = 8;
        return info;
    }
    QTableView* Table() const { return m_dlg->ServerTable(); }
    // Pending events run first, so that the layout and scrolling a new line asked for are done
    // before the row at the viewport's upper edge is read.
    ServerId TopId() const {
        QApplication::processEvents();
        return m_dlg->ServerOfLine(Table()->rowAt(0));
    }
    std::vector<ServerId> Selected() const {
        std::vector<ServerId> ids;
        for (int index : m_dlg->SelectedLines())
            ids.push_back(m_dlg->ServerOfLine(index));
        return ids;
    }
    void Select(ServerId id) {
        const int row = m_dlg->m_ctlServerList.FindId(id);
        m_dlg->m_ctlServerList.SetCaretIndex(row);
        m_dlg->m_ctlServerList.SetSel(row, true);
    }
    // The ping goes into the record before the line is formatted from it; UpdateLine then puts the
    // line where its new ping belongs.
    void Probed(CServerInfo* info, int ping) {
        info->m_nPing = ping;
        char line[256];
        FormatServerLine(info, line);
        m_dlg->UpdateLine(m_dlg->m_ctlServerList.FindId(info->m_id), line);
    }

    std::unique_ptr<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(ListDuringStartTest, TheChosenServerAndTheRowsInViewStayWhileLinesArrive) {
    struct Case {
        const char* what;
        int topLine;    // the line scrolled to the top of the view first
        int chosenLine; // -1: nothing chosen
    };
    const Case cases[] = {
        {"scrolled down, one chosen", 120, 125},
        {"scrolled down, none chosen", 200, -1},
        {"at the top, one chosen", 0, 3},
    };
    // Counts on across the cases, 300 to 339, 340 to 379 and 380 to 419, so no address comes
    // twice.
    int nNew = 300;
    for (const Case& c : cases) {
        m_dlg->m_ctlServerList.SetSel(-1, false);
        Table()->scrollTo(Table()->model()->index(c.topLine, 0), QAbstractItemView::PositionAtTop);
        const ServerId top = TopId();
        ASSERT_EQ(top, m_dlg->ServerOfLine(c.topLine)) << c.what;
        const ServerId chosen = c.chosenLine < 0 ? kNoServer : m_dlg->ServerOfLine(c.chosenLine);
        if (chosen != kNoServer)
            Select(chosen);
        // A Start's turns: new servers come in above and below, servers
        // probed anew move past the rows in view, one leaves the list.
        for (int turn = 0; turn < 40; ++turn) {
            // Pings step by 7 and wrap at 700: server 300 gets 1, 301 gets 8, 399 gets 694 and 400
            // gets 1 again. The first lines have 10 to 608, so arrivals spread over the whole
            // list.
            ShowServer(m_ctx, Record(nNew, 1 + (nNew * 7) % 700));
            ++nNew;
            CServerInfo* moved =
                RecordOfLine(m_ctx.servers, *m_dlg, (turn * 37) % m_dlg->LineCount());
            // The top and the chosen line are left alone here, since a new ping of their own would
            // rightly move them and spoil the comparison.
            if (moved->m_id != top && moved->m_id != chosen)
                Probed(moved, 1 + (turn * 53) % 700);
            if (turn % 10 == 9) {
                const int gone = (turn * 11) % 50;
                if (m_dlg->ServerOfLine(gone) != top && m_dlg->ServerOfLine(gone) != chosen)
                    m_dlg->RemoveLine(gone);
            }
            ASSERT_EQ(TopId(), top) << c.what << ", turn " << turn;
        }
        if (chosen != kNoServer) {
            EXPECT_EQ(Selected(), std::vector<ServerId>{chosen}) << c.what;
            // The chosen line itself probed anew moves; it stays chosen.
            Probed(m_ctx.servers.GetServer(chosen), 2);
            EXPECT_EQ(Selected(), std::vector<ServerId>{chosen}) << c.what;
        }
    }
}

// The counterpart of the case at the top with a chosen line: with no selection the view stays at
// scroll value 0, and the newcomer with ping 1 becomes the top row.
TEST_F(ListDuringStartTest, AListAtItsTopWithNothingChosenShowsTheBestLinesAsTheyCome) {
    Table()->scrollToTop();
    ShowServer(m_ctx, Record(400, 1));
    const ServerId best = m_ctx.servers.FindServer("10.1.1.151")->m_id;
    EXPECT_EQ(TopId(), best);
    EXPECT_EQ(Table()->verticalScrollBar()->value(), 0);
}

} // namespace
