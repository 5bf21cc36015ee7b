// The server list's own context menu: what can be done with the chosen lines.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/PeopleCommands.h"
#include "app/Settings.h"
#include "app/SlotWait.h"
#include "app/ViewKeys.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "servers/WaysIn.h"
#include "ui/BrowserDlg.h"
#include "ui/ServerColumns.h"
#include "ui/SlotWaiter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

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

QMenu* CBrowserDlg::CreateServerListMenu() {
    auto* menu = new QMenu(this);
    const bool bSelection = m_ctlServerList.GetSelCount() > 0;
    const int nCaret = m_ctlServerList.GetCaretIndex();
    // The double-click's server is the caret line; here it must be a chosen one.
    const bool bCaretChosen =
        nCaret >= 0 && m_ctlServerList.GetSel(nCaret) && m_ctlServerList.IsLineShown(nCaret);
    // A running command refuses the others; the menu says so beforehand.
    const bool bIdle = !CommandRunning(m_ctx.commands);
    QAction* connectAction =
        AddAction(menu, "connect", "&Join", bIdle && bCaretChosen, QKeySequence(Qt::Key_Return));
    // The other ways in show for a QuakeWorld server, open where it allows them.
    const CServerInfo* caret = bCaretChosen ? ChosenCaretRecord() : nullptr;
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
    const bool bFull =
        bCaretChosen && SlotWaitFits(m_ctx.servers, m_ctlServerList.GetItemId(nCaret));
    QAction* waitForSlot =
        AddAction(menu, "joinWhenSlotFrees", "Join when a slot &frees", bIdle && bFull);
    // The wait runs beside the window; this ends it, as Escape does, and
    // shows only while it runs.
    const bool bWaiting = m_pSlotWait->Waited() != kNoServer;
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
    favourite->setChecked(bSelection && SelectionAllFavourites());
    menu->addSeparator();
    QAction* recent = AddAction(menu, "recent", "Rece&nt servers", bIdle);
    QAction* all = AddAction(menu, "all", "A&ll servers", bIdle);
    QAction* relays = AddAction(menu, "showRelays", "Show pro&xies and QTV relays", bIdle);
    relays->setCheckable(true);
    relays->setChecked(m_ctx.settings.ShowRelays != 0);
    menu->addSeparator();
    QAction* del =
        AddAction(menu, "delete", "&Delete", bIdle && bSelection, QKeySequence(Qt::Key_Delete));
    // Queued: an action runs while the menu still handles its key or click,
    // and a command that pumps events there could delete the menu under it.
    const auto later = [this](QAction* action, void (CBrowserDlg::*command)()) {
        connect(action, &QAction::triggered, this, [this, command] {
            QMetaObject::invokeMethod(
                this, [this, command] { (this->*command)(); }, Qt::QueuedConnection);
        });
    };
    later(connectAction, &CBrowserDlg::OnDblclkServerList);
    later(waitForSlot, &CBrowserDlg::OnJoinWhenSlotFrees);
    connect(spectate, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { OnEnterWay(WayIn::Spectate); }, Qt::QueuedConnection);
    });
    connect(watchQtv, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { OnEnterWay(WayIn::WatchQtv); }, Qt::QueuedConnection);
    });
    later(joinVia, &CBrowserDlg::OnJoinViaRoute);
    later(stopWait, &CBrowserDlg::OnStopSlotWait);
    later(refresh, &CBrowserDlg::OnRefresh);
    later(details, &CBrowserDlg::OnDetails);
    later(copy, &CBrowserDlg::OnCopyAddress);
    later(del, &CBrowserDlg::OnDel);
    later(favourite, &CBrowserDlg::OnFavourite);
    later(recent, &CBrowserDlg::OnRecent);
    later(all, &CBrowserDlg::OnAllServers);
    later(relays, &CBrowserDlg::OnShowRelays);
    return menu;
}

void CBrowserDlg::JoinFromNotice(ServerId id) {
    const CServerInfo* info = m_ctx.servers.GetServer(id);
    if (!info || CommandRunning(m_ctx.commands) || !IsWindowOpen())
        return;
    SelectRecordLine(info);
    // A line the filters left out cannot be chosen, and is not joined.
    if (ChosenCaretRecord() != info)
        return;
    raise();
    activateWindow();
    OnDblclkServerList();
}

void CBrowserDlg::OnJoinWhenSlotFrees() {
    if (const CServerInfo* info = ChosenCaretRecord();
        info && SlotWaitFits(m_ctx.servers, info->m_id))
        WaitForSlot(info->m_id);
}

void CBrowserDlg::OnJoinViaRoute() {
    const CServerInfo* info = ChosenCaretRecord();
    if (!info || info->m_route.Empty() || info->m_family != ProtocolFamily::QuakeWorld)
        return;
    if (ConnectToServer(m_ctx, info->m_id, true))
        close();
    FinishPendingClose();
}

void CBrowserDlg::WaitForSlot(ServerId id) {
    m_pSlotWait->Start(id);
}

void CBrowserDlg::OnStopSlotWait() {
    m_pSlotWait->Stop();
}

void CBrowserDlg::OnCopyAddress() {
    QString text;
    for (int index : SelectedLines()) {
        const CServerInfo* pInfo = ::RecordOfLine(m_ctx.servers, *this, index);
        if (!pInfo)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromStdString(EndpointText(pInfo->m_addr));
    }
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void CBrowserDlg::ShowServerListMenu(const QPoint& viewportPos) {
    QTableView* list = ServerTable();
    QMenu* menu = CreateServerListMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list->viewport()->mapToGlobal(viewportPos));
}

bool CBrowserDlg::SelectionAllFavourites() const {
    bool bAny = false;
    for (int index : SelectedLines()) {
        const CServerInfo* pInfo = ::RecordOfLine(m_ctx.servers, *this, index);
        if (!pInfo)
            continue;
        if (!m_ctx.favourites.Contains(pInfo->m_addr))
            return false;
        bAny = true;
    }
    return bAny;
}

void CBrowserDlg::OnFavourite() {
    ToggleFavouriteSelected(m_ctx);
}

void CBrowserDlg::OnRecent() {
    ShowRecentServers(m_ctx);
    FinishPendingClose();
}

void CBrowserDlg::OnAllServers() {
    RefilterList(m_ctx);
    FinishPendingClose();
}

void CBrowserDlg::OnShowRelays() {
    if (CommandRunning(m_ctx.commands))
        return;
    m_ctx.settings.ShowRelays = m_ctx.settings.ShowRelays ? 0 : 1;
    SaveRelaysShown(m_ctx.settings);
    RefilterList(m_ctx);
    FinishPendingClose();
}

bool CBrowserDlg::HandleListKey(QKeyEvent* event) {
    if (event->modifiers() != Qt::ControlModifier)
        return false;
    if (event->key() == Qt::Key_F) {
        m_pQuickFilter->setFocus(Qt::ShortcutFocusReason);
        m_pQuickFilter->selectAll();
        return true;
    }
    if (event->key() == Qt::Key_D) {
        OnFavourite();
        return true;
    }
    return false;
}
