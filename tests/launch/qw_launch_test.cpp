// Joining a QuakeWorld server: its own client (QWCmdLine), found as the
// NetQuake game is, started in the Quake directory with "+connect
// a.b.c.d:port" made from the record's numbers; what the server told
// (names, mod) reaches no command line. A NetQuake server joins as before.
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "launch/QwCommandLine.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ViewsTest.h"
#include "tests/launch/LaunchSupport.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>

namespace {
constexpr const char* kFakeClient = "#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > args.txt\n"
                                    "pwd -P > cwd.txt\n";

class QwLaunchTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_profile->Write(QuietProfile(m_work.Path()));
        m_ctx.settings.Load();
        m_ctx.settings.TermVarn = 0;
        for (const char* name : {"qwclient", "game"}) {
            WriteWholeFile(m_work.File(name), kFakeClient);
            ::chmod(m_work.File(name).c_str(), 0755);
        }
        CopyText(m_ctx.settings.QWCmdLine, "qwclient -w");
    }
    // One line in the window: the server at text, its caret on it.
    CServerInfo* Show(const std::string& text, ProtocolFamily family) {
        CServerInfo* info = m_ctx.servers.AddServer(text.c_str());
        info->m_family = family;
        char line[256];
        FormatServerLine(info, line);
        m_views.ShowLine(info->m_id, line);
        m_views.SetCaret(m_views.LineCount() - 1);
        return info;
    }
    void RemoveOutputs() const {
        for (const char* name : {"args.txt", "cwd.txt", "id1/Varn.cfg"})
            QFile::remove(QString::fromStdString(m_work.File(name)));
    }
    TempWorkDir m_work;
};
} // namespace

