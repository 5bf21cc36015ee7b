// Favourites, joins, friends and players on a real window offscreen, with
// real files in a temporary Quake directory: what is marked survives the
// window's end and an interrupted write, every join is kept, the quick filter
// finds players, and bots count only when asked.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/PeopleCommands.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/launch/LaunchSupport.h"
#include "ui/ServerColumns.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class PeopleCommandsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OpenWindow();
    }
    // A fresh program on the same profile and Quake directory: nothing in
    // memory but what the files give back.
    void Restart() {
        m_dlg.reset();
        m_ctx.favourites.Clear();
        m_ctx.joinHistory.Clear();
        m_ctx.servers.RemoveAll();
        OpenWindow();
    }
    CServerInfo* Show(const char* address, const char* name = "A server", int players = 0) {
        CServerInfo* info = m_ctx.servers.AddServer(address);
        info->m_strHostName = name;
        info->m_nPing = 20;
        info->m_nPlayers = players;
        info->m_nMaxPlayers = 16;
        ShowServer(m_ctx, info);
        return info;
    }
    std::vector<std::string> ShownServers() const {
        std::vector<std::string> shown;
        for (int i = 0; i < m_dlg->LineCount(); ++i) {
            if (!m_dlg->m_ctlServerList.IsLineShown(i))
                continue;
            const CServerInfo* info = RecordOfLine(m_ctx.servers, *m_dlg, i);
            shown.push_back(info ? ServerText(info->m_addr) : "?");
        }
        return shown;
    }
    void Select(std::initializer_list<const char*> addresses) {
        m_dlg->m_ctlServerList.SetSel(-1, false);
        for (const char* address : addresses) {
            for (int i = 0; i < m_dlg->LineCount(); ++i) {
                if (RecordOfLine(m_ctx.servers, *m_dlg, i) == m_ctx.servers.FindServer(address)) {
                    m_dlg->m_ctlServerList.SetCaretIndex(i);
                    m_dlg->m_ctlServerList.SetSel(i, true);
                }
            }
        }
    }
    void PressOnList(Qt::Key key) {
        QWidget* list = m_dlg->m_ctlServerList.GetWidget();
        list->setFocus();
        QTest::keyClick(list, key, Qt::ControlModifier);
    }
    std::string File(const char* name) const { return ReadWholeFile(m_work.File(name)); }
};

TEST_F(PeopleCommandsTest, FavouritesSurviveTheWindowsEndAndAnInterruptedWrite) {
    Show("127.0.6.1", "One");
    Show("127.0.6.2", "Two");
    Show("127.0.6.3", "Three");
    Select({"127.0.6.1", "127.0.6.3"});
    PressOnList(Qt::Key_D);
    EXPECT_TRUE(m_ctx.servers.FindServer("127.0.6.1")->m_bFavourite);
    EXPECT_FALSE(m_ctx.servers.FindServer("127.0.6.2")->m_bFavourite);
    const std::string marked = File("Varn.fav");
    EXPECT_EQ(marked.size(), std::string("127.0.6.1\n127.0.6.3\n").size()) << marked;
    EXPECT_NE(marked.find("127.0.6.1\n"), std::string::npos);
    EXPECT_NE(marked.find("127.0.6.3\n"), std::string::npos);
    // The list file keeps its own format and is not written by a mark.
    bool bListExists = true;
    ReadWholeFile(m_work.File("Varn.dat"), &bListExists);
    EXPECT_FALSE(bListExists);

    // Both marked already: the key unmarks them; then once more marks them.
    PressOnList(Qt::Key_D);
    EXPECT_EQ(File("Varn.fav"), "");
    EXPECT_FALSE(m_ctx.servers.FindServer("127.0.6.3")->m_bFavourite);
    PressOnList(Qt::Key_D);
    EXPECT_EQ(File("Varn.fav").size(), marked.size());

    // A write that never finished leaves its temporary text and no change.
    {
        CAtomicFile interrupted;
        ASSERT_TRUE(interrupted.Open(m_work.File("Varn.fav").c_str()));
        interrupted.Write("127.0.6.2\n");
    }
    WriteWholeFile(m_work.File("Varn.fav.tmp.1.1"), "127.0.6.2\n");

    Restart();
    EXPECT_EQ(m_ctx.favourites.Count(), 2u);
    Show("127.0.6.1");
    Show("127.0.6.2");
    Show("127.0.6.3");
    EXPECT_TRUE(m_ctx.servers.FindServer("127.0.6.3")->m_bFavourite);
    EXPECT_FALSE(m_ctx.servers.FindServer("127.0.6.2")->m_bFavourite);

    m_ctx.settings.FavFirst = 1;
    m_ctx.servers.FindServer("127.0.6.2")->m_nPing = 1;
    RefilterList(m_ctx);
    std::vector<std::string> shown = ShownServers();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], "127.0.6.2") << "the fastest server, but no favourite";

    // A command that walks the lines by index keeps them as they are; the
    // mark and the file change at once.
    {
        CCommandScope command(m_ctx.commands);
        Select({"127.0.6.2"});
        PressOnList(Qt::Key_D);
        EXPECT_EQ(ShownServers(), shown);
        EXPECT_TRUE(m_ctx.servers.FindServer("127.0.6.2")->m_bFavourite);
        EXPECT_NE(File("Varn.fav").find("127.0.6.2\n"), std::string::npos);
        PressOnList(Qt::Key_D);
    }

    m_ctx.settings.FavOnly = 1;
    RefilterList(m_ctx);
    shown = ShownServers();
    EXPECT_EQ(shown, (std::vector<std::string>{"127.0.6.1", "127.0.6.3"}));
    // With favourites only, one unmarked leaves the list at once.
    Select({"127.0.6.1"});
    PressOnList(Qt::Key_D);
    EXPECT_EQ(ShownServers(), std::vector<std::string>{"127.0.6.3"});
}

