// How a joined game's end is told and kept: a game that fails at once (a
// data set refusing the mod, a data file missing) is named in the status
// line with its status and the line that tells why, and its join is not
// kept; one that has lasted, or ends well, is kept. The game is a small
// script in the Quake directory; the time it lasts is the test's own clock.
#include "app/Commands.h"
#include "app/GameWait.h"
#include "app/People.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"
#include "tests/launch/LaunchSupport.h"

#include <QFile>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {
// Waits for a file the test makes, and ends by itself after 30 s.
constexpr const char* kAwaitGo = "echo started > started.txt\n"
                                 "i=0; while [ ! -e go.txt ] && [ $i -lt 600 ]; do\n"
                                 "  sleep 0.05; i=$((i+1))\n"
                                 "done\n";

class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_profile.emplace();
        m_profile->Write(QuietProfile(m_work.Path()));
        m_ctx.settings.Load();
        m_ctx.settings.TermVarn = 0;
        m_views.emplace(m_ctx, m_clock);
        m_ctx.servers.AddServer(TestHost(1).c_str());
        CServerInfo* info = m_ctx.servers.FindServer(TestHost(1).c_str());
        info->m_strHostName = "A server";
        char line[256];
        FormatServerLine(info, line);
        m_views->ShowLine(info->m_id, line);
        m_views->SetCaret(0);
    }
    void TearDown() override {
        m_views.reset();
        ResetProgramState(m_ctx);
        m_profile.reset();
    }
    void Game(const char* name, const std::string& body) const {
        WriteWholeFile(m_work.File(name), "#!/bin/sh\n" + body);
        ::chmod(m_work.File(name).c_str(), 0755);
    }
    void Remove(const char* name) const {
        QFile::remove(QString::fromStdString(m_work.File(name)));
    }
    std::string Status() const { return m_views->Status(); }
    CServerInfo* Caret() const { return m_views->RecordOfLine(0); }

    std::optional<ScopedProfile> m_profile;
    TempWorkDir m_work;
    CManualClock m_clock;
    CVarnContext m_ctx;
    std::optional<CFakeViews> m_views;
};

TEST_F(GameEndTest, AGameThatFailsAtOnceIsToldAndItsJoinNotKept) {
    struct Case {
        const char* what;
        std::string body;
        bool bLasts; // runs past kFailedJoinWithin on the test's clock
        std::string status;
        bool bKept;
    };
    const std::string sigterm =
        std::to_string(SIGTERM) + " (" + std::string(strsignal(SIGTERM)) + ")";
    const Case cases[] = {
        {"the shareware data refuse the mod",
         "echo 'Playing shareware version.'\n"
         "printf '\\nERROR-OUT BEGIN\\n\\n' >&2\n"
         "printf '\\nQUAKE ERROR: You must have the registered version to use modified games\\n\\n'"
         " >&2\n"
         "exit 1\n",
         false,
         "game ended with status 1: QUAKE ERROR: You must have the registered version to use "
         "modified games",
         false},
        {"a data file missing, told on standard output",
         "echo \"Engine Error: Couldn't load gfx.wad\"\nexit 1\n", false,
         "game ended with status 1: Engine Error: Couldn't load gfx.wad", false},
        {"ended by a signal", "echo 'going down' >&2\nkill -TERM $$\n", false,
         "game ended by signal " + sigterm + ": going down", false},
        {"a failure without a word", "exit 4\n", false, "game ended with status 4", false},
        {"a quick end that went well", "echo bye\nexit 0\n", false, "before", true},
        {"a failure after it has lasted",
         std::string(kAwaitGo) + "echo 'Error: connection lost' >&2\nexit 2\n", true,
         "game ended with status 2: Error: connection lost", true},
        {"a long game that ends well", std::string(kAwaitGo) + "exit 0\n", true, "before", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game("game", c.body);
        for (const char* name : {"started.txt", "go.txt"})
            Remove(name);
        m_ctx.joinHistory.Clear();
        ShowStatus(m_ctx, "before");
        // A lasting game is held until its join is kept while it runs.
        bool bAdvanced = false;
        bool bKeptWhileRunning = false;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!c.bLasts || bKeptWhileRunning)
                return;
            if (!bAdvanced && m_work.Has("started.txt")) {
                m_clock.Advance(kFailedJoinWithin);
                bAdvanced = true;
            } else if (bAdvanced && !m_ctx.joinHistory.Joins().empty()) {
                bKeptWhileRunning = true;
                WriteWholeFile(m_work.File("go.txt"), "go\n");
            }
        });
        timer.start();
        EXPECT_FALSE(ConnectToCaret(m_ctx)) << "the window stays";
        timer.stop();
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(m_ctx.joinHistory.Joins().size(), c.bKept ? 1u : 0u);
        EXPECT_EQ(c.bLasts, bKeptWhileRunning);
        EXPECT_EQ(Caret()->m_bLastJoined, c.bKept);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_FALSE(m_views->m_bInputBlocked);
        Caret()->m_bLastJoined = false;
    }
}

TEST_F(GameEndTest, EachClientIsNamedByItsOwnCommandLine) {
    Game("dpgame", "echo 'Host_Error: no such map' >&2\nexit 1\n");
    CopyText(m_ctx.settings.DPCmdLine, "dpgame -w");
    Caret()->m_family = ProtocolFamily::DarkPlacesText;
    ConnectToCaret(m_ctx);
    EXPECT_EQ(Status(), "dpgame ended with status 1: Host_Error: no such map");
    EXPECT_TRUE(m_ctx.joinHistory.Joins().empty());
}

TEST_F(GameEndTest, WhenVarnEndsWithTheGameTheJoinIsKeptAsItStarts) {
    // Nobody stays to see how the game ends.
    Game("game", "exit 1\n");
    m_ctx.settings.TermVarn = 1;
    EXPECT_TRUE(ConnectToCaret(m_ctx)) << "the window is to close";
    EXPECT_EQ(m_ctx.joinHistory.Joins().size(), 1u);
}

} // namespace
