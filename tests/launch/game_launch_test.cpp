// The double-click launch with a fake game: a small script in the temporary
// Quake directory that records how it was started.
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/ViewsTest.h"
#include "tests/launch/LaunchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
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

// A game that takes its time, long enough for the window to be used meanwhile.
constexpr const char* kSlowGame = "#!/bin/sh\n"
                                  "sleep 1\n"
                                  "echo done > marker.txt\n";

// PATH with one more directory in front, or that directory alone, for as
// long as the object lives.
class ScopedSearchPath {
public:
    // InFront keeps the old directories, where the fake game finds sleep, cut and readlink. Only
    // suits a test in which no game is meant to run.
    enum Mode { InFront, Only };
    // The old value is copied before setenv, because the pointer from getenv may not outlive that
    // call. The change holds for the whole process and is inherited by the programs it starts.
    explicit ScopedSearchPath(const std::string& dir, Mode mode = InFront) {
        const char* old = std::getenv("PATH");
        m_bHad = old != nullptr;
        m_old = old ? old : "";
        ::setenv("PATH", (mode == Only ? dir : dir + ":" + m_old).c_str(), 1);
    }
    // A PATH that was not set is removed again instead of being left empty, since the two are not
    // the same to a search.
    ~ScopedSearchPath() {
        if (m_bHad)
            ::setenv("PATH", m_old.c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    // Tells a PATH that was missing from one that was empty; m_old is "" for both.
    bool m_bHad = false;
    std::string m_old;
};

// The commands' side: the caret's server is connected to through the fake
// views.
class GameLaunchTest : public ViewsTest {
protected:
    // The profile has to be written before Load, which takes the settings from it. Tests that
    // leave CmdLine alone run the game with what was loaded here.
    void SetUp() override {
        ViewsTest::SetUp();
        m_profile->Write(QuietProfile(m_work.Path()));
        m_ctx.settings.Load();
        const std::string game = m_work.File("game");
        WriteWholeFile(game, kFakeGame);
        ::chmod(game.c_str(), 0755);
        m_ctx.servers.AddServer("127.0.4.1");
        char line[256];
        CServerInfo* info = m_ctx.servers.FindServer("127.0.4.1");
        FormatServerLine(info, line);
        // The line must be shown before the caret can be put on it; its id leads back to the
        // record.
        m_views.ShowLine(info->m_id, line);
        m_views.SetCaret(0);
    }
    // Loops call this between cases, so that a file left by the case before cannot pass for the
    // result of the next. The connection script in id1 is left alone.
    void RemoveOutputs() const {
        for (const char* name : {"args.txt", "cwd.txt", "stdin.txt", "session.txt", "marker.txt"})
            QFile::remove(QString::fromStdString(m_work.File(name)));
    }
    // Gives the record itself, so a test can change the server, such as its mod, without making
    // its line again.
    CServerInfo* Caret() const { return m_views.RecordOfLine(m_views.CaretLine()); }
    // The fake game prints its directory with pwd -P, which resolves symbolic links and has no
    // slash at the end. The temporary path may contain links and does end in a slash, so it is
    // brought to the same form before comparing.
    std::string CanonicalWorkDir() const {
        return QFileInfo(QString::fromStdString(m_work.Path())).canonicalFilePath().toStdString();
    }
    TempWorkDir m_work;
};

TEST_F(GameLaunchTest, WithoutTermVarnTheCallReturnsWhenTheGameHasEnded) {
    // Splitting gives four words: -name, then two words without its quotes, then a "q" with the
    // escaped quotes kept, then $HOME as it stands, as no shell expands it. The launch adds +exec
    // and Varn.cfg after them.
    CopyText(m_ctx.settings.CmdLine, "game -name 'two words' \"a \\\"q\\\"\" $HOME");
    m_ctx.settings.TermVarn = 0;
    EXPECT_FALSE(ConnectToCaret(m_ctx)) << "the window stays";
    // The game sleeps 0.3 s first and writes this file last, so a call that came back early would
    // find nothing here, and the files read below are complete once it is there.
    EXPECT_EQ(m_work.Read("marker.txt"), "done\n") << "the game had ended";
    EXPECT_EQ(m_work.Read("args.txt"), "-name\ntwo words\na \"q\"\n$HOME\n+exec\nVarn.cfg\n");
    EXPECT_EQ(m_work.Read("cwd.txt"), CanonicalWorkDir() + "\n");
    EXPECT_EQ(m_work.Read("stdin.txt"), "/dev/null\n");
    // The game writes yes if its session number equals its own process number, that is, if it was
    // started as the leader of a new session.
    EXPECT_EQ(m_work.Read("session.txt"), "yes\n");
    // The first alias line is 29 characters long with its newline; the rest of the script is
    // checked in the tests of the script itself.
    EXPECT_EQ(m_work.Read("id1/Varn.cfg").substr(0, 29), "alias s0 \"Connect 127.0.4.1\"\n");
    EXPECT_TRUE(MessageBoxHistory().empty());
}

TEST_F(GameLaunchTest, WithTermVarnTheCallReturnsAtOnceAndAsksToClose) {
    m_ctx.settings.TermVarn = 1;
    EXPECT_TRUE(ConnectToCaret(m_ctx)) << "the window is to close";
    // This depends on time: the marker comes 0.3 s after the start at the earliest, so it is
    // missing if the call did not wait.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))))
        << "the game is not waited for";
    // The game still runs to its end on its own.
    EXPECT_TRUE(PumpUntil(
        [&] { return QFile::exists(QString::fromStdString(m_work.File("marker.txt"))); }, 5000));
    // Read after the marker has appeared; the arguments are written before it, so they are whole
    // by now.
    EXPECT_EQ(m_work.Read("args.txt"), "+exec\nVarn.cfg\n");
}

TEST_F(GameLaunchTest, AMissingProgramGivesTheErrnoAndTheProgramGoesOn) {
    // PATH is searched too, and holds none of them, nor /usr/games.
    TempWorkDir bin;
    // Declared after bin, so PATH is restored before the directory it names is removed.
    ScopedSearchPath path(bin.Path(), ScopedSearchPath::Only);
    struct Case {
        const char* cmdLine;
        const char* caption;
        std::string status;
    };
    // The first name has no slash and is looked for in the Quake directory and on PATH, so its
    // message lists both. The second is a path and is tried as it is, which leaves the plain
    // system message. The third is found in the Quake directory but is a directory, and the last
    // fails while it is split into words.
    const Case cases[] = {
        // ENOENT: nowhere, so where it was looked for
        {"nothing-here -x", "Error 2",
         "Could not start nothing-here: no program of that name in " + m_work.Path() +
             " or on PATH (" + bin.Path() +
             "); /usr/games, where Debian installs its games, is not on PATH"},
        {"/nonexistent-varn-dir/quake", "Error 2",
         "Could not start /nonexistent-varn-dir/quake: No such file or directory"},
        // EACCES: a directory
        {"id1", "Error 13", "Could not start " + m_work.Path() + "id1: Permission denied"},
        // EINVAL: a quote left open
        {"game 'open", "Error 22", "Could not start Quake: its command line has a quote left open"},
    };
    // With TermVarn on, a start that works returns true and closes the window; a failed one must
    // return false all the same.
    m_ctx.settings.TermVarn = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        // The history grows with each box, and the count below expects just the one of this case.
        ClearMessageBoxHistory();
        CopyText(m_ctx.settings.CmdLine, c.cmdLine);
        EXPECT_FALSE(ConnectToCaret(m_ctx)) << "the window stays";
        ASSERT_EQ(MessageBoxHistory().size(), 1u);
        EXPECT_EQ(MessageBoxHistory()[0].text, "Failed to start Quake!");
        // The box has the same text for each failure; the number in the caption and the status
        // line tell them apart.
        EXPECT_EQ(MessageBoxHistory()[0].caption, c.caption);
        EXPECT_EQ(MessageBoxHistory()[0].buttons, BoxButtons::Ok);
        EXPECT_EQ(MessageBoxHistory()[0].icon, BoxIcon::None);
        EXPECT_EQ(Status(), c.status);
        // The script is written before the program is started, so a failed start does not take it
        // away.
        EXPECT_FALSE(m_work.Read("id1/Varn.cfg").empty()) << "the script stays written";
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))));
}

