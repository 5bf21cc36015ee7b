/*
 * Checks how Settings moves between memory and the profile on disk. Most tests point the program
 * at a ScopedProfile, write text there, call Load, and then look at the fields or at the file that
 * Save leaves. Load must fill each field from a valid value or its default, cutting text to fit,
 * while Save must keep foreign lines, replace the file in one rename and leave it alone on
 * failure. The key table kSettingKeys drives the range test, and inotify counts file operations
 * that the contents alone would not show.
 */
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProfileSnapshot.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Binary mode keeps each byte as it stands, so comparisons also cover line ends. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Settings, DefaultsWithoutAProfile) {
    ScopedProfile profile;
    // Starts from zeros, so each default that is not zero must have come from Load.
    Settings s{};
    s.Load();
    const std::vector<std::pair<int, int>> ints = {
        {s.Vornak, 1},      {s.Ebrisk, 0},      {s.Oskrel, 0},      {s.Tepik, 0},
        {s.Finger1, 0},     {s.Http1, 0},       {s.Http2, 0},       {s.Http3, 0},
        {s.ServDown, 0},    {s.ServFull, 0},    {s.ServPing, 0},    {s.ServTime, 0},
        {s.TermVarn, 0},    {s.DisConA, 0},     {s.PingLoad, 1},    {s.AutoSave, 0},
        {s.AutoStart, 0},   {s.AutoLoad, 0},    {s.MapStart, 0},    {s.QScript, 1},
        {s.PingTime, 0},    {s.TimeOuts, 0},    {s.NbrPings, 4},    {s.PingResp, 800},
        {s.QueryResp, 800}, {s.MaxProbes, 200}, {s.SendRate, 5000},
    };
    // The index in the message is the position in the list above, counted from 0: a failure at 22
    // means NbrPings.
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(ints[i].first, ints[i].second) << "integer field " << i;
    // The default is built from HOME and ends in a slash.
    EXPECT_STREQ(s.WorkDir, (std::string(getenv("HOME")) + "/quake/").c_str());
    EXPECT_STREQ(s.CmdLine, "quakespasm");
    EXPECT_STREQ(s.UserHttp1, "http://varn.invalid/quake/quake.html");
    EXPECT_EQ(s.Master1, 1);
    EXPECT_EQ(s.Master2, 1);
    EXPECT_EQ(s.Master3, 0);
    EXPECT_STREQ(s.MasterHost1, "master.frag-net.com");
    EXPECT_STREQ(s.MasterHost2, "dpmaster.deathmask.net");
    EXPECT_STREQ(s.MasterHost3, "dpmaster.tchr.no");
    EXPECT_STREQ(s.MasterGames, "DarkPlaces-Quake FTE-Quake");
    EXPECT_STREQ(s.UserFing, "");
    EXPECT_STREQ(s.UserHttp2, "");
    EXPECT_STREQ(s.UserHttp3, "");
    EXPECT_STREQ(s.MapName, "");
    EXPECT_STREQ(s.DisConK, "Q");
}

// The lower-case vornak=0 must still reach Vornak, whose default is 1: key names match in any
// case. Keys missing from a section that is present get their defaults just as those of a missing
// section do.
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
    // Fills the fields with nonzero bytes, so a cut value that lacks its terminator would run on
    // into the filler instead of ending by luck on a zero.
    std::memset(&s, 0x7f, sizeof s);
    s.Load();
    // Of the 600 characters 255 remain. The two short fields keep three each: XYZW becomes XYZ and
    // e1m1 becomes e1m.
    EXPECT_EQ(std::strlen(s.WorkDir), 255u);
    EXPECT_STREQ(s.DisConK, "XYZ");
    EXPECT_STREQ(s.MapName, "e1m");
    EXPECT_STREQ(s.UserFing, ""); // the neighbour of WorkDir is intact
}

