#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Settings, DefaultsWithoutAProfile) {
    ScopedProfile profile;
    Settings s{};
    s.Load();
    const std::vector<std::pair<int, int>> ints = {
        {s.Vornak, 1},   {s.Ebrisk, 0},    {s.Oskrel, 0},   {s.Tepik, 0},      {s.Finger1, 0},
        {s.Http1, 0},    {s.Http2, 0},     {s.Http3, 0},    {s.ServDown, 0},   {s.ServFull, 0},
        {s.ServPing, 0}, {s.ServTime, 0},  {s.TermVarn, 0}, {s.DisConA, 0},    {s.PingLoad, 1},
        {s.AutoSave, 0}, {s.AutoStart, 0}, {s.AutoLoad, 0}, {s.MapStart, 0},   {s.QScript, 1},
        {s.PingTime, 0}, {s.TimeOuts, 0},  {s.NbrPings, 4}, {s.PingResp, 800}, {s.QueryResp, 800},
    };
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(ints[i].first, ints[i].second) << "integer field " << i;
    EXPECT_STREQ(s.WorkDir, (std::string(getenv("HOME")) + "/quake/").c_str());
    EXPECT_STREQ(s.CmdLine, "quakespasm");
    EXPECT_STREQ(s.UserHttp1, "http://varn.invalid/quake/quake.html");
    EXPECT_STREQ(s.UserFing, "");
    EXPECT_STREQ(s.UserHttp2, "");
    EXPECT_STREQ(s.UserHttp3, "");
    EXPECT_STREQ(s.MapName, "");
    EXPECT_STREQ(s.DisConK, "Q");
}

TEST(Settings, PartialProfileKeepsPresentKeysAndDefaultsTheRest) {
    ScopedProfile profile;
    profile.Write("[Varn Ping]\nPingResp=150\n[Varn Sources]\nUserHttp1=\nvornak=0\n");
    Settings s{};
    s.Load();
    EXPECT_EQ(s.PingResp, 150);
    EXPECT_EQ(s.NbrPings, 4);
    EXPECT_EQ(s.QueryResp, 800);
    EXPECT_EQ(s.Vornak, 0);
    EXPECT_STREQ(s.UserHttp1, ""); // present but empty: not the built-in URL
}

TEST(Settings, OverlongValuesAreCutToTheirFields) {
    ScopedProfile profile;
    const std::string longText(600, 'w');
    profile.Write("[Varn Quake]\nWorkDir=" + longText +
                  "\nDisConK=XYZW\n[Varn Filtering]\nMapName=e1m1\n");
    Settings s{};
    std::memset(&s, 0x7f, sizeof s);
    s.Load();
    EXPECT_EQ(std::strlen(s.WorkDir), 255u);
    EXPECT_STREQ(s.DisConK, "XYZ");
    EXPECT_STREQ(s.MapName, "e1m");
    EXPECT_STREQ(s.UserFing, ""); // the neighbour of WorkDir is intact
}

TEST(Settings, SaveFromNothingWritesFiveSectionsAndAllKeysInOrder) {
    ScopedProfile profile;
    Settings s{};
    s.Load();
    s.NbrPings = 2;
    std::strcpy(s.UserHttp2, "");
    s.Save();
    const std::string expected =
        "[Varn Sources]\nVornak=1\nEbrisk=0\nOskrel=0\nTepik=0\nFinger1=0\n"
        "Http1=0\nHttp2=0\nHttp3=0\nUserFing=\n"
        "UserHttp1=http://varn.invalid/quake/quake.html\nUserHttp2=\n"
        "UserHttp3=\n"
        "[Varn Filtering]\nServDown=0\nServFull=0\nServPing=0\nServTime=0\n"
        "PingTime=0\nTimeOuts=0\nMapStart=0\nMapName=\nServEmpty=0\n"
        "[Varn Quake]\nCmdLine=quakespasm\nWorkDir=" +
        std::string(s.WorkDir) +
        "\nQScript=1\nDisConA=0\nDisConK=Q\n"
        "[Varn Ping]\nNbrPings=2\nPingResp=800\nQueryResp=800\n"
        "[Varn]\nTermVarn=0\nPingLoad=1\nAutoSave=0\nAutoLoad=0\nAutoStart=0\n"
        "SortColumn=0\nSortDescending=0\nWindowX=0\nWindowY=0\nWindowW=0\nWindowH=0\n";
    EXPECT_EQ(ReadFile(profile.Path()), expected);
    EXPECT_EQ(kSettingKeyCount, 40u);
    Settings again{};
    again.Load();
    EXPECT_EQ(again.NbrPings, 2);
}

TEST(Settings, SaveKeepsCommentsAndUnknownKeys) {
    ScopedProfile profile;
    profile.Write("; kept\n[Varn Ping]\nNbrPings=9\nMine=yes\n[Other]\nX=1\n");
    Settings s{};
    s.Load();
    s.Save();
    const std::string text = ReadFile(profile.Path());
    EXPECT_EQ(text.rfind("; kept\n[Varn Ping]\nNbrPings=9\nMine=yes\nPingResp=800\nQueryResp=800\n"
                         "[Other]\nX=1\n",
                         0),
              0u)
        << text;
}

} // namespace
