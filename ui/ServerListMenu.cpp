// The server list's own context menu: what can be done with the chosen lines.
#include "ui/ServerListMenu.h"

#include "app/CommandGuard.h"
#include "app/Context.h"
#include "app/Settings.h"
#include "app/SlotWait.h"
#include "platform/qt/LineTable.h"
#include "servers/ServerInfo.h"
#include "servers/WaysIn.h"
#include "ui/ServerColumns.h"
#include "ui/WindowActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {
// The key shows beside the entry; the window itself handles the key.
QAction* AddAction(QMenu* menu, const char* objectName, const char* text, bool bEnabled,
                   const QKeySequence& key = {}) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(objectName));
    action->setEnabled(bEnabled);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    return action;
}
} // namespace

QMenu* MakeServerListMenu(const CVarnContext& ctx, QWidget* parent, const CLineTable& list,
                          IWindowActions& actions) {
    auto* menu = new QMenu(parent);
    const bool bSelection = list.GetSelCount() > 0;
    const int nCaret = list.GetCaretIndex();
    // The double-click's server is the caret line; here it must be a chosen one.
    const bool bCaretChosen = nCaret >= 0 && list.GetSel(nCaret) && list.IsLineShown(nCaret);
    // A running command refuses the others; the menu says so beforehand.
    const bool bIdle = !CommandRunning(ctx.commands);
    QAction* connectAction =
        AddAction(menu, "connect", "&Join", bIdle && bCaretChosen, QKeySequence(Qt::Key_Return));
    // The other ways in show for a QuakeWorld server, open where it allows them.
    const CServerInfo* caret = bCaretChosen ? actions.ChosenCaretRecord() : nullptr;
    const bool bQuakeWorld = caret && caret->m_family == ProtocolFamily::QuakeWorld;
    QAction* spectate = AddAction(menu, "spectate", "&Spectate",
                                  bIdle && bQuakeWorld && OffersWay(*caret, WayIn::Spectate),
                                  QKeySequence(Qt::SHIFT | Qt::Key_Return));
    spectate->setVisible(bQuakeWorld);
    QAction* watchQtv = AddAction(menu, "watchQtv", "Watch on &QTV",
                                  bIdle && bQuakeWorld && OffersWay(*caret, WayIn::WatchQtv),
                                  QKeySequence(Qt::CTRL | Qt::Key_Return));
    watchQtv->setVisible(bQuakeWorld);
    // A full server's slot may free up; a server with room is simply joined.
    const bool bFull = bCaretChosen && SlotWaitFits(ctx.servers, list.GetItemId(nCaret));
    QAction* waitForSlot =
        AddAction(menu, "joinWhenSlotFrees", "Join when a slot &frees", bIdle && bFull);
    // The wait runs beside the window; this ends it, as Escape does, and
    // shows only while it runs.
    const bool bWaiting = actions.WaitedServer() != kNoServer;
    QAction* stopWait = AddAction(menu, "stopSlotWait", "Stop &waiting for a slot", bWaiting,
                                  QKeySequence(Qt::Key_Escape));
    stopWait->setVisible(bWaiting);
    // A QuakeWorld server with a faster way through proxies offers it.
    const bool bRoute = bQuakeWorld && !caret->m_route.Empty();
    QAction* joinVia = AddAction(menu, "joinViaRoute", "Join &via proxies", bIdle && bRoute);
    if (bRoute)
        joinVia->setText(QStringLiteral("Join &via %1").arg(RouteHopsText(caret->m_route)));
    joinVia->setVisible(bRoute);
    QAction* refresh = AddAction(menu, "refresh", "&Refresh", bIdle && bSelection);
    // Details run beside any command: they keep their own pace.
    QAction* details =
        AddAction(menu, "details", "De&tails", bCaretChosen, QKeySequence(Qt::CTRL | Qt::Key_I));
    menu->addSeparator();
    QAction* copy = AddAction(menu, "copyAddress", "Copy &address", bSelection,
                              QKeySequence(QKeySequence::Copy));
    QAction* favourite =
        AddAction(menu, "favourite", "Fa&vourite", bSelection, QKeySequence(Qt::CTRL | Qt::Key_D));
    favourite->setCheckable(true);
    favourite->setChecked(bSelection && actions.SelectionAllFavourites());
    menu->addSeparator();
    QAction* recent = AddAction(menu, "recent", "Rece&nt servers", bIdle);
    QAction* all = AddAction(menu, "all", "A&ll servers", bIdle);
    QAction* relays = AddAction(menu, "showRelays", "Show pro&xies and QTV relays", bIdle);
    relays->setCheckable(true);
    relays->setChecked(ctx.settings.ShowRelays != 0);
    menu->addSeparator();
    QAction* del =
        AddAction(menu, "delete", "&Delete", bIdle && bSelection, QKeySequence(Qt::Key_Delete));
    // Queued: an action runs while the menu still handles its key or click,
    // and a command that pumps events there could delete the menu under it.
    const auto later = [parent, &actions](QAction* action, void (IWindowActions::*command)()) {
        QObject::connect(action, &QAction::triggered, parent, [parent, &actions, command] {
            QMetaObject::invokeMethod(
                parent, [&actions, command] { (actions.*command)(); }, Qt::QueuedConnection);
        });
    };
    const auto laterWay = [parent, &actions](QAction* action, WayIn way) {
        QObject::connect(action, &QAction::triggered, parent, [parent, &actions, way] {
            QMetaObject::invokeMethod(
                parent, [&actions, way] { actions.OnEnterWay(way); }, Qt::QueuedConnection);
        });
    };
    later(connectAction, &IWindowActions::OnDblclkServerList);
    later(waitForSlot, &IWindowActions::OnJoinWhenSlotFrees);
    laterWay(spectate, WayIn::Spectate);
    laterWay(watchQtv, WayIn::WatchQtv);
    later(joinVia, &IWindowActions::OnJoinViaRoute);
    later(stopWait, &IWindowActions::OnStopSlotWait);
    later(refresh, &IWindowActions::OnRefresh);
    later(details, &IWindowActions::OnDetails);
    later(copy, &IWindowActions::OnCopyAddress);
    later(del, &IWindowActions::OnDel);
    later(favourite, &IWindowActions::OnFavourite);
    later(recent, &IWindowActions::OnRecent);
    later(all, &IWindowActions::OnAllServers);
    later(relays, &IWindowActions::OnShowRelays);
    return menu;
}