TEST_F(GameLaunchTest, AScriptThatCannotBeWrittenIsAFailedJoin) {
    // The old script connects to the server chosen last time: the game must
    // not run it for this one.
    const std::string script = m_work.File("id1/Varn.cfg");
    // make sets up the obstacle and undo clears it again, so that the cases do not disturb each
    // other. Both hold references to script and id1, which are therefore declared before the
    // table.
    struct Case {
        const char* what;
        bool bNeedsUser; // root writes into a read-only directory all the same
        std::function<void()> make;
        std::function<void()> undo;
        const char* reason;
    };
    const std::string id1 = m_work.File("id1");
    const Case cases[] = {
        {"the script's name is a directory", false,
         [&] {
             // A directory cannot be made under a name that a file has. The result is not looked
             // at, as there may be no script yet.
             QFile::remove(QString::fromStdString(script));
             ASSERT_TRUE(QDir().mkdir(QString::fromStdString(script)));
         },
         [&] { QDir().rmdir(QString::fromStdString(script)); }, "Is a directory"},
        {"id1 and the script are read-only", true,
         [&] {
             // Written while id1 still allows it. Then the file's mode stops it from being opened
             // for writing, and the directory's mode stops it from being replaced by a new file.
             WriteWholeFile(script, "connect 127.0.9.9\n");
             ::chmod(script.c_str(), 0444);
             ::chmod(id1.c_str(), 0555);
         },
         [&] {
             ::chmod(id1.c_str(), 0755);
             ::chmod(script.c_str(), 0644);
         },
         "Permission denied"},
    };
    // A join is recorded as the game starts when TermVarn is on, so an empty history below means
    // that the launch stopped before that.
    m_ctx.settings.TermVarn = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bNeedsUser && RunningAsRoot())
            continue;
        RemoveOutputs();
        ClearMessageBoxHistory();
        m_ctx.joinHistory.Clear();
        c.make();
        EXPECT_FALSE(ConnectToCaret(m_ctx));
        // Undone before the checks, because a failing ASSERT leaves the test at once and would
        // leave a read-only directory behind for the clean-up.
        c.undo();
        ASSERT_EQ(MessageBoxHistory().size(), 1u);
        const std::string& text = MessageBoxHistory()[0].text;
        // rfind with position 0 finds the text at the very start or not at all, so what follows
        // the reason in the message is left open.
        EXPECT_EQ(text.rfind("Could not write " + script + ": " + c.reason + ".", 0), 0u) << text;
        EXPECT_EQ(MessageBoxHistory()[0].buttons, BoxButtons::Ok);
        EXPECT_EQ(MessageBoxHistory()[0].icon, BoxIcon::Error);
        EXPECT_FALSE(m_work.Has("args.txt")) << "no game started";
        EXPECT_TRUE(m_ctx.joinHistory.Joins().empty()) << "nothing recorded";
    }
}

