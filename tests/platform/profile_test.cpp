/*
 * Checks how CProfile reads and writes an ini file kept in a temporary directory that each fixture
 * test gets anew. Most tests lay down exact bytes with Write, go through a CProfile, and then
 * compare the value it returns or the raw bytes from Read, which pins both the parsing and the
 * file layout. Changes go in one at a time through the profile, or are gathered in a CProfileEdit
 * that reaches the disk at Commit. The last test needs no file and checks how the default path
 * follows the environment.
 */
#include "platform/os/Profile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    std::string Path() const {
        return m_dir.filePath(QStringLiteral("sub/dir/p.ini")).toStdString();
    }
    // Replaces the whole file. The directory is made first because ofstream creates files but not
    // the directories above them.
    void Write(const std::string& text) {
        QDir().mkpath(m_dir.filePath(QStringLiteral("sub/dir")));
        std::ofstream(Path(), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with the expected
    // text simply fails.
    std::string Read() const {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    QTemporaryDir m_dir;
};

// Neither the file nor sub/dir exists here, since only Write or a profile write would make them.
TEST_F(ProfileTest, MissingFileGivesDefaults) {
    CProfile p(Path());
    EXPECT_EQ(p.GetInt("Varn Ping", "NbrPings", 4), 4);
    EXPECT_EQ(p.GetString("Varn Quake", "DisConK", "Q"), "Q");
}

TEST_F(ProfileTest, ValuesAreReadAsThePrivateProfileReadsThem) {
    Write("; comment\n"
          "[Varn Ping]\n"
          "NbrPings = 7 \n"
          "PingResp=-250ms\n"
          "QueryResp=abc\n"
          "Plus=+12\n"
          "[varn quake]\r\n"
          "cmdline = \"quake -w\" \r\n"
          "Empty=\n"
          "Eq=a=b\n");
    CProfile p(Path());
    struct Case {
        const char* section;
        const char* key;
        int expected;
    };
    // Sections and keys match whatever their case. A number is read up to the first character that
    // does not fit, so -250ms gives -250, and abc, with no digits at all, gives 0 and not the
    // default. The 99 comes back when the key is not in the section asked for, as with NbrPings in
    // Varn Quake.
    for (const Case& c : {Case{"Varn Ping", "NbrPings", 7}, Case{"VARN PING", "pingresp", -250},
                          Case{"Varn Ping", "QueryResp", 0}, Case{"Varn Ping", "Plus", 12},
                          Case{"Varn Ping", "Missing", 99}, Case{"Varn Quake", "NbrPings", 99}})
        EXPECT_EQ(p.GetInt(c.section, c.key, 99), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(p.GetString("Varn Quake", "CmdLine", "x"), "quake -w");
    // A key that is present with nothing after its equals sign counts as set, so the default stays
    // unused.
    EXPECT_EQ(p.GetString("Varn Quake", "Empty", "default"), "");
    EXPECT_EQ(p.GetString("Varn Quake", "Eq", ""), "a=b");
}

TEST_F(ProfileTest, HugeIntegerSaturatesInsteadOfOverflowing) {
    Write("[S]\nBig=99999999999999999999\nSmall=-99999999999999999999\n");
    CProfile p(Path());
    EXPECT_EQ(p.GetInt("S", "Big", 0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(p.GetInt("S", "Small", 0), -2147483647 - 1);
}

TEST_F(ProfileTest, WritesKeepOrderCommentsAndUnknownKeys) {
    Write("; my notes\n[A]\nOne=1\nUnknown=keep me\n\n[B]\nTwo=2\n");
    CProfile p(Path());
    ASSERT_TRUE(p.WriteInt("a", "ONE", 10));      // replaced where it stands
    ASSERT_TRUE(p.WriteString("A", "New", "n"));  // added at the end of its section
    ASSERT_TRUE(p.WriteString("C", "Three", "")); // new section at the end
    // The replaced line takes the caller's spelling of the key, ONE, while the section header
    // stays [A]. New goes in before the blank line that closes section A, not after it, so the gap
    // before [B] survives.
    EXPECT_EQ(Read(),
              "; my notes\n[A]\nONE=10\nUnknown=keep me\nNew=n\n\n[B]\nTwo=2\n[C]\nThree=\n");
    EXPECT_EQ(p.GetInt("A", "One", 0), 10);
    EXPECT_EQ(p.GetString("C", "Three", "d"), "");
}

TEST_F(ProfileTest, FirstWriteCreatesDirectoriesAndLeavesNoTemporaryFile) {
    CProfile p(Path());
    ASSERT_TRUE(p.WriteInt("S", "K", 1));
    EXPECT_EQ(Read(), "[S]\nK=1\n");
    const QStringList left = QDir(m_dir.filePath(QStringLiteral("sub/dir"))).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("p.ini")});
}

TEST_F(ProfileTest, EveryValueReadsBackExactlyAndAResaveChangesNothing) {
    const char* values[] = {
        "\"fake q.sh\" -arg \"two words\"", // enclosing quotes that belong to the value
        "\"\"",
        "\"\"\"",
        "\"",
        "\"only the start",
        "only the end\"",
        " leading blank",
        "trailing blank ",
        "\ttab",
        "\"quoted\" ",
        "a \"middle\" b",
        "a=b",
        "plain",
        "",
    };
    for (const char* value : values) {
        CProfile p(Path());
        ASSERT_TRUE(p.WriteString("Varn Quake", "CmdLine", value)) << value;
        // The odd default tells a lost key from a stored empty string, which is one of the values.
        EXPECT_EQ(p.GetString("Varn Quake", "CmdLine", "\x01missing"), value);
        // Writing back what was read leaves the file as it was.
        const std::string file = Read();
        ASSERT_TRUE(p.WriteString("Varn Quake", "CmdLine",
                                  p.GetString("Varn Quake", "CmdLine", "").c_str()));
        EXPECT_EQ(Read(), file) << value;
    }
    // What older versions wrote, and what people type, reads as it always did.
    Write("[Q]\nA=\"quake -w\"\nB=\"x\" -y \"z\"\nC= spaced \nD=\"\"\n");
    CProfile p(Path());
    // Reading drops one enclosing pair of quotes and no more: B begins and ends with a quote, so
    // it loses those two and keeps the inner ones.
    EXPECT_EQ(p.GetString("Q", "A", ""), "quake -w");
    EXPECT_EQ(p.GetString("Q", "B", ""), "x\" -y \"z");
    EXPECT_EQ(p.GetString("Q", "C", ""), "spaced");
    EXPECT_EQ(p.GetString("Q", "D", "d"), "");
}

TEST_F(ProfileTest, AnEditTouchesTheFileOnlyAtItsCommit) {
    Write("; mine\n[A]\nOne=1\n");
    CProfile p(Path());
    CProfileEdit edit = p.Edit();
    edit.SetInt("A", "One", 2);
    edit.SetString("A", "Two", "two");
    edit.SetString("B", "Three", "\"3\"");
    edit.SetInt("a", "TWO", 22); // the key set a moment ago, set again
    EXPECT_EQ(Read(), "; mine\n[A]\nOne=1\n");
    ASSERT_TRUE(edit.Commit());
    EXPECT_EQ(edit.Error(), 0);
    // A value that has enclosing quotes of its own is written inside a second pair, so that
    // reading, which strips one pair, gives back "3" with its quotes. The second SetInt on TWO
    // replaced the pending value, so the key appears once, in its later spelling.
    EXPECT_EQ(Read(), "; mine\n[A]\nOne=2\nTWO=22\n[B]\nThree=\"\"3\"\"\n");
    EXPECT_EQ(p.GetString("B", "Three", ""), "\"3\"");
}

TEST_F(ProfileTest, FailedWritesSayWhyAndLeaveTheFileAlone) {
    struct Case {
        const char* what;
        std::string path;
        int error;
    };
    // Root may write anywhere, so the failures come from the file system's
    // shape, not from permissions.
    const std::string blocker = m_dir.filePath(QStringLiteral("plain-file")).toStdString();
    std::ofstream(blocker) << "x";
    const std::string dirAtPath = m_dir.filePath(QStringLiteral("a-directory")).toStdString();
    ASSERT_EQ(mkdir(dirAtPath.c_str(), 0755), 0);
    // The first path needs a directory below a regular file, which gives ENOTDIR; the second names
    // an existing directory as the file itself, which gives EISDIR.
    const Case cases[] = {
        {"a file where a directory should be", blocker + "/varn/varn.ini", ENOTDIR},
        {"a directory where the file should be", dirAtPath, EISDIR},
    };
    for (const Case& c : cases) {
        CProfile p(c.path);
        EXPECT_FALSE(p.WriteInt("S", "K", 1)) << c.what;
        CProfileEdit edit = p.Edit();
        edit.SetInt("S", "K", 1);
        EXPECT_FALSE(edit.Commit()) << c.what;
        EXPECT_EQ(edit.Error(), c.error) << c.what << ": " << strerror(edit.Error());
    }
    // Both obstacles must come through unchanged. The empty directory also shows that no temporary
    // file was left inside it.
    std::ifstream in(blocker);
    std::string left;
    in >> left;
    EXPECT_EQ(left, "x");
    EXPECT_EQ(
        QDir(QString::fromStdString(dirAtPath)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList{});
}

TEST_F(ProfileTest, RewritingKeepsThePermissionsAndFollowsALink) {
    Write("[S]\nK=0\n");
    ASSERT_EQ(chmod(Path().c_str(), 0600), 0);
    const std::string link = m_dir.filePath(QStringLiteral("link.ini")).toStdString();
    // The link's target is relative, so it resolves from the directory that holds the link.
    ASSERT_EQ(symlink("sub/dir/p.ini", link.c_str()), 0);
    CProfile p(link);
    ASSERT_TRUE(p.WriteInt("S", "K", 5));
    struct stat st {};
    // lstat looks at the link itself, to show that the write did not put a regular file in its
    // place; the stat below looks at the real file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Read(), "[S]\nK=5\n");
}

TEST(ProfilePath, FollowsXdgConfigHome) {
    const char* old = getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(CProfile::DefaultPath(), "/tmp/xdg-test/varn/varn.ini");
    setenv("XDG_CONFIG_HOME", "", 1);
    // Gives HOME a value if it has none, because the next line builds a std::string from getenv,
    // which must not be null.
    setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
    EXPECT_EQ(CProfile::DefaultPath(), std::string(getenv("HOME")) + "/.config/varn/varn.ini");
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

} // namespace