// The key on a full list marks none beyond the cap and says so, and the
// file keeps what it held; one unmarked makes room again.
TEST_F(PeopleCommandsTest, TheFavouritesStopAtTheirCapAndSaySo) {
    const std::size_t kCap = CFavourites::kMaxFavourites;
    std::string text;
    for (std::size_t i = 0; i <= kCap; ++i)
        text += "10.9." + std::to_string(i / 256) + "." + std::to_string(i % 256) + "\n";
    WriteWholeFile(m_work.File("Varn.fav"), text);
    Restart();
    EXPECT_EQ(m_ctx.favourites.Count(), kCap) << "the file's first ones";
    const std::string held = File("Varn.fav");

    Show("10.9.0.0", "Kept");
    Show("127.0.6.31", "New");
    Show("127.0.6.32", "Also new");
    Select({"127.0.6.31", "127.0.6.32"});
    PressOnList(Qt::Key_D);
    EXPECT_FALSE(m_ctx.servers.FindServer("127.0.6.31")->m_bFavourite);
    EXPECT_FALSE(m_ctx.servers.FindServer("127.0.6.32")->m_bFavourite);
    EXPECT_EQ(Status(), "The favourites are full (10000 servers): 2 of 2 not marked.");
    EXPECT_EQ(m_ctx.favourites.Count(), kCap);
    EXPECT_EQ(File("Varn.fav").size(), held.size() - std::string("10.9.39.16\n").size())
        << "the server beyond the cap is not written back";

    Select({"10.9.0.0"});
    PressOnList(Qt::Key_D);
    Select({"127.0.6.31"});
    PressOnList(Qt::Key_D);
    EXPECT_TRUE(m_ctx.servers.FindServer("127.0.6.31")->m_bFavourite);
    EXPECT_EQ(Status(), "1 favourites marked.");
    EXPECT_EQ(m_ctx.favourites.Count(), kCap);
}

// A people file of exactly its size limit is read; one byte more is not
// (the unreadable files below).
TEST_F(PeopleCommandsTest, AFileOfItsSizeLimitIsRead) {
    constexpr std::size_t kLimit = 1024 * 1024;
    const auto padded = [](std::string text) {
        text.resize(kLimit, '\n');
        return text;
    };
    WriteWholeFile(m_work.File("Varn.fav"), padded("127.0.6.41\n"));
    WriteWholeFile(m_work.File("Varn.hst"), padded("7\t127.0.6.42\tm\tn\n"));
    Restart();
    EXPECT_EQ(Status().find("could not be read"), std::string::npos) << Status();
    EXPECT_EQ(m_ctx.favourites.Count(), 1u);
    ASSERT_EQ(m_ctx.joinHistory.Joins().size(), 1u);
    EXPECT_EQ(ServerText(m_ctx.joinHistory.Joins()[0].address), "127.0.6.42");
}