TEST_F(GameLaunchTest, ACommandLineLongerThanItsBufferIsRefused) {
    // WorkDir, CmdLine and " +exec Varn.cfg" one character over 255.
    const std::size_t room = 255 - m_work.Path().size() - 15;
    // Blanks fill the room, so the line gets longer without the program getting another name or
    // more arguments.
    const std::string fits = "game" + std::string(room - 4, ' ');
    const std::string over = fits + " ";
    CopyText(m_ctx.settings.CmdLine, over.c_str());
    ConnectToCaret(m_ctx);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text,
              "The command line of Quake is longer than 255 characters.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))));

    // One blank less makes 255, the longest line accepted, and the game runs. Its marker is there
    // on return only if the loaded settings leave TermVarn at 0.
    ClearMessageBoxHistory();
    CopyText(m_ctx.settings.CmdLine, fits.c_str());
    ConnectToCaret(m_ctx);
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_EQ(m_work.Read("marker.txt"), "done\n");
}

TEST_F(GameLaunchTest, ADoubleClickOnAnEmptyListDoesNothing) {
    // The record stays in the server list; what is missing is a line for the caret to stand on.
    // Neither the script nor the game may come of it.
    m_views.ClearLines();
    EXPECT_FALSE(ConnectToCaret(m_ctx)) << "the window stays";
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("id1/Varn.cfg"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))));
}

