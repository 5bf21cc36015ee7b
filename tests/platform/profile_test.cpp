#include "platform/os/Profile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    std::string Path() const {
        return m_dir.filePath(QStringLiteral("sub/dir/p.ini")).toStdString();
    }
    void Write(const std::string& text) {
        QDir().mkpath(m_dir.filePath(QStringLiteral("sub/dir")));
        std::ofstream(Path(), std::ios::binary) << text;
    }
    std::string Read() const {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    QTemporaryDir m_dir;
};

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
    for (const Case& c : {Case{"Varn Ping", "NbrPings", 7}, Case{"VARN PING", "pingresp", -250},
                          Case{"Varn Ping", "QueryResp", 0}, Case{"Varn Ping", "Plus", 12},
                          Case{"Varn Ping", "Missing", 99}, Case{"Varn Quake", "NbrPings", 99}})
        EXPECT_EQ(p.GetInt(c.section, c.key, 99), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(p.GetString("Varn Quake", "CmdLine", "x"), "quake -w");
    EXPECT_EQ(p.GetString("Varn Quake", "Empty", "default"), "");
    EXPECT_EQ(p.GetString("Varn Quake", "Eq", ""), "a=b");
}

TEST_F(ProfileTest, HugeIntegerSaturatesInsteadOfOverflowing) {
    Write("[S]\nBig=99999999999999999999\nSmall=-99999999999999999999\n");
    CProfile p(Path());
    EXPECT_EQ(p.GetInt("S", "Big", 0), 2147483647);
    EXPECT_EQ(p.GetInt("S", "Small", 0), -2147483647 - 1);
}

TEST_F(ProfileTest, WritesKeepOrderCommentsAndUnknownKeys) {
    Write("; my notes\n[A]\nOne=1\nUnknown=keep me\n\n[B]\nTwo=2\n");
    CProfile p(Path());
    ASSERT_TRUE(p.WriteInt("a", "ONE", 10));      // replaced where it stands
    ASSERT_TRUE(p.WriteString("A", "New", "n"));  // added at the end of its section
    ASSERT_TRUE(p.WriteString("C", "Three", "")); // new section at the end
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

TEST(ProfilePath, FollowsXdgConfigHome) {
    const char* old = getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(CProfile::DefaultPath(), "/tmp/xdg-test/varn/varn.ini");
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
    EXPECT_EQ(CProfile::DefaultPath(), std::string(getenv("HOME")) + "/.config/varn/varn.ini");
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

} // namespace