TEST_F(PeopleCommandsTest, EveryJoinIsKeptAndRecentShowsThoseServers) {
    const std::string game = m_work.File("game");
    WriteWholeFile(game, "#!/bin/sh\nexit 0\n");
    ::chmod(game.c_str(), 0755);
    Show("127.0.6.11", "First");
    // A name that could break the file's lines, and the script's, if it
    // reached them as it is.
    CServerInfo* odd = Show("127.0.6.12", "Odd\n\"name\"\t;quit");
    odd->m_strModName = "ctf";
    Show("127.0.6.13", "Never joined");
    for (const char* address : {"127.0.6.11", "127.0.6.12", "127.0.6.11"}) {
        Select({address});
        EXPECT_FALSE(ConnectToCaret(m_ctx));
    }
    ASSERT_EQ(m_ctx.joinHistory.Joins().size(), 3u);
    EXPECT_TRUE(m_ctx.servers.FindServer("127.0.6.11")->m_bLastJoined);
    EXPECT_FALSE(m_ctx.servers.FindServer("127.0.6.12")->m_bLastJoined);
    const std::string script = File("Varn.cfg");
    EXPECT_EQ(script.find("\"name\""), std::string::npos) << script;
    EXPECT_EQ(script.find(";quit"), std::string::npos) << script;

    Restart();
    ASSERT_EQ(m_ctx.joinHistory.Joins().size(), 3u);
    const JoinEntry& second = m_ctx.joinHistory.Joins()[1];
    EXPECT_EQ(ServerText(second.address), "127.0.6.12");
    EXPECT_EQ(second.name, "Odd\n\"name\"\t;quit");
    EXPECT_EQ(second.mod, "ctf");
    EXPECT_GT(second.time, 1700000000);
    EXPECT_LE(m_ctx.joinHistory.Joins()[1].time, m_ctx.joinHistory.Joins()[2].time);

    // A fresh program knows no servers; Recent brings back the joined ones.
    Show("127.0.6.13", "Never joined");
    ShowRecentServers(m_ctx);
    std::vector<std::string> shown = ShownServers();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"127.0.6.11", "127.0.6.12"}));
    EXPECT_TRUE(m_ctx.servers.FindServer("127.0.6.11")->m_bLastJoined);
    EXPECT_EQ(Status(), "2 recently joined servers shown.");
    RefilterList(m_ctx);
    EXPECT_EQ(ShownServers().size(), 3u);
}

TEST_F(PeopleCommandsTest, JoinInAFriendsNoticeJoinsThatServerAsADoubleClickWould) {
    const std::string game = m_work.File("game");
    WriteWholeFile(game, "#!/bin/sh\nexit 0\n");
    ::chmod(game.c_str(), 0755);
    Show("127.0.6.41", "Other");
    CServerInfo* target = Show("127.0.6.42", "Where Bob is");
    Select({"127.0.6.41"});
    // Hidden by the quick filter, it is shown again to be chosen.
    m_dlg->QuickFilter()->setText(QStringLiteral("Other"));

    // While a command runs nothing is joined.
    {
        CCommandScope command(m_ctx.commands);
        m_dlg->JoinFromNotice(target->m_id);
    }
    EXPECT_TRUE(m_ctx.joinHistory.Joins().empty());
    // Nor for a server that has left the list.
    m_dlg->JoinFromNotice(target->m_id + 1000);
    EXPECT_TRUE(m_ctx.joinHistory.Joins().empty());

    m_dlg->JoinFromNotice(target->m_id);
    ASSERT_EQ(m_ctx.joinHistory.Joins().size(), 1u);
    EXPECT_EQ(ServerText(m_ctx.joinHistory.Joins()[0].address), "127.0.6.42");
    EXPECT_EQ(m_dlg->SelectedLines(),
              std::vector<int>{m_dlg->m_ctlServerList.FindId(target->m_id)});
    EXPECT_TRUE(m_dlg->QuickFilter()->text().isEmpty());
}