TEST(Settings, SaveFromNothingWritesEverySectionAndAllKeysInOrder) {
    ScopedProfile profile;
    Settings s{};
    s.Load();
    // Differs from the default 4, so the file and the second Load both show that Save wrote the
    // value in memory.
    s.NbrPings = 2;
    std::strcpy(s.UserHttp2, "");
    s.Save();
    const std::string expected =
        "[Varn Sources]\nVornak=1\nEbrisk=0\nOskrel=0\nTepik=0\nFinger1=0\n"
        "Http1=0\nHttp2=0\nHttp3=0\nUserFing=\n"
        "UserHttp1=http://varn.invalid/quake/quake.html\nUserHttp2=\n"
        "UserHttp3=\nHub=0\nHubUrl=https://hubapi.quakeworld.nu/v2/servers\n"
        "[Varn Filtering]\nServDown=0\nServFull=0\nServPing=0\nServTime=0\n"
        "PingTime=0\nTimeOuts=0\nMapStart=0\nMapName=\nServEmpty=0\nMatchOn=0\nModeOnly=0\n"
        "ModeName=\nAddrFamily=0\nCountries=\nContinent=0\nShowRelays=0\n"
        "[Varn Quake]\nCmdLine=quakespasm\nQWCmdLine=ezquake\nDPCmdLine=darkplaces\nWorkDir=" +
        std::string(s.WorkDir) +
        "\nQScript=1\nDisConA=0\nDisConK=Q\n"
        "[Varn Ping]\nNbrPings=2\nPingResp=800\nQueryResp=800\nMaxProbes=200\nSendRate=5000\n"
        "[Varn]\nTermVarn=0\nPingLoad=1\nAutoSave=0\nAutoLoad=0\nAutoStart=0\n"
        "SortColumn=0\nSortDescending=0\nWindowX=0\nWindowY=0\nWindowW=0\nWindowH=0\n"
        "[Varn Masters]\nMaster1=1\nMaster2=1\nMaster3=0\nMasterHost1=master.frag-net.com\n"
        "MasterHost2=dpmaster.deathmask.net\nMasterHost3=dpmaster.tchr.no\n"
        "MasterGames=DarkPlaces-Quake FTE-Quake\nQWMaster1=1\nQWMaster2=1\nQWMaster3=0\n"
        "QWMasterHost1=master.quakeworld.nu\nQWMasterHost2=master.quakeservers.net\n"
        "QWMasterHost3=qwmaster.fodquake.net\n"
        "[Varn Friends]\nFriends=\nFriendsFirst=0\nNotify=1\n"
        "[Varn Favourites]\nFavOnly=0\nFavFirst=0\nNotifyCount=0\n"
        "[Varn Players]\nCountBots=0\n[Varn Watch]\nWatchMinutes=0\n";
    // The whole file is compared, so a new key, a changed default or another order of sections has
    // to be entered in the text above, and the count below adjusted with it.
    EXPECT_EQ(ReadFile(profile.Path()), expected);
    EXPECT_EQ(kSettingKeyCount, 74u);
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
    // Searching backwards from position 0 can match only there, which makes this a test of the
    // file's beginning. Keys the profile lacked are added at the end of their own section:
    // PingResp follows the unknown Mine and stands before [Other].
    EXPECT_EQ(text.rfind("; kept\n[Varn Ping]\nNbrPings=9\nMine=yes\nPingResp=800\nQueryResp=800\n"
                         "MaxProbes=200\nSendRate=5000\n[Other]\nX=1\n",
                         0),
              0u)
        << text;
}

