// The connection script, written from a real server table filled with the
// display lines of records set by hand.
#include "app/Context.h"
#include "app/Settings.h"
#include "launch/ConnectScript.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/LineTable.h"
#include "platform/qt/LineTableModel.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/launch/LaunchSupport.h"
#include "ui/ServerColumns.h"

#include <QTableView>

namespace {

// The values a test sets by hand; Show adds the map name itself, the same one for each server.
struct Server {
    const char* address;
    int ping;
    const char* hostName;
};

// Show fills a record and puts its display line in the table, Write turns the table back into
// records and writes the script, and Script reads the file that results. The tests therefore check
// the script in the order of the table, not in the order of the Show calls.
class ConnectScriptTest : public ::testing::Test {
protected:
    // Declared before the view and the box, so it is destroyed after them; the view's model is
    // built from it.
    CVarnContext m_ctx;
    // Both script options start switched on; a test turns off the parts it does not want to see.
    void SetUp() override {
        ResetProgramState(m_ctx);
        // A view does not own its model, so the model gets the view as its parent and is deleted
        // with it.
        m_view.setModel(
            new CLineTableModel(ServerColumnHeadings(), ServerCells(m_ctx, QFont()), &m_view));
        m_box.Attach(&m_view);
        CopyText(m_ctx.settings.WorkDir, m_work.Path().c_str());
        m_ctx.settings.QScript = 1;
        m_ctx.settings.DisConA = 1;
        CopyText(m_ctx.settings.DisConK, "Q");
    }
    void TearDown() override { ResetProgramState(m_ctx); }

    // The fields must be set before FormatServerLine, which makes the text from them. A failed
    // ASSERT_NE leaves this helper, not the test that called it.
    void Show(const Server& s) {
        m_ctx.servers.AddServer(s.address);
        CServerInfo* info = m_ctx.servers.FindServer(s.address);
        ASSERT_NE(info, nullptr);
        info->m_nPing = s.ping;
        info->m_strHostName = s.hostName;
        info->m_strMapName = "e1m1";
        char line[256];
        FormatServerLine(info, line);
        // The id stored with the line is what leads Write back from a row to its record.
        m_box.AddString(line, info->m_id);
    }
    // The script for the table's lines and caret, as a double-click writes it.
    void Write() {
        std::vector<const CServerInfo*> lines;
        // Row order gives the alias numbers: the record of row 0 becomes s0.
        for (int i = 0; i < m_box.GetCount(); ++i)
            lines.push_back(m_ctx.servers.GetServer(m_box.GetItemId(i)));
        const ConnectScriptOptions options{m_ctx.settings.WorkDir, m_ctx.settings.QScript,
                                           m_ctx.settings.DisConA, m_ctx.settings.DisConK};
        const int caret = m_box.GetCaretIndex();
        WriteConnectScript(options, lines, m_ctx.servers.GetServer(m_box.GetItemId(caret)));
    }
    // Writes the script anew at each call, so a test can change a setting and call it again.
    std::string Script() {
        Write();
        return ReadWholeFile(m_work.File("id1/Varn.cfg"));
    }

    TempWorkDir m_work;
    QTableView m_view;
    CLineTable m_box;
};

TEST_F(ConnectScriptTest, TheWorkedExampleByteForByte) {
    Show({"192.0.2.10", 45, "Alpha Arena"});
    Show({"198.51.100.7", 120, "Beta Base"});
    m_box.SetCaretIndex(1);
    // The ping takes three places, so 45 has a blank more in front of it than 120. Each entry ends
    // with "; ", the last one too, which leaves a blank before the closing quote.
    const std::string aliases =
        "alias s0 \"Connect 192.0.2.10\"\n"
        "alias s1 \"Connect 198.51.100.7\"\n"
        "alias qlist \"echo s0  45 Alpha Arena; echo s1 120 Beta Base; \"\n";
    const std::string bind = "bind Q \"toggleconsole; disconnect; qlist\"\n";
    const std::string connect = "echo Connecting to 198.51.100.7\nconnect 198.51.100.7\n";

    EXPECT_EQ(Script(), aliases + bind + connect);
    // Without DisConA the bind line alone goes; the aliases stay.
    m_ctx.settings.DisConA = 0;
    EXPECT_EQ(Script(), aliases + connect);
    // The bind line calls qlist, so with QScript off it goes as well, though DisConA is on again.
    // This script is the shortest of the three, so remains of a longer one would show.
    m_ctx.settings.QScript = 0;
    m_ctx.settings.DisConA = 1;
    EXPECT_EQ(Script(), connect) << "the file is replaced, not appended to";
}

TEST_F(ConnectScriptTest, TenAliasesAtMostAndTheCaretLineBeyondThem) {
    // Pings 10 to 24 rise with the addresses, so sorting by ping keeps row i at address 100 + i.
    for (int i = 0; i < 15; ++i) {
        // A named string, so that the pointer handed to Show stays valid during the call.
        const std::string address = "127.0.4." + std::to_string(100 + i);
        Show({address.c_str(), 10 + i, "host"});
    }
    m_box.SetCaretIndex(14);
    m_ctx.settings.DisConA = 0;
    const std::string script = Script();
    std::string expected;
    std::string list;
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        expected += "alias s" + n + " \"Connect 127.0.4." + std::to_string(100 + i) + "\"\n";
        // Two blanks: one separates, the other pads the two-digit ping to three places.
        list += "echo s" + n + "  " + std::to_string(10 + i) + " host; ";
    }
    expected += "alias qlist \"" + list + "\"\n";
    expected += "echo Connecting to 127.0.4.114\nconnect 127.0.4.114\n";
    EXPECT_EQ(script, expected);
}

