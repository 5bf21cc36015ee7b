// The double-click launch with a fake game: a small script in the temporary
// Quake directory that records how it was started.
#include "app/Globals.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/launch/LaunchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Records its arguments, one a line, its directory, its standard input and
// whether it leads a session of its own, then writes the marker last.
constexpr const char* kFakeGame = "#!/bin/sh\n"
                                  "sleep 0.3\n"
                                  "printf '%s\\n' \"$@\" > args.txt\n"
                                  "pwd -P > cwd.txt\n"
                                  "readlink /proc/$$/fd/0 > stdin.txt\n"
                                  "sid=$(cut -d' ' -f6 /proc/$$/stat)\n"
                                  "[ \"$sid\" = \"$$\" ] && echo yes > session.txt\n"
                                  "echo done > marker.txt\n";

class GameLaunchTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OpenWindow();
        const std::string game = m_work.File("game");
        WriteWholeFile(game, kFakeGame);
        ::chmod(game.c_str(), 0755);
        g_ServerList.AddServer("127.0.4.1");
        char line[256];
        CServerInfo* info = g_ServerList.FindServer("127.0.4.1");
        FormatServerLine(info, line);
        m_dlg->m_ctlServerList.AddString(line, info);
        m_dlg->m_ctlServerList.SetCaretIndex(0);
    }
    std::string Output(const char* name) const { return ReadWholeFile(m_work.File(name)); }
    std::string CanonicalWorkDir() const {
        return QFileInfo(QString::fromStdString(m_work.Path())).canonicalFilePath().toStdString();
    }
};

TEST_F(GameLaunchTest, WithoutTermVarnTheCallReturnsWhenTheGameHasEnded) {
    CopyText(g_Settings.CmdLine, "game -name 'two words' \"a \\\"q\\\"\" $HOME");
    g_Settings.TermVarn = 0;
    m_dlg->OnDblclkServerList();
    EXPECT_EQ(Output("marker.txt"), "done\n") << "the game had ended";
    EXPECT_EQ(Output("args.txt"), "-name\ntwo words\na \"q\"\n$HOME\n+exec\nVarn.cfg\n");
    EXPECT_EQ(Output("cwd.txt"), CanonicalWorkDir() + "\n");
    EXPECT_EQ(Output("stdin.txt"), "/dev/null\n");
    EXPECT_EQ(Output("session.txt"), "yes\n");
    EXPECT_EQ(Output("id1/Varn.cfg").substr(0, 29), "alias s0 \"Connect 127.0.4.1\"\n");
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_TRUE(MessageBoxHistory().empty());
}

TEST_F(GameLaunchTest, WithTermVarnTheWindowClosesAndTheListIsSaved) {
    g_Settings.TermVarn = 1;
    g_Settings.AutoSave = 1;
    m_dlg->OnDblclkServerList();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))))
        << "the game is not waited for";
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(g_bAbort, 1);
    EXPECT_EQ(ReadWholeFile(m_work.File("Varn.dat")), "127.0.4.1\n");
    // The game still runs to its end on its own.
    EXPECT_TRUE(PumpUntil(
        [&] { return QFile::exists(QString::fromStdString(m_work.File("marker.txt"))); }, 5000));
    EXPECT_EQ(Output("args.txt"), "+exec\nVarn.cfg\n");
}

TEST_F(GameLaunchTest, AMissingProgramGivesTheErrnoAndTheProgramGoesOn) {
    struct Case {
        const char* cmdLine;
        const char* caption;
    };
    const Case cases[] = {
        {"nothing-here", "Error 2"}, // ENOENT
        {"id1", "Error 13"},         // EACCES: a directory
        {"game 'open", "Error 22"},  // EINVAL: a quote left open
    };
    g_Settings.TermVarn = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        ClearMessageBoxHistory();
        CopyText(g_Settings.CmdLine, c.cmdLine);
        m_dlg->OnDblclkServerList();
        ASSERT_EQ(MessageBoxHistory().size(), 1u);
        EXPECT_EQ(MessageBoxHistory()[0].text, "Failed to start Quake!");
        EXPECT_EQ(MessageBoxHistory()[0].caption, c.caption);
        EXPECT_EQ(MessageBoxHistory()[0].flags, MB_OK);
        EXPECT_TRUE(m_dlg->isVisible());
        EXPECT_FALSE(Output("id1/Varn.cfg").empty()) << "the script stays written";
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))));
}

TEST_F(GameLaunchTest, ACommandLineLongerThanItsBufferIsRefused) {
    // WorkDir, CmdLine and " +exec Varn.cfg" one character over 255.
    const std::size_t room = 255 - m_work.Path().size() - 15;
    const std::string fits = "game" + std::string(room - 4, ' ');
    const std::string over = fits + " ";
    CopyText(g_Settings.CmdLine, over.c_str());
    m_dlg->OnDblclkServerList();
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text,
              "The command line of Quake is longer than 255 characters.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))));

    ClearMessageBoxHistory();
    CopyText(g_Settings.CmdLine, fits.c_str());
    m_dlg->OnDblclkServerList();
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_EQ(Output("marker.txt"), "done\n");
}

TEST_F(GameLaunchTest, ADoubleClickOnAnEmptyListDoesNothing) {
    m_dlg->m_ctlServerList.ResetContent();
    m_dlg->OnDblclkServerList();
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("id1/Varn.cfg"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))));
    EXPECT_TRUE(m_dlg->isVisible());
}

} // namespace

TEST_F(GameLaunchTest, AQuakeDirectoryWithBlanksAndQuotesStaysOneWord) {
    const std::string dir = m_work.Path() + "My \"Q\" Games/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "id1")));
    const std::string game = dir + "game";
    WriteWholeFile(game, kFakeGame);
    ::chmod(game.c_str(), 0755);
    CopyText(g_Settings.WorkDir, dir.c_str());
    CopyText(g_Settings.CmdLine, "game -x");
    g_Settings.TermVarn = 0;
    m_dlg->OnDblclkServerList();
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_EQ(ReadWholeFile(dir + "marker.txt"), "done\n");
    EXPECT_EQ(ReadWholeFile(dir + "args.txt"), "-x\n+exec\nVarn.cfg\n");
}
