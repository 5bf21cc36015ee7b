// Spectating a QuakeWorld server, watching its QTV stream, and the
// passwords they need: what reaches the client's command line, and what
// the client finds in its password file while it runs.
#include "app/Commands.h"
#include "app/Settings.h"
#include "launch/PasswordFile.h"
#include "launch/QwCommandLine.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/PasswordPrompt.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ViewsTest.h"
#include "tests/launch/LaunchSupport.h"

#include <QFile>

#include <sys/stat.h>

namespace {
// Writes its words, and what its password file holds and its mode while it
// runs; then waits (for a generous while) to see the file go, which Varn
// does once the file has been read, while the client still runs.
constexpr const char* kFakeClient =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > args.txt\n"
    "if [ -f qw/varn-password.cfg ]; then\n"
    "  stat -c %a qw/varn-password.cfg > mode.txt\n"
    "  cat qw/varn-password.cfg > seen.txt\n"
    "  i=0\n"
    "  while [ -f qw/varn-password.cfg ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\n"
    "  [ -f qw/varn-password.cfg ] || echo gone > gone.txt\n"
    "fi\n";

// Each test gets its own work directory, which the quiet profile makes the Quake directory, with
// an executable script named qwclient in it. The script leaves its results there as text files, so
// a test checks a launch by reading files rather than by watching a process.
class QwWaysInTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_profile->Write(QuietProfile(m_work.Path()));
        // The profile must be written before this load, and the settings changed by hand must come
        // after it, or the load would overwrite them.
        m_ctx.settings.Load();
        m_ctx.settings.TermVarn = 0;
        WriteWholeFile(m_work.File("qwclient"), kFakeClient);
        ::chmod(m_work.File("qwclient").c_str(), 0755);
        CopyText(m_ctx.settings.QWCmdLine, "qwclient");
    }
    // The rules stand in for what the server would have told. They decide which ways in are
    // offered and which password is asked for, so each test describes its server through them
    // alone.
    CServerInfo* Show(const std::string& text, std::vector<ServerRule> rules) {
        CServerInfo* info = m_ctx.servers.AddServer(text.c_str());
        info->m_family = ProtocolFamily::QuakeWorld;
        info->m_nMaxPlayers = 8;
        info->m_rules = std::move(rules);
        char line[256];
        FormatServerLine(info, line);
        m_views.ShowLine(info->m_id, line);
        m_views.SetCaret(m_views.LineCount() - 1);
        return info;
    }
    // The client writes seen.txt, mode.txt and gone.txt only when it finds a password file. Left
    // over from a case with a password, they would make the next case without one look as if it
    // had been given the file.
    void RemoveOutputs() const {
        for (const char* name : {"args.txt", "seen.txt", "mode.txt", "gone.txt"})
            QFile::remove(QString::fromStdString(m_work.File(name)));
    }
    TempWorkDir m_work;
};
} // namespace

