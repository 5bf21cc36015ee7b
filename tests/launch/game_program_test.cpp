// The pieces of the game's command line: which server mods go on it, where
// the program is found, and the line built from them. Real files in
// temporary directories stand for the Quake directory and PATH.
#include "launch/GameCommandLine.h"
#include "launch/GameMod.h"
#include "launch/GameProgram.h"
#include "launch/StartFailure.h"
#include "platform/os/ExecutableFile.h"
#include "tests/launch/LaunchSupport.h"

#include <QDir>

#include <cerrno>
#include <sys/stat.h>

namespace {

TEST(GameMod, OnlyOnePlainDirectoryNameOtherThanId1IsPassed) {
    struct Case {
        const char* mod;
        ModChoice choice;
    };
    const Case cases[] = {
        {"hipnotic", ModChoice::Pass},
        {"Rogue", ModChoice::Pass},
        {"ctf-2_0", ModChoice::Pass},
        {"9", ModChoice::Pass},
        {"id1x", ModChoice::Pass},
        {"id", ModChoice::Pass},
        {"0123456789012345678901234567890", ModChoice::Pass},
        {"", ModChoice::None},
        {"id1", ModChoice::None},
        {"ID1", ModChoice::None},
        {"iD1", ModChoice::None},
        {"../x", ModChoice::Refused},
        {"..", ModChoice::Refused},
        {".", ModChoice::Refused},
        {"x/y", ModChoice::Refused},
        {"/tmp", ModChoice::Refused},
        {"a b", ModChoice::Refused},
        {"x;quit", ModChoice::Refused},
        {"x\"", ModChoice::Refused},
        {"x'", ModChoice::Refused},
        {"x\\y", ModChoice::Refused},
        {"$HOME", ModChoice::Refused},
        {"-game", ModChoice::Refused}, // the game would read it as its own option
        {"-dedicated", ModChoice::Refused},
        {"modname -dedicated", ModChoice::Refused},
        {"ctf.v2", ModChoice::Pass},
        {"ctf-", ModChoice::Pass},
        {"_x", ModChoice::Pass},
        {".hidden", ModChoice::Refused},
        {"x/../y", ModChoice::Refused},
        {"caf\xc3\xa9", ModChoice::Refused},
        {"tab\there", ModChoice::Refused},
        {"id1 ", ModChoice::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        EXPECT_EQ(ChooseModArgument(c.mod), c.choice);
    }
    EXPECT_EQ(ChooseModArgument(nullptr), ModChoice::None);
}

TEST(GameCommandLine, TheModGoesBeforeTheScriptAndTheLineKeepsItsBound) {
    struct Case {
        const char* dir;
        const char* cmdLine;
        const char* mod;
        const char* line;
    };
    const Case cases[] = {
        {"/q/", "quakespasm", nullptr, "/q/quakespasm +exec Varn.cfg"},
        {"/q/", "quakespasm", "", "/q/quakespasm +exec Varn.cfg"},
        {"/q/", "quakespasm -w", "rogue", "/q/quakespasm -w -game rogue +exec Varn.cfg"},
        {"", "/usr/games/q", "ctf", "/usr/games/q -game ctf +exec Varn.cfg"},
        {"/my q/", "q", "x", "/my\\ q/q -game x +exec Varn.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        char line[256];
        ASSERT_TRUE(BuildGameCommandLine(c.dir, c.cmdLine, c.mod, line, sizeof line));
        EXPECT_STREQ(line, c.line);
    }
    // "/q/q -game abc +exec Varn.cfg" is 29 characters: 30 bytes fit, 29 do not.
    char line[30];
    EXPECT_TRUE(BuildGameCommandLine("/q/", "q", "abc", line, 30));
    EXPECT_STREQ(line, "/q/q -game abc +exec Varn.cfg");
    EXPECT_FALSE(BuildGameCommandLine("/q/", "q", "abc", line, 29));
    EXPECT_TRUE(BuildGameCommandLine("/q/", "q", "", line, 29)) << "no mod, no room taken";
}

// Three directories: the Quake directory and two PATH entries, each holding
// programs, a file that may not be run and a directory.
class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (TempWorkDir* dir : {&m_work, &m_bin1, &m_bin2})
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir->File("sub"))));
        Program(m_work, "inwork");
        Program(m_work, "both");
        Program(m_bin1, "onpath");
        Program(m_bin2, "onpath");
        Program(m_bin1, "both");
        Program(m_bin2, "second");
        WriteWholeFile(m_bin1.File("plain"), "not a program\n");
        ::chmod(m_bin1.File("plain").c_str(), 0644);
        Program(m_bin2, "plain");
    }
    static void Program(const TempWorkDir& dir, const char* name) {
        WriteWholeFile(dir.File(name), "#!/bin/sh\n");
        ::chmod(dir.File(name).c_str(), 0755);
    }
    std::string Choose(const char* cmdLine, const std::string& searchPath) const {
        return ChooseProgramDirectory(m_work.Path().c_str(), cmdLine, searchPath.c_str(),
                                      IsExecutableFile);
    }
    std::string SearchPath() const {
        // The entries without their trailing "/", with empty ones among them.
        std::string bin1 = m_bin1.Path();
        std::string bin2 = m_bin2.Path();
        bin1.pop_back();
        bin2.pop_back();
        return "::" + bin1 + ":" + bin2 + ":";
    }

    TempWorkDir m_work, m_bin1, m_bin2;
};

