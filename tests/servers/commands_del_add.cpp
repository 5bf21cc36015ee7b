// Del and the add-by-address steps of Add.
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "platform/os/MessageBox.h"
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"

namespace {

using fixtures::FakeQuakeServer;

class DelAddTest : public BrowserWindowTest {
protected:
    // A line for each address as the list shows a server that never answered.
    void ShowUnprobed(const std::vector<std::string>& addresses) {
        for (const std::string& a : addresses) {
            g_ServerList.AddServer(a.c_str());
            m_dlg->m_ctlServerList.AddString(("9999   0 " + Padded(a) + " No response").c_str(),
                                             g_ServerList.FindServer(a.c_str())->m_id);
        }
    }
};

TEST_F(DelAddTest, DelRemovesTheSelectedLinesAndTheirRecords) {
    ShowUnprobed({"127.0.3.60", "127.0.3.61", "127.0.3.62", "127.0.3.63"});
    // A line without a record goes as well.
    m_dlg->m_ctlServerList.AddString(("9999   0 " + Padded("127.0.3.69") + " No response").c_str());
    for (const char* a : {"127.0.3.60", "127.0.3.62", "127.0.3.69"})
        m_dlg->m_ctlServerList.SetSel(LineOf(a), true);
    ASSERT_TRUE(m_dlg->m_btnDel.IsWindowEnabled());
    ASSERT_TRUE(m_dlg->m_btnRefresh.IsWindowEnabled());

    m_dlg->OnDel();

    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(g_ServerList.GetCount(), 2);
    for (const char* a : {"127.0.3.60", "127.0.3.62"}) {
        EXPECT_EQ(g_ServerList.FindServer(a), nullptr) << a;
        EXPECT_EQ(LineOf(a), -1) << a;
    }
    for (const char* a : {"127.0.3.61", "127.0.3.63"}) {
        EXPECT_NE(g_ServerList.FindServer(a), nullptr) << a;
        EXPECT_NE(LineOf(a), -1) << a;
    }
    // The line that followed the first one deleted is selected now.
    EXPECT_EQ(m_dlg->SelectedLines(), std::vector<int>{LineOf("127.0.3.61")});
    EXPECT_TRUE(m_dlg->m_btnDel.IsWindowEnabled());
    EXPECT_TRUE(m_dlg->m_btnRefresh.IsWindowEnabled());
    EXPECT_TRUE(m_dlg->m_btnSave.IsWindowEnabled());
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_EQ(Status(), "3 servers deleted");

    // The last lines go: Save has nothing left to save.
    m_dlg->m_ctlServerList.SetSel(-1, true);
    m_dlg->OnDel();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(g_ServerList.GetCount(), 0);
    EXPECT_FALSE(m_dlg->m_btnSave.IsWindowEnabled());
}

TEST_F(DelAddTest, ALineWhoseRecordLeftTheStoreNamesNoOtherServer) {
    ShowUnprobed({"127.0.3.65", "127.0.3.66"});
    const int line = LineOf("127.0.3.65");
    ASSERT_NE(RecordOfLine(*m_dlg, line), nullptr);
    g_ServerList.RemoveServer("127.0.3.65");
    // The same server again is a new record: the old line still names none.
    g_ServerList.AddServer("127.0.3.65");
    EXPECT_EQ(RecordOfLine(*m_dlg, line), nullptr);
    EXPECT_EQ(RecordOfLine(*m_dlg, LineOf("127.0.3.66")), g_ServerList.FindServer("127.0.3.66"));
    // Del takes the stale line and leaves the new record alone.
    m_dlg->m_ctlServerList.SetSel(line, true);
    m_dlg->OnDel();
    EXPECT_EQ(LineOf("127.0.3.65"), -1);
    EXPECT_NE(g_ServerList.FindServer("127.0.3.65"), nullptr);
    EXPECT_EQ(g_ServerList.GetCount(), 2);
}

TEST_F(DelAddTest, DelWithNothingSelectedShowsMessage106) {
    ShowUnprobed({"127.0.3.64"});
    m_dlg->OnDel();
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text, "You haven't selected any servers yet!");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(g_ServerList.GetCount(), 1);
}