TEST_F(PeopleCommandsTest, RecentShowsTheLatestJoinsNewestFirstWithWhenWhateverTheFilter) {
    // Pings in another order than the joins; one server joined twice.
    struct Join {
        const char* address;
        std::int64_t time;
    };
    const Join joins[] = {{"127.0.6.31", 1767000000},
                          {"127.0.6.32", 1767003600},
                          {"127.0.6.31", 1767090000},
                          {"127.0.6.33", 1767007200}};
    int ping = 0;
    for (const Join& join : joins) {
        if (!m_ctx.servers.FindServer(join.address))
            Show(join.address, "Joined", 0)->m_nPing = ping += 30;
        JoinEntry entry;
        entry.address = m_ctx.servers.FindServer(join.address)->m_addr;
        entry.time = join.time;
        m_ctx.joinHistory.Record(entry);
    }
    Show("127.0.6.34", "Never joined")->m_nPing = 1;
    m_dlg->QuickFilter()->setText(QStringLiteral("no such server"));
    ASSERT_TRUE(ShownServers().empty());

    ShowRecentServers(m_ctx);
    EXPECT_EQ(ShownServers(), (std::vector<std::string>{"127.0.6.33", "127.0.6.31", "127.0.6.32"}));
    EXPECT_TRUE(m_dlg->QuickFilter()->text().isEmpty());
    EXPECT_EQ(Status(), "3 recently joined servers shown.");
    const std::int64_t when[] = {1767007200, 1767090000, 1767003600};
    QAbstractItemModel* model = m_dlg->ServerTable()->model();
    for (int i = 0; i < 3; ++i) {
        const QString name =
            model->index(i, static_cast<int>(SortColumn::Name)).data(Qt::DisplayRole).toString();
        EXPECT_EQ(name, JoinTimeText(when[i]) + QStringLiteral("  Joined")) << i;
    }
    // A record probed anew keeps its place among the joins.
    CServerInfo* first = m_ctx.servers.FindServer("127.0.6.33");
    first->m_nPing = 500;
    char line[256];
    FormatServerLine(first, line);
    EXPECT_EQ(m_dlg->UpdateLine(0, line), 0);

    // Other lines end the joins' list: the window's own order, no times.
    Show("127.0.6.35", "Found later")->m_nPing = 2;
    RefilterList(m_ctx);
    EXPECT_EQ(ShownServers().front(), "127.0.6.34");
    for (int i = 0; i < m_dlg->LineCount(); ++i)
        EXPECT_FALSE(model->index(i, static_cast<int>(SortColumn::Name))
                         .data(Qt::DisplayRole)
                         .toString()
                         .startsWith(QStringLiteral("20")))
            << i;
}

TEST_F(PeopleCommandsTest, TheQuickFilterFindsPlayersAndTellsWhoMatched) {
    ActivateWindow();
    CServerInfo* withAna = Show("127.0.6.21", "Arena", 2);
    ServerPlayer ana;
    ana.name = "\xc1na\x01" + std::string(40, 'x'); // coloured, a control byte, too long
    ServerPlayer bob;
    bob.name = "Bob";
    withAna->m_players = {bob, ana};
    CServerInfo* withBob = Show("127.0.6.22", "Other", 1);
    withBob->m_players = {bob};
    Show("127.0.6.23", "Empty");

    PressOnList(Qt::Key_F);
    EXPECT_EQ(QApplication::focusWidget(), m_dlg->QuickFilter());
    QTest::keyClicks(m_dlg->QuickFilter(), "ANA");
    EXPECT_EQ(ShownServers(), std::vector<std::string>{"127.0.6.21"});
    int line = -1;
    for (int i = 0; i < m_dlg->LineCount(); ++i)
        if (RecordOfLine(m_ctx.servers, *m_dlg, i) == withAna)
            line = i;
    const QString tip = m_dlg->LineToolTip(line);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Arena\nPlayer: "))) << tip.toStdString();
    // The name as the list shows it, cut to the kept 32 bytes.
    EXPECT_EQ(tip.size(), QStringLiteral("Arena\nPlayer: ").size() + 32) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QChar(1)));

    m_dlg->QuickFilter()->setText(QStringLiteral("bob"));
    std::vector<std::string> shown = ShownServers();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"127.0.6.21", "127.0.6.22"}));
    // The text a name holds past its kept bytes matches nothing.
    m_dlg->QuickFilter()->setText(QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    EXPECT_TRUE(ShownServers().empty());
}

TEST_F(PeopleCommandsTest, FriendsAreMarkedAndSortedFirstAndBotsCountWhenAsked) {
    CServerInfo* bots = Show("127.0.6.31", "Bots only", 2);
    ServerPlayer bot;
    bot.name = "[BOT] Grunt";
    bot.bBot = true;
    bots->m_players = {bot, bot};
    CServerInfo* friendly = Show("127.0.6.32", "Friendly", 1);
    ServerPlayer pal;
    pal.name = "\x10"
               "xx\x11 Pal";
    friendly->m_players = {pal};
    friendly->m_nPing = 200;
    Show("127.0.6.33", "Busy", 5);

    CopyText(m_ctx.settings.Friends, "nobody, [XX]*");
    m_ctx.settings.FriendsFirst = 1;
    m_ctx.settings.ServEmpty = 1;
    RefilterList(m_ctx);
    EXPECT_TRUE(friendly->m_bFriend);
    EXPECT_FALSE(bots->m_bFriend);
    // The name as the list shows it: Quake's gold brackets as brackets.
    EXPECT_EQ(m_dlg->LineToolTip(0), QStringLiteral("Friendly\nFriend: [xx] Pal"));
    EXPECT_EQ(ShownServers(), (std::vector<std::string>{"127.0.6.32", "127.0.6.33"}))
        << "the bots' server is empty of players; the friend's comes first";
    char text[256];
    m_dlg->m_ctlServerList.GetText(0, text);
    EXPECT_NE(std::string(text).find(" 1 of 16"), std::string::npos) << text;

    m_ctx.settings.CountBots = 1;
    RefilterList(m_ctx);
    EXPECT_EQ(ShownServers().size(), 3u);
    bool bFound = false;
    for (int i = 0; i < m_dlg->LineCount(); ++i) {
        if (RecordOfLine(m_ctx.servers, *m_dlg, i) != bots)
            continue;
        m_dlg->m_ctlServerList.GetText(i, text);
        EXPECT_NE(std::string(text).find(" 2 of 16"), std::string::npos) << text;
        bFound = true;
    }
    EXPECT_TRUE(bFound);
}

} // namespace