// A value outside its range is not moved to the nearest limit: PingResp=2001 gives 800, not 2000.
// The limits themselves are valid, as PingResp=100 shows, and text that is no number gives the
// default too. PingTime has no range, so a negative value stays and one too large for an int ends
// at INT_MAX.
TEST(Settings, NumbersAndSwitchesOutsideTheirRangesTakeTheirDefaults) {
    struct Case {
        const char* line; // in its section
        const char* section;
        // A pointer to member lets one loop read a different field for each row.
        int Settings::*field;
        int expected;
    };
    const Case cases[] = {
        {"QueryResp=2147483647", "Varn Ping", &Settings::QueryResp, 800},
        {"QueryResp=99", "Varn Ping", &Settings::QueryResp, 800},
        {"QueryResp=abc", "Varn Ping", &Settings::QueryResp, 800},
        {"QueryResp=2000", "Varn Ping", &Settings::QueryResp, 2000},
        {"PingResp=2001", "Varn Ping", &Settings::PingResp, 800},
        {"PingResp=100", "Varn Ping", &Settings::PingResp, 100},
        {"NbrPings=0", "Varn Ping", &Settings::NbrPings, 4},
        {"NbrPings=-2147483648", "Varn Ping", &Settings::NbrPings, 4},
        {"NbrPings=100", "Varn Ping", &Settings::NbrPings, 100},
        {"MaxProbes=0", "Varn Ping", &Settings::MaxProbes, 200},
        {"MaxProbes=1001", "Varn Ping", &Settings::MaxProbes, 200},
        {"MaxProbes=1", "Varn Ping", &Settings::MaxProbes, 1},
        {"MaxProbes=1000", "Varn Ping", &Settings::MaxProbes, 1000},
        {"SendRate=49", "Varn Ping", &Settings::SendRate, 5000},
        {"SendRate=20001", "Varn Ping", &Settings::SendRate, 5000},
        {"SendRate=50", "Varn Ping", &Settings::SendRate, 50},
        {"SendRate=20000", "Varn Ping", &Settings::SendRate, 20000},
        {"TimeOuts=101", "Varn Filtering", &Settings::TimeOuts, 0},
        {"TimeOuts=100", "Varn Filtering", &Settings::TimeOuts, 100},
        // The ping limit has no range on the sheet either.
        {"PingTime=-40", "Varn Filtering", &Settings::PingTime, -40},
        {"PingTime=99999999999", "Varn Filtering", &Settings::PingTime, INT_MAX},
        {"Vornak=2", "Varn Sources", &Settings::Vornak, 1},
        {"Vornak=-1", "Varn Sources", &Settings::Vornak, 1},
        {"Vornak=0", "Varn Sources", &Settings::Vornak, 0},
        {"AutoStart=7", "Varn", &Settings::AutoStart, 0},
        {"AutoStart=1", "Varn", &Settings::AutoStart, 1},
        {"QScript=0", "Varn Quake", &Settings::QScript, 0},
    };
    for (const Case& c : cases) {
        // A new profile for each row keeps one row's line from reaching the next.
        ScopedProfile profile;
        profile.Write(std::string("[") + c.section + "]\n" + c.line + "\n");
        Settings s{};
        s.Load();
        EXPECT_EQ(s.*c.field, c.expected) << c.line;
    }
}

// Builds its input from the key table, so an integer key added there is covered without a new row
// here. For PingResp, with its range of 100 to 2000, the two profiles hold 99 and 2001.
TEST(Settings, EveryIntegerJustOutsideItsRangeLoadsAsItsDefault) {
    std::string below, above;
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        // Keys that hold text have no integer field and no range to step over.
        if (!k.pInt)
            continue;
        // A limit at the end of int has nothing beyond it that an int could hold, so that side is
        // skipped. The sum is done in long long, so a step past a limit cannot overflow.
        if (k.range.nMin > INT_MIN)
            below += std::string("[") + k.section + "]\n" + k.key + "=" +
                     std::to_string(static_cast<long long>(k.range.nMin) - 1) + "\n";
        if (k.range.nMax < INT_MAX)
            above += std::string("[") + k.section + "]\n" + k.key + "=" +
                     std::to_string(static_cast<long long>(k.range.nMax) + 1) + "\n";
    }
    // Two profiles, since a key can be tried with only one value at a time.
    for (const std::string& text : {below, above}) {
        ScopedProfile profile;
        profile.Write(text);
        Settings s{};
        s.Load();
        for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
            const SettingKey& k = kSettingKeys[i];
            if (k.pInt) {
                EXPECT_EQ(s.*k.pInt, k.nDefault) << k.key;
            }
        }
    }
}

TEST(Settings, QuotedCommandLineSurvivesSaveAndLoadUnchanged) {
    ScopedProfile profile;
    Settings s{};
    s.Load();
    // The value begins and ends with a quote, but the two belong to different words: a reader that
    // took them for one enclosing pair would spoil the command. The blanks around padded are at
    // similar risk from trimming.
    const char* cmd = "\"fake q.sh\" -arg \"two words\"";
    std::strcpy(s.CmdLine, cmd);
    std::strcpy(s.UserFing, " padded ");
    ASSERT_TRUE(s.Save());
    const std::string first = ReadFile(profile.Path());
    // Several rounds, because quoting that grew by one layer at each Save could pass a single
    // round. The file must stay the same byte for byte.
    for (int round = 0; round < 3; ++round) {
        Settings again{};
        again.Load();
        EXPECT_STREQ(again.CmdLine, cmd) << round;
        EXPECT_STREQ(again.UserFing, " padded ") << round;
        ASSERT_TRUE(again.Save());
        EXPECT_EQ(ReadFile(profile.Path()), first) << round;
    }
}