TEST_F(GameLaunchTest, TheCaretServersModIsPassedOnlyAsAPlainDirectoryName) {
    struct Case {
        const char* mod;
        const char* args;
        bool bNote;
    };
    // The first two names are passed on with -game. An empty name and id1, in either case of
    // letters, are left out without a word. The others hold a slash, a blank, a semicolon or a
    // quote, or begin with a dash like an option; they are left out with a note, and the game
    // starts without them.
    const Case cases[] = {
        {"hipnotic", "-w\n-game\nhipnotic\n+exec\nVarn.cfg\n", false},
        {"Ctf-2_0", "-w\n-game\nCtf-2_0\n+exec\nVarn.cfg\n", false},
        {"", "-w\n+exec\nVarn.cfg\n", false},
        {"id1", "-w\n+exec\nVarn.cfg\n", false},
        {"ID1", "-w\n+exec\nVarn.cfg\n", false},
        {"../x", "-w\n+exec\nVarn.cfg\n", true},
        {"a b", "-w\n+exec\nVarn.cfg\n", true},
        {"x;quit", "-w\n+exec\nVarn.cfg\n", true},
        {"x' +quit '", "-w\n+exec\nVarn.cfg\n", true},
        {"-dedicated", "-w\n+exec\nVarn.cfg\n", true},
    };
    CopyText(m_ctx.settings.CmdLine, "game -w");
    m_ctx.settings.TermVarn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        RemoveOutputs();
        // A known text in the status line, so that a case without a note can show that nothing
        // replaced it.
        ShowStatus(m_ctx, "before");
        // Set in the record after its line was made: the launch takes the mod from the record, not
        // from the text shown.
        Caret()->m_strModName = c.mod;
        ConnectToCaret(m_ctx);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(m_work.Read("args.txt"), c.args);
        const std::string note = std::string("Not passing the server's mod \"") + c.mod +
                                 "\" to the game: not a plain directory name";
        EXPECT_EQ(Status(), c.bNote ? note : "before");
    }
}

TEST_F(GameLaunchTest, TheProgramMayBeAnAbsolutePathOrOnPathAndStartsInTheQuakeDirectory) {
    // The program lies outside the Quake directory, so the two places can be told apart in the
    // checks of its working directory.
    TempWorkDir bin;
    const std::string program = bin.File("fakequake");
    WriteWholeFile(program, kFakeGame);
    ::chmod(program.c_str(), 0755);
    // In front of the old PATH and not instead of it, since the fake game needs the usual tools.
    ScopedSearchPath path(bin.Path());
    struct Case {
        std::string cmdLine;
        const char* args;
    };
    // The order of the words matters here: the user's own arguments, then the mod, then the
    // script.
    const Case cases[] = {
        {program + " -a", "-a\n-game\nrogue\n+exec\nVarn.cfg\n"},
        {"fakequake -p 'x y'", "-p\nx y\n-game\nrogue\n+exec\nVarn.cfg\n"},
    };
    Caret()->m_strModName = "rogue";
    m_ctx.settings.TermVarn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        RemoveOutputs();
        CopyText(m_ctx.settings.CmdLine, c.cmdLine.c_str());
        ConnectToCaret(m_ctx);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(m_work.Read("args.txt"), c.args);
        // The game writes its files by relative names, so finding them in m_work already shows
        // where it was started; cwd.txt confirms it.
        EXPECT_EQ(m_work.Read("cwd.txt"), CanonicalWorkDir() + "\n");
    }

    // The same name in the Quake directory wins over PATH.
    RemoveOutputs();
    // This second program of the same name writes another marker and no args.txt, so the files
    // tell which of the two ran.
    WriteWholeFile(m_work.File("fakequake"), "#!/bin/sh\necho work > marker.txt\n");
    ::chmod(m_work.File("fakequake").c_str(), 0755);
    CopyText(m_ctx.settings.CmdLine, "fakequake");
    ConnectToCaret(m_ctx);
    EXPECT_EQ(m_work.Read("marker.txt"), "work\n");
    EXPECT_FALSE(m_work.Has("args.txt"));
}