namespace {
// The ways a people file is there but cannot be read.
struct Unreadable {
    const char* what;
    bool bNeedsUser;   // root reads a file of mode 0000 all the same
    bool bReplaceable; // a directory is not written over even when agreed
    std::function<void(const std::string&)> make;
    const char* reason;
};

const Unreadable kUnreadable[] = {
    {"over its size limit", false, true,
     [](const std::string& path) { WriteWholeFile(path, std::string(1024 * 1024 + 1, '\n')); },
     "larger than"},
    {"a directory", false, false, [](const std::string& path) { ::mkdir(path.c_str(), 0755); },
     "a directory"},
    {"unreadable to this user", true, true,
     [](const std::string& path) {
         WriteWholeFile(path, "127.0.9.9\n");
         ::chmod(path.c_str(), 0);
     },
     "Permission denied"},
};

// The file as it stands on disk, without reading it: a write would make a
// new one in its place.
std::string Identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    return std::to_string(st.st_ino) + "/" + std::to_string(st.st_size) + "/" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
           std::to_string(st.st_mode);
}
} // namespace

TEST_F(PeopleCommandsTest, AFileThatCannotBeReadIsNamedAndNeverWrittenOverUnasked) {
    const std::string game = m_work.File("game");
    WriteWholeFile(game, "#!/bin/sh\nexit 0\n");
    ::chmod(game.c_str(), 0755);
    for (const char* name : {"Varn.fav", "Varn.hst"}) {
        const bool bFavourites = std::string(name) == "Varn.fav";
        const auto change = [&] {
            if (bFavourites)
                PressOnList(Qt::Key_D);
            else
                EXPECT_FALSE(ConnectToCaret(m_ctx));
        };
        for (const Unreadable& u : kUnreadable) {
            SCOPED_TRACE(std::string(name) + ": " + u.what);
            if (u.bNeedsUser && RunningAsRoot())
                continue;
            const std::string path = m_work.File(name);
            u.make(path);
            const std::string before = Identity(path);
            Restart();
            EXPECT_NE(Status().find(path + " could not be read ("), std::string::npos) << Status();
            EXPECT_NE(Status().find(u.reason), std::string::npos) << Status();

            // The change is asked about; Cancel keeps the file as it was.
            Show("127.0.6.21", "New");
            Select({"127.0.6.21"});
            ClearMessageBoxHistory();
            QueueMessageBoxAnswer(Answer::Cancel);
            change();
            ASSERT_EQ(MessageBoxHistory().size(), 1u);
            EXPECT_EQ(MessageBoxHistory()[0].text.rfind(path + " could not be read when Varn", 0),
                      0u)
                << MessageBoxHistory()[0].text;
            EXPECT_EQ(Identity(path), before) << "kept as it was";
            EXPECT_EQ(Status(), path + " was kept as it is: the change is not saved.");

            // Agreed, it is written over, and not asked about again. With a
            // second server chosen, the key marks both.
            Show("127.0.6.22", "Also new");
            Select({"127.0.6.21", "127.0.6.22"});
            QueueMessageBoxAnswer(Answer::Ok);
            change();
            if (u.bReplaceable) {
                // The new file keeps the old one's mode.
                ::chmod(path.c_str(), 0600);
                EXPECT_NE(ReadWholeFile(path).find("127.0.6.21"), std::string::npos);
            } else {
                EXPECT_EQ(Identity(path), before);
                EXPECT_NE(Status().find(path + " could not be written: "), std::string::npos)
                    << Status();
            }
            ClearMessageBoxHistory();
            change();
            EXPECT_TRUE(MessageBoxHistory().empty());
            QDir(QString::fromStdString(path)).removeRecursively();
            QFile::remove(QString::fromStdString(path));
        }
    }
}