TEST_F(QwLaunchTest, AQuakeWorldServerStartsItsClientWithTheConnectOnly) {
    struct Case {
        const char* what;
        std::string server;
        std::string host, mod; // as the server told them
        const char* args;
    };
    const Case cases[] = {
        {
            "plain",
            TestHost(1) + ":27500",
            "Duel",
            "ktx",
            "-w\n+connect\n",
        },
        {"hostile names and mod", TestHost(2) + ":28001", "x\"; rm -rf ~; +quit \\",
         "../ktx;+exec evil", "-w\n+connect\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveOutputs();
        CServerInfo* info = Show(c.server, ProtocolFamily::QuakeWorld);
        info->m_strHostName = c.host;
        info->m_strModName = c.mod;
        ConnectToCaret(m_ctx);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(m_work.Read("args.txt"), std::string(c.args) + c.server + "\n");
        EXPECT_EQ(
            m_work.Read("cwd.txt"),
            QFileInfo(QString::fromStdString(m_work.Path())).canonicalFilePath().toStdString() +
                "\n");
        EXPECT_FALSE(m_work.Has("id1/Varn.cfg")) << "the client execs no script of Varn's";
    }

    // A NetQuake server of the same list joins with CmdLine as ever.
    RemoveOutputs();
    CopyText(m_ctx.settings.CmdLine, "game");
    Show(TestHost(3), ProtocolFamily::NetQuake);
    ConnectToCaret(m_ctx);
    EXPECT_EQ(m_work.Read("args.txt"), "+exec\nVarn.cfg\n");
    EXPECT_TRUE(m_work.Has("id1/Varn.cfg"));
}

// Join via the route: the proxies go to the client in cl_proxyaddr, the
// first the player's; the plain join of the same server stays direct.
TEST_F(QwLaunchTest, AJoinViaTheRouteNamesItsProxiesBeforeTheConnect) {
    struct Case {
        const char* what;
        std::vector<int> hops; // test hosts of the proxies
        std::string args;      // after "-w"
    };
    const std::string server = TestHost(1) + ":27500";
    const Case cases[] = {
        {"one proxy", {5}, "+set\ncl_proxyaddr\n" + TestHost(5) + ":30000\n"},
        {"two proxies",
         {5, 6},
         "+set\ncl_proxyaddr\n" + TestHost(5) + ":30000@" + TestHost(6) + ":30000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveOutputs();
        CServerInfo* info = Show(server, ProtocolFamily::QuakeWorld);
        info->m_route.hops.clear();
        for (const int hop : c.hops) {
            ServerAddress proxy;
            const std::string text = TestHost(hop) + ":30000";
            ASSERT_TRUE(ParseServerText(text.c_str(), text.size(), proxy));
            info->m_route.hops.push_back(proxy);
        }
        info->m_route.nTotalMs = 38;
        ConnectToServer(m_ctx, info->m_id, true);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(m_work.Read("args.txt"), "-w\n" + c.args + "+connect\n" + server + "\n");
        RemoveOutputs();
        ConnectToCaret(m_ctx);
        EXPECT_EQ(m_work.Read("args.txt"), "-w\n+connect\n" + server + "\n");
    }
}

TEST(QwCommandLine, ProxiesMustBeIpv4AndAtMostTwo) {
    ServerAddress server;
    ServerAddress v4;
    ServerAddress v6;
    ASSERT_TRUE(ParseServerText("10.0.0.1:27500", 14, server));
    ASSERT_TRUE(ParseServerText("10.0.0.2:30000", 14, v4));
    ASSERT_TRUE(ParseServerText("[::1]:30000", 11, v6));
    struct Case {
        std::vector<ServerAddress> proxies;
        const char* line; // nullptr: refused
    };
    const Case cases[] = {
        {{}, "ezquake +connect 10.0.0.1:27500"},
        {{v4}, "ezquake +set cl_proxyaddr 10.0.0.2:30000 +connect 10.0.0.1:27500"},
        {{v4, v4, v4}, nullptr},
        {{v6}, nullptr},
    };
    for (const Case& c : cases) {
        char line[256];
        const bool bOk = BuildQwCommandLine("", "ezquake", server, line, sizeof line, c.proxies);
        EXPECT_EQ(bOk, c.line != nullptr) << c.proxies.size();
        if (bOk && c.line) {
            EXPECT_STREQ(line, c.line);
        }
    }
    // A line that does not fit is refused, never cut.
    char small[48];
    EXPECT_FALSE(BuildQwCommandLine("", "ezquake", server, small, sizeof small, {v4}));
}

TEST_F(QwLaunchTest, TheClientIsFoundAsTheGameIsAndAMissingOneIsTold) {
    TempWorkDir bin;
    WriteWholeFile(bin.File("onpath"), kFakeClient);
    ::chmod(bin.File("onpath").c_str(), 0755);
    const char* old = std::getenv("PATH");
    const std::string kept = old ? old : "";
    ::setenv("PATH", (bin.Path() + ":" + kept).c_str(), 1);
    Show(TestHost(1) + ":27500", ProtocolFamily::QuakeWorld);
    for (const std::string& cmdLine : {bin.File("onpath") + " -a", std::string("onpath -a")}) {
        SCOPED_TRACE(cmdLine);
        RemoveOutputs();
        CopyText(m_ctx.settings.QWCmdLine, cmdLine.c_str());
        ConnectToCaret(m_ctx);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(m_work.Read("args.txt"), "-a\n+connect\n" + TestHost(1) + ":27500\n");
    }
    ::setenv("PATH", kept.c_str(), 1);

    RemoveOutputs();
    CopyText(m_ctx.settings.QWCmdLine, "no-such-client");
    ShowStatus(m_ctx, "before");
    ConnectToCaret(m_ctx);
    EXPECT_FALSE(m_work.Has("args.txt"));
    // Told with where it was looked for, as for the game.
    EXPECT_EQ(Status().rfind("Could not start no-such-client: no program of that name in " +
                                 m_work.Path() + " or on PATH (",
                             0),
              0u)
        << Status();
    ClearMessageBoxHistory();

    // An IPv6 server is not joined by the QuakeWorld client.
    CopyText(m_ctx.settings.QWCmdLine, "qwclient");
    Show("[::1]:27500", ProtocolFamily::QuakeWorld);
    ConnectToCaret(m_ctx);
    EXPECT_FALSE(m_work.Has("args.txt"));
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
}
