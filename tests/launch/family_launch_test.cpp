// Each protocol family joins with its own client: NetQuake servers (and
// those never heard from) with CmdLine, DarkPlaces-family servers with
// DPCmdLine, both with the mod and the script, QuakeWorld servers with
// QWCmdLine and +connect.
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ViewsTest.h"
#include "tests/launch/LaunchSupport.h"

#include <QFile>

#include <cstdlib>
#include <sys/stat.h>

namespace {
// Tells which client ran: its own name first, then its arguments.
constexpr const char* kFakeClient = "#!/bin/sh\n"
                                    "printf '%s\\n' \"${0##*/}\" \"$@\" > args.txt\n";

class FamilyLaunchTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_profile->Write(QuietProfile(m_work.Path()));
        m_ctx.settings.Load();
        m_ctx.settings.TermVarn = 0;
        for (const char* name : {"nqclient", "dpclient", "qwclient"})
            Client(m_work, name);
        CopyText(m_ctx.settings.CmdLine, "nqclient");
        CopyText(m_ctx.settings.DPCmdLine, "dpclient -w");
        CopyText(m_ctx.settings.QWCmdLine, "qwclient");
    }
    static void Client(const TempWorkDir& dir, const char* name) {
        WriteWholeFile(dir.File(name), kFakeClient);
        ::chmod(dir.File(name).c_str(), 0755);
    }
    // One line in the window: the server at text, its caret on it.
    CServerInfo* Show(const std::string& text, ProtocolFamily family, const char* mod) {
        CServerInfo* info = m_ctx.servers.AddServer(text.c_str());
        info->m_family = family;
        info->m_strModName = mod;
        char line[256];
        FormatServerLine(info, line);
        m_views.ShowLine(info->m_id, line);
        m_views.m_pCaret = info; // wherever the order puts its line
        return info;
    }
    void RemoveOutputs() const {
        for (const char* name : {"args.txt", "id1/Varn.cfg"})
            QFile::remove(QString::fromStdString(m_work.File(name)));
    }
    TempWorkDir m_work;
};
} // namespace

TEST_F(FamilyLaunchTest, EachFamilyStartsItsOwnClient) {
    struct Case {
        std::string server;
        ProtocolFamily family;
        const char* mod;
        std::string args;
        bool bScript; // id1/Varn.cfg connects to the server
    };
    const Case cases[] = {
        {TestHost(1), ProtocolFamily::NetQuake, "ctf", "nqclient\n-game\nctf\n+exec\nVarn.cfg\n",
         true},
        {TestHost(2) + ":26001", ProtocolFamily::DarkPlacesText, "ctf",
         "dpclient\n-w\n-game\nctf\n+exec\nVarn.cfg\n", true},
        {TestHost(3), ProtocolFamily::DarkPlacesText, "", "dpclient\n-w\n+exec\nVarn.cfg\n", true},
        {"[::1]:26002", ProtocolFamily::DarkPlacesText, "id1", "dpclient\n-w\n+exec\nVarn.cfg\n",
         true},
        {TestHost(4) + ":27500", ProtocolFamily::QuakeWorld, "ktx",
         "qwclient\n+connect\n" + TestHost(4) + ":27500\n", false},
        // Never answered: nothing tells the family, so the game as ever.
        {TestHost(5), ProtocolFamily::Unknown, "", "nqclient\n+exec\nVarn.cfg\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        RemoveOutputs();
        Show(c.server, c.family, c.mod);
        ConnectToCaret(m_ctx);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(m_work.Read("args.txt"), c.args);
        const std::string script = m_work.Read("id1/Varn.cfg");
        const std::string connect = "\nconnect " + c.server + "\n";
        EXPECT_EQ(c.bScript, script.find(connect) != std::string::npos) << script;
    }
}

TEST_F(FamilyLaunchTest, TheDarkPlacesClientIsFoundAsTheOthersAndAMissingOneIsTold) {
    // The default, as Debian's package installs it, on PATH.
    TempWorkDir bin;
    Client(bin, kDefaultDPCmdLine);
    const char* old = std::getenv("PATH");
    const std::string kept = old ? old : "";
    ::setenv("PATH", (bin.Path() + ":" + kept).c_str(), 1);
    Show(TestHost(1), ProtocolFamily::DarkPlacesText, "ctf");
    CopyText(m_ctx.settings.DPCmdLine, kDefaultDPCmdLine);
    ConnectToCaret(m_ctx);
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_EQ(m_work.Read("args.txt"), "darkplaces\n-game\nctf\n+exec\nVarn.cfg\n");
    ::setenv("PATH", kept.c_str(), 1);

    // Missing, it is the DarkPlaces line that the status line names.
    RemoveOutputs();
    CopyText(m_ctx.settings.DPCmdLine, "no-such-dp -x");
    ConnectToCaret(m_ctx);
    EXPECT_EQ(Status().rfind("Could not start no-such-dp: no program of that name in " +
                                 m_work.Path() + " or on PATH (",
                             0),
              0u)
        << Status();
    EXPECT_EQ(m_work.Read("args.txt"), "") << "no other client started in its place";

    // Too long for the line: refused in its own words.
    ClearMessageBoxHistory();
    CopyText(m_ctx.settings.DPCmdLine, ("dpclient" + std::string(250, ' ')).c_str());
    ConnectToCaret(m_ctx);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text,
              "The command line of the DarkPlaces client is longer than 255 characters.");
    EXPECT_EQ(m_work.Read("args.txt"), "");
}