// The window's side: it paints but takes no input while the game runs, and
// closing it leaves the game running.
class GameLaunchWindowTest : public WindowTest {
protected:
    // The window is opened first, as the line goes into its own list. The slow game runs for a
    // second, which leaves the tests time to act on the window during the wait.
    void SetUp() override {
        WindowTest::SetUp();
        OpenWindow();
        m_ctx.servers.AddServer("127.0.4.1");
        char line[256];
        CServerInfo* info = m_ctx.servers.FindServer("127.0.4.1");
        FormatServerLine(info, line);
        m_dlg->m_ctlServerList.AddString(line, info->m_id);
        m_dlg->m_ctlServerList.SetCaretIndex(0);
        WriteWholeFile(m_work.File("slow"), kSlowGame);
        ::chmod(m_work.File("slow").c_str(), 0755);
        CopyText(m_ctx.settings.CmdLine, "slow");
        m_ctx.settings.TermVarn = 0;
    }
};

// Watches the window while the game runs: how often a timer of the event
// loop fired and how often the window painted.
class WaitWatch : public QObject {
public:
    // The window passes its events through this object first; it keeps count and does not hold any
    // back.
    explicit WaitWatch(QWidget* window) : m_pWindow(window) { window->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is on the window alone, so paints of its child widgets are not counted.
        if (watched == m_pWindow && event->type() == QEvent::Paint)
            ++m_nPaints;
        // False lets the event go on to the window, which paints as usual.
        return false;
    }

private:
    QWidget* m_pWindow;
};

TEST_F(GameLaunchWindowTest, WithTermVarnTheWindowClosesAndTheListIsSaved) {
    WriteWholeFile(m_work.File("game"), kFakeGame);
    ::chmod(m_work.File("game").c_str(), 0755);
    CopyText(m_ctx.settings.CmdLine, "game");
    m_ctx.settings.TermVarn = 1;
    // Closing then writes the server list, which is read back from Varn.dat below.
    m_ctx.settings.AutoSave = 1;
    // Returns without waiting, as TermVarn is on, and the window is closed by then.
    m_dlg->OnDblclkServerList();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_work.File("marker.txt"))))
        << "the game is not waited for";
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_ctx.bStop, 1);
    EXPECT_EQ(ReadWholeFile(m_work.File("Varn.dat")), "127.0.4.1\n");
    // The game still runs to its end on its own.
    EXPECT_TRUE(PumpUntil(
        [&] { return QFile::exists(QString::fromStdString(m_work.File("marker.txt"))); }, 5000));
    EXPECT_EQ(m_work.Read("args.txt"), "+exec\nVarn.cfg\n");
}