TEST_F(GameProgramTest, TheQuakeDirectoryFirstThenAnAbsolutePathThenPath) {
    struct Case {
        std::string cmdLine;
        std::string dir;
    };
    const Case cases[] = {
        {"inwork -x", m_work.Path()},
        {"both", m_work.Path()},            // the Quake directory wins over PATH
        {"onpath +set a b", m_bin1.Path()}, // the first entry that holds it
        {"second", m_bin2.Path()},
        {"plain", m_bin2.Path()},      // a file that may not be run is passed over
        {"'second' x", m_bin2.Path()}, // the word, not the text, names it
        {"/usr/games/none -x", ""},    // absolute: used as it is, found or not
        {m_bin1.Path() + "onpath", ""},
        {"sub", m_work.Path()},          // a directory is no program anywhere
        {"nothing-here", m_work.Path()}, // nowhere: the Quake directory's path fails
        {"sub/onpath", m_work.Path()},   // with a "/" it is never looked up on PATH
        {"", m_work.Path()},
        {"game 'open", m_work.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        EXPECT_EQ(Choose(c.cmdLine.c_str(), SearchPath()), c.dir);
    }
    EXPECT_EQ(Choose("onpath", ""), m_work.Path()) << "no PATH, no search";
    // The game starts in the Quake directory, where an entry relative to here
    // would name another directory: such entries are passed over.
    const std::string relative =
        QDir::current().relativeFilePath(QString::fromStdString(m_bin1.Path())).toStdString();
    ASSERT_NE(relative[0], '/');
    EXPECT_EQ(Choose("onpath", relative), m_work.Path());
    EXPECT_EQ(Choose("onpath", relative + ":" + m_bin2.Path()), m_bin2.Path());
}

TEST_F(GameProgramTest, OnlyExecutableRegularFilesCount) {
    EXPECT_TRUE(IsExecutableFile(m_work.File("inwork")));
    EXPECT_FALSE(IsExecutableFile(m_bin1.File("plain")));
    EXPECT_FALSE(IsExecutableFile(m_work.File("sub")));
    EXPECT_FALSE(IsExecutableFile(m_work.File("nothing-here")));
    EXPECT_FALSE(IsExecutableFile(""));
    const std::string link = m_work.File("link");
    ASSERT_EQ(::symlink(m_bin1.File("onpath").c_str(), link.c_str()), 0);
    EXPECT_TRUE(IsExecutableFile(link)) << "a link to a program is that program";
}

TEST_F(GameProgramTest, AFailedStartNamesWhatWasLookedForAndWhere) {
    const std::string work = m_work.Path();
    const std::string path = SearchPath();
    const std::string longPath = path + ":/" + std::string(300, 'p');
    const char* const kNoGames = "; /usr/games, where Debian installs its games, is not on PATH";
    struct Case {
        std::string cmdLine;
        std::string searchPath;
        int nError;
        std::string text;
    };
    const Case cases[] = {
        // Nowhere: the name as typed, the Quake directory and PATH.
        {"quakespasm -w", path, ENOENT,
         "Could not start quakespasm: no program of that name in " + work + " or on PATH (" + path +
             ")" + kNoGames},
        {"quakespasm", "/usr/bin:/usr/games", ENOENT,
         "Could not start quakespasm: no program of that name in " + work +
             " or on PATH (/usr/bin:/usr/games)"},
        {"quakespasm", "/usr/games/:/bin", ENOENT,
         "Could not start quakespasm: no program of that name in " + work +
             " or on PATH (/usr/games/:/bin)"},
        {"quakespasm", "", ENOENT,
         "Could not start quakespasm: no program of that name in " + work + ", and PATH is empty"},
        {"plain", m_bin1.Path(), ENOENT, // a file that may not be run is no program
         "Could not start plain: no program of that name in " + work + " or on PATH (" +
             m_bin1.Path() + ")" + kNoGames},
        {"quakespasm", longPath, ENOENT,
         "Could not start quakespasm: no program of that name in " + work + " or on PATH (" +
             longPath.substr(0, 256) + "...)" + kNoGames},
        // Not looked for along PATH: the one path that was tried.
        {"/usr/games/none -x", path, ENOENT,
         "Could not start /usr/games/none: No such file or directory"},
        {"sub/onpath", path, ENOENT,
         "Could not start " + work + "sub/onpath: No such file or directory"},
        // Found, but it would not run (a script whose interpreter is missing).
        {"inwork", path, ENOENT, "Could not start " + work + "inwork: No such file or directory"},
        {"onpath", path, ENOENT,
         "Could not start " + m_bin1.Path() + "onpath: No such file or directory"},
        {"sub", path, EACCES, "Could not start " + work + "sub: Permission denied"},
        {"game 'open", path, EINVAL,
         "Could not start Quake: its command line has a quote left open"},
        {"", path, EACCES, "Could not start Quake: its command line names no program"},
        {"'' -x", path, EACCES, "Could not start Quake: its command line names no program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine + " / " + c.searchPath);
        EXPECT_EQ(StartFailureText(work.c_str(), c.cmdLine.c_str(), c.searchPath.c_str(),
                                   IsExecutableFile, c.nError),
                  c.text);
    }
}

} // namespace
