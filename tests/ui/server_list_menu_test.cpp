// The server list's own menu and its keys, on a real window offscreen.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Profile.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {
// The test's own loopback address n.
const char* H(int n) {
    return TestHostText(n);
}
} // namespace

namespace {

class ServerListMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        // Script() reads id1/Varn.cfg below the work directory, so the folder has to exist before
        // a test joins a server.
        ASSERT_TRUE(QDir(m_work.path()).mkdir(QStringLiteral("id1")));
        CopyText(m_ctx.settings.WorkDir, (m_work.path().toStdString() + "/").c_str());
        // A program from PATH that ends at once.
        CopyText(m_ctx.settings.CmdLine, "true");
        m_ctx.settings.TermVarn = 0;
        // A server takes two steps here: the record goes into the store, then a formatted line
        // goes into the list with the record's m_id. The id is what ties a line to its record, so
        // both steps are needed for a server to be shown and acted on.
        for (const char* address : {H(1), H(2)}) {
            m_ctx.servers.AddServer(address);
            CServerInfo* info = m_ctx.servers.FindServer(address);
            char line[256];
            FormatServerLine(info, line);
            m_dlg->m_ctlServerList.AddString(line, info->m_id);
        }
        m_list = m_dlg->ServerTable();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_list
        // without checking it again.
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override {
        // A test stopped by a failed ASSERT may leave its menu open. The popup is closed first,
        // then the dialog goes, and the context it was built on is reset last.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_dlg.reset();
        ResetProgramState(m_ctx);
    }
    // Caret on one line, the given lines selected.
    void Choose(int caret, std::initializer_list<int> selected) {
        // Index -1 addresses the whole list, which drops any selection left by an earlier case.
        // The requested lines are selected after the caret is placed, so the final selection is
        // the one given, whatever moving the caret does.
        m_dlg->m_ctlServerList.SetSel(-1, false);
        m_dlg->m_ctlServerList.SetCaretIndex(caret);
        for (int i : selected)
            m_dlg->m_ctlServerList.SetSel(i, true);
    }
    // Finds an entry by its object name, not its visible text, and also finds hidden ones. The
    // result is null for an unknown name, and most callers dereference it at once, so renaming an
    // action in the menu crashes these tests instead of failing them.
    static QAction* Action(QMenu* menu, const char* name) {
        return menu->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Reads the file afresh on each call. A missing file gives an empty string, so after
    // RemoveScript() an empty result means that no join has written the script.
    std::string Script() const {
        std::ifstream in(m_work.filePath(QStringLiteral("id1/Varn.cfg")).toStdString());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void RemoveScript() const { QFile::remove(m_work.filePath(QStringLiteral("id1/Varn.cfg"))); }
    // The menu that popped up for an event, or null.
    QMenu* PopupFor(QWidget* receiver, QContextMenuEvent::Reason reason, const QPoint& pos) {
        // The event is sent synchronously and the menu is expected to be still open when the call
        // returns, so it must be shown without blocking. The active popup is then taken as the
        // result, which means a previous menu has to be closed before the next call or it could be
        // returned instead.
        QContextMenuEvent event(reason, pos, receiver->mapToGlobal(pos));
        QApplication::sendEvent(receiver, &event);
        QApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Disabled entries are included, while separators and hidden entries are not. The texts keep
    // their & mnemonic marks, so the expected strings need them too.
    static QStringList Entries(QMenu* menu) {
        QStringList entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                entries << action->text();
        return entries;
    }

    // Members are built in this order and destroyed in reverse, so the profile is in place before
    // the context and outlives both it and the dialog.
    ScopedProfile m_profile;
    QTemporaryDir m_work;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
    // Not owned: the table belongs to the dialog and the pointer is stale once TearDown has reset
    // m_dlg.
    QTableView* m_list = nullptr;
};

TEST_F(ServerListMenuTest, TheListHasItsOwnMenuAndTheWindowKeepsAbout) {
    Choose(1, {1});
    // The comparison is exact in order and content. Entries that exist but are hidden for these
    // servers, such as joinViaRoute, spectate and watchQtv, are filtered out by Entries(), so a
    // new visible entry has to be added here.
    const QStringList listEntries{"&Join",
                                  "Join when a slot &frees",
                                  "&Refresh",
                                  "De&tails",
                                  "Copy &address",
                                  "Fa&vourite",
                                  "Rece&nt servers",
                                  "A&ll servers",
                                  "Show pro&xies and QTV relays",
                                  "&Delete"};
    // visualRect() gives viewport coordinates, which suits the mouse event sent to the viewport.
    // The menu key's event goes to the table itself, as a key press would.
    const QPoint onLine = m_list->visualRect(m_list->model()->index(1, 0)).center();
    QMenu* byMouse = PopupFor(m_list->viewport(), QContextMenuEvent::Mouse, onLine);
    ASSERT_NE(byMouse, nullptr) << "the right button";
    EXPECT_EQ(Entries(byMouse), listEntries);
    byMouse->close();
    QApplication::processEvents();

    QMenu* byKey = PopupFor(m_list, QContextMenuEvent::Keyboard, onLine);
    ASSERT_NE(byKey, nullptr) << "the menu key";
    EXPECT_EQ(Entries(byKey), listEntries);
    byKey->close();
    QApplication::processEvents();

    QMenu* window = PopupFor(m_dlg.get(), QContextMenuEvent::Mouse, QPoint(5, 5));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Entries(window), QStringList{"&About Varn..."});
    window->close();
}

// A QuakeWorld server with a route offers Join via its proxies, which
// starts the client through them; one without a route shows no such entry.
TEST_F(ServerListMenuTest, JoinViaShowsForARouteAndJoinsThroughIt) {
    const std::string client = m_work.filePath(QStringLiteral("qwclient")).toStdString();
    {
        // The inner block closes the script before it is run; a file still open for writing cannot
        // be executed on Linux. The script writes one argument per line to args.txt in its current
        // directory, so finding that file in m_work also shows that the client was started there.
        std::ofstream out(client);
        out << "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\n";
    }
    ::chmod(client.c_str(), 0755);
    CopyText(m_ctx.settings.QWCmdLine, "qwclient");
    CServerInfo* info = m_ctx.servers.FindServer(H(1));
    info->m_family = ProtocolFamily::QuakeWorld;
    info->m_addr.port = 26000;
    const int line = m_dlg->m_ctlServerList.FindId(info->m_id);
    Choose(line, {line});
    {
        std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
        // The entry is present in the menu even without a route and is merely hidden, so it can be
        // looked up before the route exists.
        EXPECT_FALSE(Action(menu.get(), "joinViaRoute")->isVisible()) << "no route yet";
    }
    ServerAddress proxy;
    const std::string proxyText = std::string(H(5)) + ":30000";
    ASSERT_TRUE(ParseServerText(proxyText.c_str(), proxyText.size(), proxy));
    // A route of one hop. The entry's text names that proxy with its port, and the 38 ms total
    // does not appear in it.
    info->m_route.hops = {proxy};
    info->m_route.nTotalMs = 38;
    std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
    QAction* via = Action(menu.get(), "joinViaRoute");
    ASSERT_NE(via, nullptr);
    EXPECT_TRUE(via->isVisible());
    EXPECT_TRUE(via->isEnabled());
    EXPECT_EQ(via->text().toStdString(), "Join &via " + proxyText);
    via->trigger();
    QApplication::processEvents(); // the join runs once the menu has returned
    std::ifstream in(m_work.filePath(QStringLiteral("args.txt")).toStdString());
    std::ostringstream args;
    args << in.rdbuf();
    // The proxy is set before the connect, and each argument stands on its own line. The server is
    // named with its port, 26000.
    EXPECT_EQ(args.str(),
              "+set\ncl_proxyaddr\n" + proxyText + "\n+connect\n" + std::string(H(1)) + ":26000\n");
}

TEST_F(ServerListMenuTest, EntriesNeedAChosenLine) {
    struct Case {
        const char* name;
        int caret;
        std::initializer_list<int> selected;
        // The first flag covers Join and Details, the second the entries that work on the whole
        // selection: refresh, copyAddress and delete.
        bool connect, others;
    };
    const Case cases[] = {
        {"nothing selected", 0, {}, false, false},
        {"caret on a selected line", 1, {1}, true, true},
        {"caret beside the selection", 0, {1}, false, true},
        {"all selected", 0, {0, 1}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.caret, c.selected);
        std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
        EXPECT_EQ(Action(menu.get(), "connect")->isEnabled(), c.connect);
        EXPECT_EQ(Action(menu.get(), "details")->isEnabled(), c.connect);
        for (const char* name : {"refresh", "copyAddress", "delete"})
            EXPECT_EQ(Action(menu.get(), name)->isEnabled(), c.others) << name;
    }
}

TEST_F(ServerListMenuTest, CopyAddressPutsTheSelectedAddressesWithTheirPortsOnTheClipboard) {
    // A third server on a QuakeWorld port: the copy names every port, the
    // list's default one too, since a QuakeWorld client's default differs.
    const std::string qw = TestHost(3) + ":27500";
    m_ctx.servers.AddServer(qw.c_str());
    CServerInfo* info = m_ctx.servers.FindServer(qw.c_str());
    ASSERT_NE(info, nullptr);
    char line[256];
    FormatServerLine(info, line);
    m_dlg->m_ctlServerList.AddString(line, info->m_id);
    const std::string one = std::string(H(1)) + ":26000";
    const std::string two = std::string(H(2)) + ":26000";
    struct Case {
        std::initializer_list<int> selected;
        std::string text;
    };
    const Case cases[] = {
        {{1}, two},
        {{0}, one},
        {{2}, qw},
        {{0, 1, 2}, one + "\n" + two + "\n" + qw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this marker, a copy that did nothing could pass on text left by the previous
        // case.
        QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
        Choose(0, c.selected);
        std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
        Action(menu.get(), "copyAddress")->trigger();
        // The command is deferred until the menu has returned, so the clipboard changes only when
        // events are processed.
        QApplication::processEvents();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.text);
    }
}

TEST_F(ServerListMenuTest, DeleteRemovesTheLineAndItsRecord) {
    Choose(0, {0});
    std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
    Action(menu.get(), "delete")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(m_dlg->LineCount(), 1);
    EXPECT_EQ(RecordOfLine(m_ctx.servers, *m_dlg, 0), m_ctx.servers.FindServer(H(2)));
    EXPECT_EQ(m_ctx.servers.FindServer(H(1)), nullptr);
    EXPECT_EQ(m_ctx.servers.GetCount(), 1);
}

TEST_F(ServerListMenuTest, ConnectAndReturnWriteTheScriptForTheCaretLine) {
    Choose(1, {1});
    std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
    Action(menu.get(), "connect")->trigger();
    QApplication::processEvents();
    // The newline is part of the search, so a longer address that merely begins with this one, or
    // one followed by a port, does not match.
    EXPECT_NE(Script().find((std::string("connect ") + H(2) + "\n")), std::string::npos)
        << Script();

    struct Case {
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string connect;
    };
    // Return on the main keyboard and Enter on the keypad are different Qt keys, and both have to
    // join.
    const Case cases[] = {
        {0, Qt::Key_Return, Qt::NoModifier, (std::string("connect ") + H(1) + "\n")},
        {1, Qt::Key_Enter, Qt::KeypadModifier, (std::string("connect ") + H(2) + "\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connect);
        // Removes the script of the previous join, which could otherwise satisfy the check.
        RemoveScript();
        Choose(c.caret, {c.caret});
        m_list->setFocus();
        QTest::keyClick(m_list, c.key, c.modifiers);
        // Read with no event processing in between: unlike a menu command, the key press joins
        // before the call returns.
        EXPECT_NE(Script().find(c.connect), std::string::npos) << Script();
        EXPECT_TRUE(m_dlg->isVisible());
    }
    // Return with the caret off the selection connects to the selected line.
    // The window's default button is disabled here, so that nothing else
    // could take the key and start an update run.
    m_dlg->m_btnStart.EnableWindow(false);
    RemoveScript();
    Choose(0, {1});
    QTest::keyClick(m_list, Qt::Key_Return);
    EXPECT_NE(Script().find(std::string("connect ") + H(2) + "\n"), std::string::npos) << Script();
}

} // namespace

namespace {

// A command that pumps events must not run while the menu that chose it is
// still handling its own key: the pump could delete the menu under its own
// call (it closes itself with WA_DeleteOnClose), and the heap breaks later.
TEST_F(ServerListMenuTest, AMenuCommandRunsOnlyOnceTheMenuHasReturned) {
    m_ctx.settings.QueryResp = 100;
    m_ctx.settings.PingResp = 100;
    struct Case {
        const char* action;
        int keyDowns; // Down presses from no entry to the action
    };
    // The counts follow the menu order of the first test but pass over "Join when a slot frees":
    // Join 1, Refresh 2, Details 3, Copy address 4, Favourite 5, Recent 6, All 7, relays 8, Delete
    // 9. Adding, moving or enabling an entry shifts them.
    const Case cases[] = {{"refresh", 2}, {"connect", 1}, {"favourite", 5}, {"delete", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Puts back a server that an earlier case deleted, so the cases do not depend on their
        // order.
        for (const char* address : {H(1), H(2)}) {
            if (m_ctx.servers.FindServer(address))
                continue;
            m_ctx.servers.AddServer(address);
            CServerInfo* info = m_ctx.servers.FindServer(address);
            char line[256];
            FormatServerLine(info, line);
            m_dlg->m_ctlServerList.AddString(line, info->m_id);
        }
        RemoveScript();
        CServerInfo* chosen = m_ctx.servers.FindServer(H(2));
        // Cleared so that a nonzero value later can only come from this case's refresh, which H(2)
        // does not answer.
        chosen->m_bNoResponse = 0;
        // Judges by the command's effect, not by a signal. The refresh and favourite branches
        // dereference the record of H(2), which only the delete case removes.
        const auto ran = [&] {
            if (std::string(c.action) == "refresh")
                return m_ctx.servers.FindServer(H(2))->m_bNoResponse != 0;
            if (std::string(c.action) == "connect")
                return !Script().empty();
            if (std::string(c.action) == "favourite")
                return m_ctx.favourites.Contains(m_ctx.servers.FindServer(H(2))->m_addr);
            return m_ctx.servers.FindServer(H(2)) == nullptr;
        };
        Choose(1, {1});
        const QPoint onLine = m_list->visualRect(m_list->model()->index(1, 0)).center();
        // QPointer turns null when the menu is deleted, which is how the test can see its end
        // without touching freed memory.
        QPointer<QMenu> menu = PopupFor(m_list->viewport(), QContextMenuEvent::Mouse, onLine);
        ASSERT_FALSE(menu.isNull());
        for (int i = 0; i < c.keyDowns; ++i)
            QTest::keyClick(menu.data(), Qt::Key_Down);
        QTest::keyClick(menu.data(), Qt::Key_Return);
        // The key call has returned, but no further events have been processed, so a deferred
        // command is still pending. A command run directly from the key handler would already show
        // its effect.
        EXPECT_FALSE(ran()) << "the command ran inside the menu's own key handler";
        // Waits up to about 3 seconds, 300 rounds of 10 ms, and stops early once the command has
        // taken effect and the menu is gone.
        for (int i = 0; i < 300 && (!ran() || !menu.isNull()); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(ran()) << "the command ran once the menu had returned";
        EXPECT_TRUE(menu.isNull()) << "the menu closed and went";
        // The second command that the crash came with.
        m_dlg->show();
        RemoveScript();
        Choose(0, {0});
        m_list->setFocus();
        QTest::keyClick(m_list, Qt::Key_Return);
        EXPECT_NE(Script().find(std::string("connect ") + H(1) + "\n"), std::string::npos)
            << Script();
        m_dlg->show();
    }
}

// Proxies and relays are hidden until the menu's switch shows them; the
// switch is kept in the profile, and the status line counts them apart.
TEST_F(ServerListMenuTest, TheRelaysSwitchShowsProxiesAndRelaysAndIsKept) {
    const struct {
        int host;
        ServerKind kind;
    } added[] = {{3, ServerKind::Proxy}, {4, ServerKind::Qtv}};
    for (const auto& a : added) {
        CServerInfo* info = m_ctx.servers.AddServer(TestHost(a.host).c_str());
        ASSERT_NE(info, nullptr);
        info->m_family = ProtocolFamily::QuakeWorld;
        info->m_kind = a.kind;
    }
    // The two relays were added to the store alone, without AddString, so the list is rebuilt from
    // the records here. Their family and kind have to be set before this, since the filter goes by
    // them.
    RefilterList(m_ctx);
    EXPECT_EQ(m_dlg->LineCount(), 2) << "only the games by default";
    const QString status = m_dlg->m_ctlStatus.GetWidget()->property("text").toString();
    EXPECT_TRUE(
        status.contains(QStringLiteral("4 servers: 2 games, 1 proxy, 1 QTV; 2 pass the filters.")))
        << status.toStdString();

    // The value is the line count expected after the toggle. First pass: unchecked, triggered, 4
    // lines, profile 1. Second pass: checked, triggered, 2 lines, profile 0. A new menu each time
    // shows that the check mark follows the stored state.
    for (const int shown : {4, 2}) {
        std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
        QAction* relays = Action(menu.get(), "showRelays");
        EXPECT_EQ(relays->isChecked(), shown == 2);
        relays->trigger();
        QApplication::processEvents();
        EXPECT_EQ(m_dlg->LineCount(), shown);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(AppProfile().GetInt("Varn Filtering", "ShowRelays", -1), shown == 4 ? 1 : 0);
    }
}

} // namespace

// A QuakeWorld server's menu offers the ways in it allows, and the keys
// shown beside them take them: Shift+Return spectates, Ctrl+Return watches
// the stream. Other servers' menus stay as they were.
TEST_F(ServerListMenuTest, AQuakeWorldServerOffersTheWaysInItAllows) {
    const std::string args = m_work.filePath(QStringLiteral("args.txt")).toStdString();
    {
        std::ofstream client(m_work.filePath(QStringLiteral("qwclient")).toStdString());
        client << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << args << "\n";
    }
    QFile::setPermissions(m_work.filePath(QStringLiteral("qwclient")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CopyText(m_ctx.settings.QWCmdLine, "qwclient");
    CServerInfo* info = m_ctx.servers.FindServer(H(2));
    // Only H(2) becomes a QuakeWorld server; H(1) stays as it was for the check at the end.
    info->m_family = ProtocolFamily::QuakeWorld;
    struct Case {
        const char* what;
        std::vector<ServerRule> rules;
        bool bSpectate, bQtv;
    };
    // A maxspectators of 0 disables Spectate and 2 enables it, while Watch needs the qtv rule. The
    // rules are replaced as a whole in each case, so nothing carries over.
    const Case cases[] = {
        {"no more than a join", {{"maxspectators", "0"}}, false, false},
        {"spectator slots", {{"maxspectators", "2"}}, true, false},
        {"a stream too", {{"maxspectators", "2"}, {"qtv", "5@qtv.example.org:28000"}}, true, true},
    };
    const QPoint onLine = m_list->visualRect(m_list->model()->index(1, 0)).center();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info->m_rules = c.rules;
        Choose(1, {1});
        QMenu* menu = PopupFor(m_list->viewport(), QContextMenuEvent::Mouse, onLine);
        ASSERT_NE(menu, nullptr);
        // For a QuakeWorld server the entry stays visible even when it cannot be used; the rules
        // change only whether it is enabled.
        EXPECT_TRUE(Action(menu, "spectate")->isVisible());
        EXPECT_EQ(Action(menu, "spectate")->isEnabled(), c.bSpectate);
        EXPECT_EQ(Action(menu, "watchQtv")->isEnabled(), c.bQtv);
        EXPECT_EQ(Action(menu, "spectate")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Return));
        EXPECT_EQ(Action(menu, "watchQtv")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
        menu->close();
        QApplication::processEvents();

        // An empty expectation means the key must start nothing: the client never runs, args.txt
        // stays missing and reads as empty. With spectator slots but no stream, Shift+Return
        // starts the client and Ctrl+Return does not.
        for (const auto& [modifier, expected] :
             {std::pair{Qt::ShiftModifier, c.bSpectate ? "+set\nspectator\n1\n+connect\n" : ""},
              std::pair{Qt::ControlModifier,
                        c.bQtv ? "+qtvplay\n5@qtv.example.org:28000\n" : ""}}) {
            // Arguments left by the previous key would otherwise be taken for this one's.
            QFile::remove(QString::fromStdString(args));
            m_list->setFocus();
            QTest::keyClick(m_list, Qt::Key_Return, modifier);
            std::ifstream in(args);
            std::ostringstream text;
            text << in.rdbuf();
            std::string want = expected;
            // The server's address ends the spectate command only. The stream command names the
            // stream instead, and an empty expectation has to stay empty.
            if (modifier == Qt::ShiftModifier && *expected)
                want += std::string(H(2)) + ":26000\n";
            EXPECT_EQ(text.str(), want);
        }
    }

    // A NetQuake server shows neither.
    Choose(0, {0});
    QMenu* menu = PopupFor(m_list->viewport(), QContextMenuEvent::Mouse,
                           m_list->visualRect(m_list->model()->index(0, 0)).center());
    ASSERT_NE(menu, nullptr);
    // Here the entries are hidden, not just disabled, but they still exist in the menu and can be
    // looked up.
    EXPECT_FALSE(Action(menu, "spectate")->isVisible());
    EXPECT_FALSE(Action(menu, "watchQtv")->isVisible());
    menu->close();
}