TEST_F(GameLaunchWindowTest, TheWindowPaintsButTakesNoInputWhileTheGameRuns) {
    auto* quit = m_dlg->findChild<QPushButton*>(QStringLiteral("quit"));
    auto* list = m_dlg->ServerTable();
    ASSERT_TRUE(quit && list);
    // Selects the line, so that the Return key sent later has a line to act on.
    m_dlg->m_ctlServerList.SetSel(0, true);
    QSignalSpy clicks(quit, &QPushButton::clicked);
    WaitWatch watch(m_dlg.get());

    int nTicks = 0;
    bool bRunningAtTick = false;
    QTimer timer;
    timer.setInterval(20);
    // Runs inside OnDblclkServerList, from the event loop that turns while it waits for the game.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Acts on the third tick alone, about 60 ms into a game that sleeps for a second; later
        // ticks are just counted.
        if (++nTicks != 3)
            return;
        // Noted before the input is sent, to show that it fell into the wait and not after it.
        bRunningAtTick = !m_work.Has("marker.txt");
        // Only asks for a paint; the event loop delivers it after this function has returned.
        m_dlg->update();
        // A click, Escape, the mnemonic and Return on the line: each would
        // end the window or start something.
        QTest::mouseClick(quit, Qt::LeftButton);
        QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
        QTest::keyClick(m_dlg.get(), Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(list, Qt::Key_Return);
    });
    timer.start();
    // Opening the window may have painted it already, so the test looks for more paints than this.
    const int nPaintsBefore = watch.m_nPaints;
    // Does not return until the game has ended; the checks inside the timer run meanwhile.
    m_dlg->OnDblclkServerList();
    timer.stop();

    EXPECT_EQ(m_work.Read("marker.txt"), "done\n") << "the call returns when the game has ended";
    EXPECT_GE(nTicks, 3) << "the event loop turned during the wait";
    EXPECT_TRUE(bRunningAtTick) << "the timer fired while the game ran";
    EXPECT_GT(watch.m_nPaints, nPaintsBefore);
    // The click on the button, and Alt+Q as its mnemonic, would each have raised this count.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->Cursor(), WindowCursor::Arrow) << "the busy cursor of the wait is gone";

    // Once the game has ended the window listens again.
    QTest::mouseClick(quit, Qt::LeftButton);
    // The same click now arrives, so the zero above came from the blocked input and not from a
    // click that missed.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(m_dlg->isVisible());
}

TEST_F(GameLaunchWindowTest, ClosingTheWindowDuringTheWaitLeavesTheGameRunning) {
    m_ctx.settings.AutoSave = 1;
    bool bRunningAtClose = false;
    // Fires 100 ms into the one-second game. The dialog is the timer's context, so the call is
    // dropped if the dialog should be gone by then.
    QTimer::singleShot(100, m_dlg.get(), [&] {
        bRunningAtClose = !m_work.Has("marker.txt");
        m_dlg->close();
    });
    // Closing the window does not cut the wait short: the call returns once the game is done,
    // which is why its marker can be read right after.
    m_dlg->OnDblclkServerList();
    EXPECT_TRUE(bRunningAtClose);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_work.Read("marker.txt"), "done\n") << "the game ran to its end";
    EXPECT_EQ(ReadWholeFile(m_work.File("Varn.dat")), "127.0.4.1\n") << "closing saved";
    EXPECT_EQ(m_ctx.bStop, 1);
}

} // namespace

TEST_F(GameLaunchTest, AQuakeDirectoryWithBlanksAndQuotesStaysOneWord) {
    // Each a character that a shell or a word splitter would take apart.
    const char* const names[] = {"My \"Q\" Games", "back\\slash", "it's", "tab\there",
                                 "all \\ ' \" \t of them"};
    CopyText(m_ctx.settings.CmdLine, "game -x");
    m_ctx.settings.TermVarn = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A work directory ends in a slash, since file names are simply appended to it.
        const std::string dir = m_work.Path() + name + "/";
        // id1 must exist, as the script is not written without it.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "id1")));
        const std::string game = dir + "game";
        WriteWholeFile(game, kFakeGame);
        ::chmod(game.c_str(), 0755);
        // Each name has a directory of its own, so the outputs of one case cannot be taken for
        // those of another.
        CopyText(m_ctx.settings.WorkDir, dir.c_str());
        ClearMessageBoxHistory();
        ConnectToCaret(m_ctx);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(ReadWholeFile(dir + "marker.txt"), "done\n");
        // Just three words arrive: no piece of the directory's name has been split off into the
        // arguments.
        EXPECT_EQ(ReadWholeFile(dir + "args.txt"), "-x\n+exec\nVarn.cfg\n");
        EXPECT_EQ(ReadWholeFile(dir + "cwd.txt"),
                  QFileInfo(QString::fromStdString(dir)).canonicalFilePath().toStdString() + "\n");
        // Shows that the script, too, went into the directory with the odd name.
        EXPECT_NE(ReadWholeFile(dir + "id1/Varn.cfg").find("connect"), std::string::npos);
    }
}