// The cases pin down how needpass is read: 1 asks a joining player, 2 asks a spectator but lets a
// player in unasked, and 3 asks nothing of someone who only watches the stream.
TEST_F(QwWaysInTest, EachWayInGivesTheClientItsOwnWordsAndPasswordsOnlyInTheFile) {
    const std::string server = TestHost(1) + ":27500";
    struct Case {
        const char* what;
        WayIn way;
        const char* needpass;
        const char* password; // nullptr: not asked
        // One word per line, as the client prints them. An @ alone on its line stands for the
        // server's address, which is known only at run time.
        const char* args;
        const char* seen; // the password file while the client runs; "" none
    };
    const Case cases[] = {
        {"join", WayIn::Join, "0", nullptr, "+connect\n@\n", ""},
        {"spectate", WayIn::Spectate, "0", nullptr, "+set\nspectator\n1\n+connect\n@\n", ""},
        {"qtv", WayIn::WatchQtv, "3", nullptr, "+qtvplay\n2@qtv.example.org:28000\n", ""},
        {"join with a player password", WayIn::Join, "1", "s3cr;t +quit",
         "+exec\nvarn-password.cfg\n+connect\n@\n", "password \"s3cr;t +quit\"\n"},
        {"spectate with a spectator password", WayIn::Spectate, "2", "watch",
         "+set\nspectator\n1\n+exec\nvarn-password.cfg\n+connect\n@\n", "spectator \"watch\"\n"},
        {"a spectator password does not bar players", WayIn::Join, "2", nullptr, "+connect\n@\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveOutputs();
        // Prompts are counted per case: the two password cases follow each other and each expects
        // exactly one, so the history has to start anew here.
        ScriptPasswordPrompts(true);
        if (c.password)
            QueuePasswordAnswer(c.password);
        CServerInfo* info = Show(
            server,
            {{"maxspectators", "4"}, {"needpass", c.needpass}, {"qtv", "2@qtv.example.org:28000"}});
        // The client's files are read straight after this call with no pumping between, so with
        // TermVarn at 0 it must not return before the client has written its last one.
        EnterServer(m_ctx, info->m_id, c.way);
        EXPECT_TRUE(MessageBoxHistory().empty());
        EXPECT_EQ(PasswordPromptHistory().size(), c.password ? 1u : 0u);
        std::string args = c.args;
        if (const std::size_t at = args.find('@'); at != std::string::npos && args[at + 1] == '\n')
            args.replace(at, 1, server);
        EXPECT_EQ(m_work.Read("args.txt"), args);
        EXPECT_EQ(m_work.Has("seen.txt") ? m_work.Read("seen.txt") : std::string(), c.seen);
        // A case that expects file contents must also give a password, since the search below
        // would otherwise be handed a null pointer.
        if (*c.seen) {
            EXPECT_EQ(m_work.Read("mode.txt"), "600\n");
            EXPECT_EQ(m_work.Read("args.txt").find(c.password), std::string::npos);
            EXPECT_TRUE(m_work.Has("gone.txt")) << "removed once read, while the client runs";
        }
        EXPECT_FALSE(m_work.Has("qw/varn-password.cfg"));
    }
}

// With TermVarn Varn ends as the client starts: it waits for the client to
// read its password file and takes the file along.
TEST_F(QwWaysInTest, AVarnThatEndsAsTheClientStartsRemovesTheReadPasswordFile) {
    // Overrides the 0 from SetUp, so EnterServer returns true to have the window closed. Nothing
    // of Varn would be left to remove the file later, which is why it must be gone by the time the
    // call returns.
    m_ctx.settings.TermVarn = 1;
    ScriptPasswordPrompts(true);
    QueuePasswordAnswer("pw");
    CServerInfo* info = Show(TestHost(1) + ":27500", {{"needpass", "1"}});
    EXPECT_TRUE(EnterServer(m_ctx, info->m_id, WayIn::Join)) << "the window is to close";
    EXPECT_FALSE(m_work.Has("qw/varn-password.cfg"));
    // The client, still running or not, saw the file before it went.
    ASSERT_TRUE(PumpUntil([&] { return m_work.Has("gone.txt"); }, 60000));
    // The script writes seen.txt before it starts waiting for the removal, so once gone.txt exists
    // this file is complete.
    EXPECT_EQ(m_work.Read("seen.txt"), "password \"pw\"\n");
}

// The server wants a player password but tells of no spectator slots and no stream. Cancelling is
// the user's own choice and shows no box; each other refusal is explained in exactly one.
TEST_F(QwWaysInTest, ACancelledOrUnusablePasswordOrAMissingWayStartsNothing) {
    CServerInfo* info = Show(TestHost(1) + ":27500", {{"needpass", "1"}});
    struct Case {
        const char* what;
        WayIn way;
        const char* password; // nullptr: cancelled
        std::size_t boxes;
    };
    const Case cases[] = {
        {"cancelled", WayIn::Join, nullptr, 0},
        {"a quote would end the value", WayIn::Join, "a\"b", 1},
        {"a line break would start a command", WayIn::Join, "a\nquit", 1},
        {"no spectator slots", WayIn::Spectate, "x", 1},
        {"no stream", WayIn::WatchQtv, "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveOutputs();
        ClearMessageBoxHistory();
        ScriptPasswordPrompts(true);
        if (c.password)
            QueuePasswordAnswer(c.password);
        else
            QueuePasswordCancel();
        EnterServer(m_ctx, info->m_id, c.way);
        // Writing args.txt is the script's first step, so its absence shows that no client was
        // started.
        EXPECT_FALSE(m_work.Has("args.txt"));
        EXPECT_FALSE(m_work.Has("qw/varn-password.cfg"));
        EXPECT_EQ(MessageBoxHistory().size(), c.boxes);
    }
}

TEST(PasswordFile, IsMadeAfreshForTheUserAloneAndNeverFollowsALink) {
    TempWorkDir work;
    ASSERT_EQ(::mkdir(work.File("qw").c_str(), 0755), 0);
    // A link in its place, planted to make Varn write elsewhere, is
    // replaced, and its target stays as it was.
    WriteWholeFile(work.File("target"), "kept\n");
    ASSERT_EQ(::symlink(work.File("target").c_str(), work.File("qw/varn-password.cfg").c_str()), 0);
    const PasswordFileWritten written = WritePasswordFile(work.Path().c_str(), WayIn::Join, "pw");
    ASSERT_TRUE(written.bOk) << written.nError;
    EXPECT_EQ(ReadWholeFile(work.File("target")), "kept\n");
    struct stat st {};
    // lstat looks at the name itself. With stat, a link still in place would pass as the regular
    // file it points to.
    ASSERT_EQ(::lstat(written.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadWholeFile(written.path), "password \"pw\"\n");
    RemovePasswordFile(work.Path().c_str());
    EXPECT_NE(::lstat(written.path.c_str(), &st), 0);

    // No file for a stream, nor for a password the console would split.
    for (const char* bad : {"", "a\"b", "a\\b", "tab\there", "\x7f"})
        EXPECT_FALSE(WritePasswordFile(work.Path().c_str(), WayIn::Join, bad).bOk) << bad;
    // The same password was accepted for a join above, so it is the way in that is refused here.
    EXPECT_FALSE(WritePasswordFile(work.Path().c_str(), WayIn::WatchQtv, "pw").bOk);
    EXPECT_NE(::lstat(written.path.c_str(), &st), 0);
}

TEST(QwWayLine, ALineThatCannotBeMadeSafelyIsRefused) {
    ServerAddress address;
    ASSERT_TRUE(ParseServerText("127.0.0.1:27500", 15, address));
    struct Case {
        const char* what;
        QwWayIn wayIn;
        // The size told to the builder, not that of the real buffer, which is 256 throughout. The
        // spectate line takes 44 characters and its terminator, so 30 is too small, while the
        // plain join line, at 27 and its terminator, would still fit.
        std::size_t size;
        const char* line; // nullptr: refused
    };
    // The first case is the yardstick: the refused ones keep its address and each changes the
    // stream, the file name, or the way and size, so the refusal comes from that change. A space
    // in a stream or file name would split it into further words for the client.
    const Case cases[] = {
        {"join", {WayIn::Join, address, "", "", {}}, 256, "qw +connect 127.0.0.1:27500"},
        {"a stream of the wrong shape",
         {WayIn::WatchQtv, address, "2@h:1 +quit", "", {}},
         256,
         nullptr},
        {"a file name that is more than one word",
         {WayIn::Join, address, "", "a b.cfg", {}},
         256,
         nullptr},
        {"a file name that climbs out", {WayIn::Join, address, "", "../x.cfg", {}}, 256, nullptr},
        {"too long for the buffer", {WayIn::Spectate, address, "", "", {}}, 30, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char line[256] = "untouched";
        const bool bOk = BuildQwWayLine("", "qw", c.wayIn, line, c.size);
        EXPECT_EQ(bOk, c.line != nullptr);
        if (c.line) {
            EXPECT_STREQ(line, c.line);
        }
    }
}