// How often the profile was put in place: renames onto its name, as the
// kernel reports them.
class RenameCounter {
public:
    // Watches the directory and not the file: a rename puts a new inode under the name, and a
    // watch on the old file would not see it arrive. Without blocking, Count can stop when no
    // events are left.
    explicit RenameCounter(const std::string& dir) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~RenameCounter() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Ok() const { return m_fd >= 0; }
    // Renames onto name, and files closed after writing under any name.
    void Count(const std::string& name, int& renames, int& writes) const {
        // Reading takes the events off the queue, so a call counts what happened since the counter
        // was made or last read.
        renames = writes = 0;
        // The kernel fills this with inotify_event records that are read in place, so the buffer
        // needs their alignment.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            // An empty queue makes the read fail instead of waiting, and that is the normal way
            // out.
            if (n <= 0)
                return;
            // One read can bring several events of different lengths: each is a fixed header
            // followed by len bytes of name, so the step must add both.
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event with len 0 carries no name to compare. The name is padded with zeros,
                // so it reads as a C string.
                if ((e->mask & IN_MOVED_TO) && e->len && name == e->name)
                    ++renames;
                if (e->mask & IN_CLOSE_WRITE)
                    ++writes;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
};

TEST(Settings, SaveReplacesTheProfileOnceAndKeepsItsMode) {
    ScopedProfile profile;
    profile.Write("; mine\n[Varn Ping]\nNbrPings=9\n");
    // The rename brings in a new file, so this mode survives only if Save carries it over. A mode
    // narrower than the usual one makes a loss visible.
    ASSERT_EQ(chmod(profile.Path().c_str(), 0600), 0);
    const std::size_t slash = profile.Path().rfind('/');
    // Made after the profile is written and its mode set, so the test's own writing is not
    // counted.
    RenameCounter counter(profile.Path().substr(0, slash));
    ASSERT_TRUE(counter.Ok()) << strerror(errno);
    Settings s{};
    s.Load();
    // Starts at -1 to show that a successful Save sets it to 0 and does not just leave it.
    int nError = -1;
    ASSERT_TRUE(s.Save(&nError));
    EXPECT_EQ(nError, 0);
    int renames = 0, writes = 0;
    counter.Count(profile.Path().substr(slash + 1), renames, writes);
    // One file written and closed, then one rename onto the profile's name: the keys go out
    // together and not each in a rewrite of its own.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(writes, 1);
    struct stat st {};
    ASSERT_EQ(stat(profile.Path().c_str(), &st), 0);
    // The mask drops the file type and leaves the permission bits with setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string text = ReadFile(profile.Path());
    EXPECT_EQ(text.rfind("; mine\n[Varn Ping]\nNbrPings=9\nPingResp=800\n", 0), 0u) << text;
}

TEST(Settings, SaveThatCannotWriteSaysWhyAndKeepsTheOldFile) {
    ScopedProfile profile;
    profile.Write("[Varn Ping]\nNbrPings=9\n");
    Settings s{};
    s.Load();
    s.NbrPings = 3;
    // A directory standing where the temporary file must go fails even for
    // root.
    const std::size_t slash = profile.Path().rfind('/');
    const std::string dir = profile.Path().substr(0, slash);
    // The profile's directory is moved aside and a plain file takes its name, so any path beneath
    // it fails with ENOTDIR. Removing write permission would not do, as root may write regardless.
    ASSERT_EQ(rename(dir.c_str(), (dir + ".moved").c_str()), 0);
    std::ofstream(dir) << "not a directory";
    int nError = 0;
    EXPECT_FALSE(s.Save(&nError));
    EXPECT_EQ(nError, ENOTDIR) << strerror(nError);
    // A failed Save leaves the changed value in memory, so the caller can try again.
    EXPECT_EQ(s.NbrPings, 3);
    // The old profile is read at the place its directory was moved to.
    EXPECT_EQ(ReadFile(dir + ".moved" + profile.Path().substr(slash)), "[Varn Ping]\nNbrPings=9\n");
    EXPECT_EQ(ReadFile(dir), "not a directory");
}

// With a single open, every key comes from the same state of the file, even if another program
// replaces it during the load. The watch is set after the profile is written, so it sees only what
// follows.
TEST(Settings, LoadReadsTheProfileOnceForEveryKey) {
    ScopedProfile profile;
    profile.Write("[Varn Ping]\nNbrPings=9\n[Varn Quake]\nCmdLine=quake\n");
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0) << strerror(errno);
    // Here the file itself is watched, since only its openings matter and nothing replaces it.
    ASSERT_GE(inotify_add_watch(fd, profile.Path().c_str(), IN_OPEN), 0) << strerror(errno);
    Settings s{};
    s.Load();
    int opens = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (e->mask & IN_OPEN) ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    close(fd);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(s.NbrPings, 9);
    EXPECT_STREQ(s.CmdLine, "quake");
}