TEST_F(ConnectScriptTest, ALongHostNameKeepsTheListsWidthAndAPortItsAddress) {
    // The record keeps the whole name; the list alias has always shown 19
    // characters of it.
    Show({"127.0.4.1:26001", 50, "A host name far longer than its column"});
    m_box.SetCaretIndex(0);
    m_ctx.settings.DisConA = 0;
    // The cut falls after "A host name far lon", which is 19 characters. The port 26001 stays in
    // the alias and in both connect lines.
    EXPECT_EQ(Script(), "alias s0 \"Connect 127.0.4.1:26001\"\n"
                        "alias qlist \"echo s0  50 A host name far lon; \"\n"
                        "echo Connecting to 127.0.4.1:26001\nconnect 127.0.4.1:26001\n");
}

TEST_F(ConnectScriptTest, AnUnansweredPingKeepsItsFourDigits) {
    Show({"127.0.4.1", 9999, "slow"});
    m_box.SetCaretIndex(0);
    m_ctx.settings.DisConA = 0;
    // Three places are a minimum: 9999 is written whole after a single blank, and the name follows
    // unshortened.
    EXPECT_EQ(Script(), "alias s0 \"Connect 127.0.4.1\"\n"
                        "alias qlist \"echo s0 9999 slow; \"\n"
                        "echo Connecting to 127.0.4.1\nconnect 127.0.4.1\n");
}

TEST_F(ConnectScriptTest, OutsideTextsCannotLeaveTheirCommand) {
    // A host name from a server with a quote, a semicolon and control
    // characters; addresses are always plain, so only names need this.
    Show({"127.0.4.1", 50, "a\"b;c\td\x7f"});
    m_box.SetCaretIndex(0);
    m_ctx.settings.DisConA = 0;
    // The quote, the semicolon, the tab and the 0x7f each become one blank. The last of these
    // stands before the semicolon that ends the entry.
    EXPECT_EQ(Script(), "alias s0 \"Connect 127.0.4.1\"\n"
                        "alias qlist \"echo s0  50 a b c d ; \"\n"
                        "echo Connecting to 127.0.4.1\nconnect 127.0.4.1\n");
}

TEST_F(ConnectScriptTest, AServerOnAnotherPortIsConnectedToWithIt) {
    Show({"127.0.0.5", 20, "default"});
    Show({"127.0.0.5:26001", 10, "other"});
    // Row 0 is the server added second, since its ping of 10 sorts before 20. Both share an IP
    // address, so the port alone shows that the right one was taken.
    m_box.SetCaretIndex(0);
    m_ctx.settings.DisConA = 0;
    EXPECT_EQ(Script(), "alias s0 \"Connect 127.0.0.5:26001\"\n"
                        "alias s1 \"Connect 127.0.0.5\"\n"
                        "alias qlist \"echo s0  10 other; echo s1  20 default; \"\n"
                        "echo Connecting to 127.0.0.5:26001\nconnect 127.0.0.5:26001\n");
}

TEST_F(ConnectScriptTest, AnIpv6ServerIsConnectedToInBracketsWithItsPort) {
    Show({"[2001:db8::1]", 20, "six"});
    Show({"[2001:db8::2]:26001", 10, "other"});
    Show({"127.0.0.5", 30, "four"});
    m_box.SetCaretIndex(1);
    m_ctx.settings.DisConA = 0;
    // Pings 10, 20 and 30 order the rows, so caret 1 is the first server added. It was added
    // without a port and is written with :26000, while the IPv4 address stays bare.
    EXPECT_EQ(Script(), "alias s0 \"Connect [2001:db8::2]:26001\"\n"
                        "alias s1 \"Connect [2001:db8::1]:26000\"\n"
                        "alias s2 \"Connect 127.0.0.5\"\n"
                        "alias qlist \"echo s0  10 other; echo s1  20 six; echo s2  30 four; \"\n"
                        "echo Connecting to [2001:db8::1]:26000\nconnect [2001:db8::1]:26000\n");
}

TEST_F(ConnectScriptTest, NothingIsWrittenWithoutAnId1Directory) {
    Show({"127.0.4.1", 5, "h"});
    // A directory that is never made, so there is no id1 below it either.
    const std::string workDir = m_work.Path() + "elsewhere/";
    CopyText(m_ctx.settings.WorkDir, workDir.c_str());
    Write();
    // Starts as true, so the check passes only if the read reports the file as absent.
    bool bExists = true;
    ReadWholeFile(workDir + "id1/Varn.cfg", &bExists);
    EXPECT_FALSE(bExists);
}

TEST_F(ConnectScriptTest, AnEmptyListGetsNoConnectLines) {
    m_ctx.settings.DisConA = 0;
    // QScript is still on, so the list alias is written, with nothing between its quotes.
    EXPECT_EQ(Script(), "alias qlist \"\"\n");
}

} // namespace