TEST_F(DelAddTest, AddShowsAnAnsweringServerWithoutPinging) {
    FakeQuakeServer server("127.0.3.50", 26000, 20000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Added", "dm6", 2, 16);
    g_bAbort = 1; // left over from a stopped command
    AddByAddress("127.0.3.50");

    EXPECT_EQ(g_bAbort, 0);
    ASSERT_EQ(Lines().size(), 1u);
    const std::string line = Lines()[0];
    EXPECT_EQ(line.substr(0, 4), "9999");
    EXPECT_EQ(line.compare(9, 21, Padded("127.0.3.50")), 0) << line;
    EXPECT_NE(line.find("Added"), std::string::npos) << line;
    EXPECT_NE(line.find(" 2 of 16"), std::string::npos) << line;
    EXPECT_TRUE(m_dlg->m_btnSave.IsWindowEnabled());
    EXPECT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(Status(), "127.0.3.50 added");

    // Added again: one record, one line.
    AddByAddress("127.0.3.50");
    EXPECT_EQ(g_ServerList.GetCount(), 1);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(server.Received().size(), 2u);
}

TEST_F(DelAddTest, AddTakesAPortAndSaysWhatCameOfIt) {
    FakeQuakeServer game("127.0.3.53", 26000, 20000);
    FakeQuakeServer other("127.0.3.53", 26001, 20000);
    ASSERT_TRUE(game.Ok() && other.Ok());
    game.SetReply("Game Port", "e1m1", 1, 8);
    other.SetSilent();
    struct Case {
        const char* typed;
        const char* status;
        const char* shown; // the address column, or "" for no line
    };
    const Case cases[] = {
        {"127.0.3.53:26001", "127.0.3.53:26001 added, but it did not answer", "127.0.3.53:26001"},
        {"127.0.3.53:26000", "127.0.3.53 added", "127.0.3.53"},
        {"127.0.3.053", "127.0.3.053 is no server address (a.b.c.d or a.b.c.d:port)", ""},
        {"127.0.3.53:0", "127.0.3.53:0 is no server address (a.b.c.d or a.b.c.d:port)", ""},
        // A name is looked up; one that cannot exist is told as not found.
        {"quake.invalid:26001", "quake.invalid: host name not found", ""},
        {"quake.invalid:0", "quake.invalid:0 is no server address (a.b.c.d or a.b.c.d:port)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        AddByAddress(c.typed);
        EXPECT_EQ(Status(), c.status);
        if (*c.shown) {
            EXPECT_GE(LineOf(c.shown), 0);
        }
    }
    // Two servers of one address are two records and two lines.
    EXPECT_EQ(g_ServerList.GetCount(), 2);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(other.Received().size(), 1u);
    EXPECT_EQ(game.Received().size(), 1u);
}

TEST_F(DelAddTest, AddTakesAHostNameAndKeepsTheAddressItNames) {
    g_Settings.QueryResp = 100;
    AddByAddress("localhost:26999");
    ASSERT_NE(g_ServerList.FindServer("127.0.0.1:26999"), nullptr) << Status();
    EXPECT_EQ(Status().rfind("127.0.0.1:26999 added", 0), 0u) << Status();
    EXPECT_GE(LineOf("127.0.0.1:26999"), 0);
}

TEST_F(DelAddTest, AddOfAServerThatFailsTheFilterKeepsItInMemory) {
    FakeQuakeServer full("127.0.3.51", 26000, 20000);
    ASSERT_TRUE(full.Ok());
    full.SetReply("Full", "e1m1", 8, 8);
    g_Settings.ServFull = 1;
    AddByAddress("127.0.3.51");
    EXPECT_TRUE(Lines().empty());
    EXPECT_NE(g_ServerList.FindServer("127.0.3.51"), nullptr);
    EXPECT_EQ(Status(), "Successfully added, but 127.0.3.51 failed the filter checks");
    EXPECT_FALSE(m_dlg->m_btnSave.IsWindowEnabled());
}

TEST_F(DelAddTest, AddJudgesANewServerByItsUnmeasuredPing) {
    FakeQuakeServer server("127.0.3.52", 26000, 20000);
    ASSERT_TRUE(server.Ok());
    g_Settings.ServPing = 1;
    g_Settings.PingTime = 500;
    AddByAddress("127.0.3.52");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Status(), "Successfully added, but 127.0.3.52 failed the filter checks");
}

} // namespace