// A profile that sets NbrPings, padded with a comment to nBytes in all.
void WriteProfileOfSize(const std::string& path, long long nBytes) {
    // The text ends in a semicolon, so the padding is one long comment and NbrPings stays
    // readable. It is 24 bytes long, and nBytes must not be less, or the unsigned subtraction
    // below would wrap.
    const std::string head = "[Varn Ping]\nNbrPings=9\n;";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head << std::string(static_cast<std::size_t>(nBytes) - head.size(), 'x');
}

// What stands at the profile's path is no profile: the start goes on with
// the defaults and one box that names the file and says why, and a Save
// leaves the thing where it is rather than replace it.
TEST(Settings, AProfileThatIsNoRegularFileOrTooLargeGivesDefaultsAndAReason) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // The first two would hang a plain reader: opening a FIFO to read waits for a writer, and
    // /dev/zero has no end. What stands at the path must therefore be judged before its contents
    // are read.
    const Case cases[] = {
        {"a FIFO without a writer",
         [](const std::string& path) {
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << strerror(errno);
         },
         "a FIFO, not a regular file"},
        {"a link to an endless device",
         [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
         "a device, not a regular file"},
        {"a directory", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); },
         "a directory, not a regular file"},
        {"a file one byte beyond the size limit",
         [](const std::string& path) { WriteProfileOfSize(path, kMaxProfileBytes + 1); },
         "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedProfile profile;
        // Writing an empty profile and removing it leaves its directory in place with the name
        // free for make.
        profile.Write("");
        ASSERT_EQ(unlink(profile.Path().c_str()), 0);
        c.make(profile.Path());
        struct stat before {};
        // With lstat the link itself is recorded; stat would follow it to the device and miss a
        // link that was replaced.
        ASSERT_EQ(lstat(profile.Path().c_str(), &before), 0);
        ScriptMessageBoxes(true);
        ClearMessageBoxHistory();
        Settings s{};
        s.Load();
        EXPECT_EQ(s.NbrPings, 4);
        EXPECT_STREQ(s.CmdLine, kDefaultCmdLine);
        ASSERT_EQ(MessageBoxHistory().size(), 1u);
        const std::string& text = MessageBoxHistory()[0].text;
        EXPECT_NE(text.find(profile.Path()), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        int nError = 0;
        // Fields hold defaults at this point, so a Save that went through would put them in place
        // of whatever the user has there.
        EXPECT_FALSE(s.Save(&nError));
        EXPECT_NE(nError, 0);
        struct stat after {};
        ASSERT_EQ(lstat(profile.Path().c_str(), &after), 0);
        // The same type and inode show that no new file was renamed over it.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino);
        ScriptMessageBoxes(false);
    }
    // The limit itself is a profile still.
    ScopedProfile profile;
    profile.Write("");
    // Exactly the limit is still read, giving 9 and no message, while one byte more was refused
    // above: the limit is inclusive.
    WriteProfileOfSize(profile.Path(), kMaxProfileBytes);
    ScriptMessageBoxes(true);
    ClearMessageBoxHistory();
    Settings s{};
    s.Load();
    EXPECT_EQ(s.NbrPings, 9);
    EXPECT_TRUE(MessageBoxHistory().empty());
    ScriptMessageBoxes(false);
}

} // namespace
