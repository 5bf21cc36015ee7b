#include "ui/BrowserDlg.h"

#include "app/CloseQuestion.h"
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Countries.h"
#include "app/Globals.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/QuickFilter.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ViewKeys.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/DisplayText.h"
#include "platform/qt/LineTableModel.h"
#include "servers/PlayerNames.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "ui/FocusFrame.h"
#include "ui/FriendsTray.h"
#include "ui/InputBlocker.h"
#include "ui/LinkReceiver.h"
#include "ui/Resource.h"
#include "ui/ServerColumns.h"
#include "ui/ServerDetailsDlg.h"
#include "ui/SlotWaiter.h"
#include "ui/Watch.h"

#include <algorithm>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTimerEvent>
#include <QToolTip>

namespace {
// Layout captured when the window opens, in pixels of the client area.
int g_bLayoutReady = 0;
int g_nWindowWidth = 0;
int g_nWindowHeight = 0;
int g_nListMargin = 0;
int g_nStatusTopMargin = 0;
int g_nStatusBottomMargin = 0;
// Distances from the right edge: the list, the status line and the progress
// bar end there, and Quit stands there, whatever the window's width.
int g_nListRightMargin = 0;
int g_nStatusRightMargin = 0;
int g_nProgressRightMargin = 0;
int g_nQuitRightOffset = 0;

// The address column holds "a.b.c.d:port": six characters more than a plain
// address, four dialog units each, and the window grows with it.
constexpr int kWider = 24;

} // namespace

QIcon VarnIcon() {
    // The icon lives in a static library, whose resources are only kept
    // when something asks for them by name.
    Q_INIT_RESOURCE(varn);
    return QIcon(QStringLiteral(":/varn/varn.png"));
}

CBrowserDlg::CBrowserDlg(CVarnContext& ctx, const IClock& clock, QWidget* parent)
    : QDialog(parent), CWnd(this), m_ctx(ctx), m_clock(clock) {
    m_hIcon = VarnIcon();
    setWindowTitle(QStringLiteral("Varn"));
    setFont(MainWindowFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    CreateControls();
    m_ctlServerList.Attach(findChild<QWidget*>(QStringLiteral("serverList")));
}

CBrowserDlg::~CBrowserDlg() {
    DetachView(m_ctx, this);
}

void CBrowserDlg::CreateControls() {
    const QFont font = MainWindowFont();
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        PlaceInDialogUnits(w, font, x, y, cx, cy);
    };
    auto button = [&](const char* objectName, const char* caption, int x, int y, int cx, int cy) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setAutoDefault(false);
        place(b, x, y, cx, cy);
        return b;
    };

    // Template order, which is also the tab order; the quick filter comes
    // right before the list that it filters.
    QPushButton* quit = button("quit", "&Quit", 236 + kWider, 7, 50, 14);
    m_pQuickFilter = new QLineEdit(this);
    m_pQuickFilter->setObjectName(QStringLiteral("quickFilter"));
    m_pQuickFilter->setPlaceholderText(
        QStringLiteral("Show only: server name, map, address or player"));
    m_pQuickFilter->setClearButtonEnabled(true);
    place(m_pQuickFilter, 36, 23, 250 + kWider, 12);
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->setObjectName(QStringLiteral("listSplitter"));
    m_pSplitter->setChildrenCollapsible(false);
    auto* list = new QTableView(m_pSplitter);
    list->setObjectName(QStringLiteral("serverList"));
    list->setFont(DialogFont());
    list->setModel(
        new CLineTableModel(ServerColumnHeadings(),
                            ServerCells(
                                m_ctx, font, [this](std::uint64_t id) { return JoinedWhen(id); },
                                [this] { return m_pSlotWait ? m_pSlotWait->Waited() : kNoServer; }),
                            list));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control; the cells are no stops.
    list->setTabKeyNavigation(false);
    list->setSortingEnabled(false);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setTextElideMode(Qt::ElideRight);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setMinimumSectionSize(QFontMetrics(list->font()).height() + 2);
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    QHeaderView* header = list->horizontalHeader();
    header->setObjectName(QStringLiteral("heading"));
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The spare width goes to the server names, not to the last column.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(static_cast<int>(SortColumn::Name), QHeaderView::Stretch);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    SetDefaultColumnWidths(list, font);
    // The protocol column waits until some server has told its family.
    list->setColumnHidden(static_cast<int>(SortColumn::Family), true);
    // And the spectators' until a QuakeWorld server has answered.
    list->setColumnHidden(static_cast<int>(SortColumn::Spectators), true);
    // So do a match's columns until some server tells of one.
    list->setColumnHidden(static_cast<int>(SortColumn::Mode), true);
    list->setColumnHidden(static_cast<int>(SortColumn::Match), true);
    list->setColumnHidden(static_cast<int>(SortColumn::Country), true);
    // The list has its own menu; the window's menu with About stays outside.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    m_pEmptyHint = new QLabel(
        QStringLiteral("Start asks the list sources and the master servers for servers and pings "
                       "them; the masters are set in Configure, on the Masters page."),
        list->viewport());
    m_pEmptyHint->setObjectName(QStringLiteral("emptyHint"));
    m_pEmptyHint->setWordWrap(true);
    m_pEmptyHint->setAlignment(Qt::AlignCenter);
    m_pEmptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pEmptyHint->setEnabled(false);
    m_pDetails = new CServerDetailsDlg(m_clock, m_ctx.friends, m_pSplitter);
    m_pDetails->setWindowFlags(Qt::Widget);
    m_pSplitter->addWidget(list);
    m_pSplitter->addWidget(m_pDetails);
    m_pSplitter->setStretchFactor(0, 3);
    m_pSplitter->setStretchFactor(1, 2);
    m_pDetails->hide();
    place(m_pSplitter, 36, 37, 250 + kWider, 97);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { SortBy(SortColumnFromInt(logical)); });
    // Escape in the pane hides it until it is asked for again.
    connect(m_pDetails, &QDialog::rejected, this, [this] { m_bDetailsWanted = false; });
    connect(m_pDetails, &CServerDetailsDlg::connectClicked, this, [this] {
        if (ChosenCaretRecord())
            OnDblclkServerList();
    });
    connect(m_pDetails, &CServerDetailsDlg::wayClicked, this,
            [this](WayIn way) { OnEnterWay(way); });
    auto* status = new QLineEdit(this);
    status->setObjectName(QStringLiteral("status"));
    status->setReadOnly(true);
    place(status, 7, 140, 279 + kWider, 12);
    // No default button: Return never starts a run that empties the list.
    QPushButton* start = button("start", "&Start", 7, 7, 50, 14);
    auto* progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    progress->setRange(0, 100);
    progress->setValue(0);
    place(progress, 60, 7, 226 + kWider, 14);
    progress->hide();
    QPushButton* configure = button("configure", "&Configure", 113, 7, 50, 14);
    QPushButton* refresh = button("refresh", "&Refresh", 60, 7, 50, 14);
    refresh->setEnabled(false);
    QPushButton* load = button("load", "&Load", 7, 90, 22, 16);
    QPushButton* save = button("save", "Sa&ve", 7, 116, 22, 16);
    save->setEnabled(false);
    QPushButton* del = button("del", "&Del", 7, 63, 22, 16);
    del->setEnabled(false);
    QPushButton* add = button("add", "&Add", 7, 36, 22, 16);

    QWidget* order[] = {quit,    m_pQuickFilter, list, status, start, configure,
                        refresh, load,           save, del,    add};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    progress->setFocusPolicy(Qt::NoFocus);

    const QRect client = DialogUnitsToPixels(font, 0, 0, 293 + kWider, 159);
    resize(client.width(), client.height());

    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDel(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { OnSelchangeServerList(); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { OnDblclkServerList(); });
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FollowCaretInDetails(); });
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowServerListMenu(pos); });
    m_pInputBlocker = new CInputBlocker(this);
    new CFocusFrame(this);
    m_pWatch = new CWatch(this, m_ctx, m_clock);
    // Queued: the join runs as a command of its own, out of the bus's delivery.
    connect(
        m_pWatch, &CWatch::joinRequested, this, [this](ServerId id) { JoinFromNotice(id); },
        Qt::QueuedConnection);
    m_pSlotWait = new CSlotWaiter(this, m_ctx, m_clock);
    connect(m_pSlotWait, &CSlotWaiter::changed, this,
            [this] { ServerTable()->viewport()->update(); });
    // Queued by the waiter already: out of its turn, as a double click comes.
    connect(m_pSlotWait, &CSlotWaiter::slotFree, this, [this](ServerId id) {
        if (ConnectToServer(m_ctx, id))
            close();
        FinishPendingClose();
    });
    m_pLinks = new CLinkReceiver(this, m_ctx);
    connect(m_pLinks, &CLinkReceiver::linkDue, this, [this](const QString& link) {
        raise();
        activateWindow();
        if (FollowLink(m_ctx, link.toStdString()))
            close();
        FinishPendingClose();
    });
    m_pPaintPace = new QTimer(this);
    m_pPaintPace->setSingleShot(true);
    m_pPaintPace->setInterval(kPaintPaceMs);
    connect(m_pPaintPace, &QTimer::timeout, this, [this] {
        if (!m_bPaintHeld)
            return;
        m_bPaintHeld = false;
        ServerTable()->setUpdatesEnabled(true);
        ServerTable()->viewport()->update();
    });
    connect(m_pQuickFilter, &QLineEdit::textChanged, this, [this] { ApplyQuickFilter(); });
    m_pQuickFilter->installEventFilter(this);
}

void CBrowserDlg::DoDataExchange() {
    struct Binding {
        int id;
        CWnd* member;
        const char* objectName;
    };
    const Binding bindings[] = {
        {IDC_SAVE, &m_btnSave, "save"},
        {IDC_LOAD, &m_btnLoad, "load"},
        {IDC_DEL, &m_btnDel, "del"},
        {IDC_ADD, &m_btnAdd, "add"},
        {IDC_REFRESH, &m_btnRefresh, "refresh"},
        {IDOK, &m_btnQuit, "quit"},
        {IDC_CONFIGURE, &m_btnConfigure, "configure"},
        {IDC_START, &m_btnStart, "start"},
        {IDC_PROGRESS, &m_ctlProgress, "progress"},
        {IDC_STATUS, &m_ctlStatus, "status"},
        {IDC_SERVERLIST, &m_ctlServerList, "serverList"},
    };
    for (const Binding& b : bindings) {
        b.member->Attach(findChild<QWidget*>(QString::fromLatin1(b.objectName)));
        SetDlgItem(b.id, b.member);
    }
}

int CBrowserDlg::DoModal() {
    OnInitDialog();
    // Not exec(): that makes the window application-modal, and a modal
    // window blocks every other one of the program, the tray icon's too (no
    // tooltip, no click). The main window is the program's only top window
    // and needs no modality; its loop ends as the window ends.
    setWindowModality(Qt::NonModal);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    return result();
}

BOOL CBrowserDlg::OnInitDialog() {
    DoDataExchange();
    // The About entry lives in the window's own context menu; see CreateContextMenu.
    setWindowIcon(m_hIcon);
    AttachView(m_ctx, this);
    RegisterCursorWindow(this);
    g_hCursor = g_hArrowCursor;
    ::SetCursor(g_hCursor);
    m_ctx.settings.Load();
    std::string unread;
    const bool bPeopleRead = LoadPeople(m_ctx, &unread);
    m_pWatch->ApplySettings();
    if (!m_pTray) {
        m_pTray = new CFriendsTray(this, m_ctx);
        connect(m_pWatch, &CWatch::refreshed, m_pTray, &CFriendsTray::Update);
    }
    ApplySortOrder();
    // A people file that could not be read is news the welcome must not
    // hide; so is a list without countries.
    if (bPeopleRead) {
        FormatText(g_szText, sizeof g_szText, "Welcome to %s!%s%s", kVersionText,
                   CountriesNote().empty() ? "" : " ", CountriesNote().c_str());
        SetStatus(g_szText);
    } else {
        SetStatus(unread.c_str());
    }
    CaptureLayout();
    RestoreWindowPlace();
    QueueAutomaticWork();
    m_btnQuit.GetWidget()->setFocus();
    return TRUE;
}

void CBrowserDlg::CaptureLayout() {
    g_nWindowWidth = width();
    g_nWindowHeight = height();
    const QRect list = m_pSplitter->geometry();
    g_nListMargin = height() - (list.y() + list.height());
    const QRect status = m_ctlStatus.GetWidget()->geometry();
    g_bLayoutReady = 1;
    g_nStatusTopMargin = height() - status.y();
    g_nStatusBottomMargin = height() - (status.y() + status.height());
    g_nListRightMargin = width() - (list.x() + list.width());
    g_nStatusRightMargin = width() - (status.x() + status.width());
    const QRect progress = m_ctlProgress.GetWidget()->geometry();
    g_nProgressRightMargin = width() - (progress.x() + progress.width());
    g_nQuitRightOffset = width() - m_btnQuit.GetWidget()->x();
    // The window never goes below its first size; it grows either way.
    setMinimumSize(g_nWindowWidth, g_nWindowHeight);
}

void CBrowserDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!g_bLayoutReady || !m_ctlStatus.GetWidget() || !m_pSplitter)
        return;
    const int h = height();
    const int w = width();
    QWidget* status = m_ctlStatus.GetWidget();
    const int statusHeight = g_nStatusTopMargin - g_nStatusBottomMargin;
    status->setGeometry(status->x(), h - g_nStatusTopMargin, w - g_nStatusRightMargin - status->x(),
                        statusHeight);
    QWidget* list = m_pSplitter;
    const int listWidth = w - g_nListRightMargin - list->x();
    list->setGeometry(list->x(), list->y(), listWidth, h - g_nListMargin - list->y());
    // The filter stays over the list, to its right edge.
    m_pQuickFilter->resize(list->x() + listWidth - m_pQuickFilter->x(), m_pQuickFilter->height());
    QWidget* progress = m_ctlProgress.GetWidget();
    progress->resize(w - g_nProgressRightMargin - progress->x(), progress->height());
    FitEmptyHint();
    QWidget* quit = m_btnQuit.GetWidget();
    quit->move(w - g_nQuitRightOffset, quit->y());
}

void CBrowserDlg::FitEmptyHint() {
    m_pEmptyHint->setGeometry(ServerTable()->viewport()->rect().adjusted(8, 8, -8, -8));
}

QTableView* CBrowserDlg::ServerTable() const {
    return m_ctlServerList.View();
}

void CBrowserDlg::ApplySortOrder() {
    const SortColumn column = SortColumnFromInt(m_ctx.settings.SortColumn);
    const bool bDescending = m_ctx.settings.SortDescending != 0;
    m_ctlServerList.SetOrder(
        [&ctx = m_ctx, column, bDescending](const CLineTable::Line& a, const CLineTable::Line& b) {
            // Read at each comparison: the sheet may switch the groups.
            const LineGroups groups{ctx.settings.FavFirst != 0, ctx.settings.FriendsFirst != 0,
                                    ctx.settings.CountBots != 0};
            return LineBefore(groups, column, bDescending, ctx.servers.GetServer(a.id), a.text,
                              ctx.servers.GetServer(b.id), b.text);
        });
    ServerTable()->horizontalHeader()->setSortIndicator(
        static_cast<int>(column), bDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CBrowserDlg::SortBy(SortColumn column) {
    // A click on a heading leaves the joined servers' own order.
    EndJoinedOrder();
    const int n = static_cast<int>(column);
    if (m_ctx.settings.SortColumn == n) {
        m_ctx.settings.SortDescending = m_ctx.settings.SortDescending ? 0 : 1;
    } else {
        m_ctx.settings.SortColumn = n;
        m_ctx.settings.SortDescending = 0;
    }
    SaveSortChoice(m_ctx.settings);
    ApplySortOrder();
    const QModelIndex current = ServerTable()->currentIndex();
    if (current.isValid())
        ServerTable()->scrollTo(current);
}

void CBrowserDlg::ApplyQuickFilter() {
    m_quickFilterText = m_pQuickFilter->text().toLatin1();
    ApplyQuickFilterToLines();
    ShowStatusLine();
}

void CBrowserDlg::ApplyQuickFilterToLines() {
    if (m_quickFilterText.isEmpty()) {
        m_ctlServerList.SetShownFilter(nullptr);
        return;
    }
    const QByteArray needle = m_quickFilterText;
    m_ctlServerList.SetShownFilter([&ctx = m_ctx, needle](const CLineTable::Line& line) {
        return MatchesQuickFilter(ctx.servers.GetServer(line.id), line.text, needle.constData());
    });
}

QString CBrowserDlg::LineToolTip(int index) const {
    const CServerInfo* info = ::RecordOfLine(m_ctx.servers, *this, index);
    if (!info || info->m_bNoResponse || info->m_strHostName.empty())
        return {};
    const QString marks = LineMarks(index);
    const QString name = ToDisplayText(info->m_strHostName.c_str());
    return marks.isEmpty() ? name : name + QLatin1Char('\n') + marks;
}

QString CBrowserDlg::LineMarks(int index) const {
    const CServerInfo* info = ::RecordOfLine(m_ctx.servers, *this, index);
    if (!info || info->m_bNoResponse)
        return {};
    QStringList marks;
    if (info->m_bFavourite)
        marks << QStringLiteral("Favourite");
    if (m_pSlotWait->Waited() == info->m_id)
        marks << QStringLiteral("Waiting for a free slot");
    if (const ServerPlayer* pal = info->m_bFriend ? m_ctx.friends.FriendOn(*info) : nullptr)
        marks << QStringLiteral("Friend: ") +
                     ToDisplayText(pal->name.c_str(), std::min(pal->name.size(), kNameBytes));
    if (const ServerPlayer* player = QuickFilterPlayer(info, m_quickFilterText.constData()))
        marks << QStringLiteral("Player: ") +
                     ToDisplayText(player->name.c_str(), std::min(player->name.size(), kNameBytes));
    return marks.join(QLatin1Char('\n'));
}

void CBrowserDlg::SelectRecordLine(const CServerInfo* info) {
    if (!info)
        return;
    for (int i = 0; i < LineCount(); ++i) {
        if (ServerOfLine(i) != info->m_id)
            continue;
        // A line that the quick filter hides would stay unseen.
        if (!m_ctlServerList.IsLineShown(i)) {
            m_pQuickFilter->clear();
        }
        m_ctlServerList.SetSel(-1, false);
        m_ctlServerList.SetCaretIndex(i);
        m_ctlServerList.SetSel(i, true);
        ServerTable()->scrollTo(m_ctlServerList.Model()->index(i, 0));
        return;
    }
}

void CBrowserDlg::keyPressEvent(QKeyEvent* event) {
    // Escape ends the wait for a slot, not the window.
    if (event->key() == Qt::Key_Escape && m_pSlotWait->Stop()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return connects to the selected line, as a double click does; no
        // button takes it, so it never starts, loads or quits by accident.
        // With Shift it spectates, with Ctrl it watches the QTV stream.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (ServerTable()->hasFocus()) {
            if (mods == Qt::ShiftModifier)
                OnEnterWay(WayIn::Spectate);
            else if (mods == Qt::ControlModifier)
                OnEnterWay(WayIn::WatchQtv);
            else
                ConnectFromKeyboard();
        }
        event->accept();
        return;
    }
    if (HandleListKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_I && event->modifiers() == Qt::ControlModifier) {
        OnDetails();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CBrowserDlg::ConnectFromKeyboard() {
    if (!ChosenCaretRecord()) {
        // The caret off the selection: the first selected line is meant, and
        // with nothing selected the first line shown.
        const std::vector<int> selected = SelectedLines();
        const int first = selected.empty() ? FirstShownLine(0) : selected.front();
        if (first < 0)
            return;
        m_ctlServerList.SetSel(-1, false);
        m_ctlServerList.SetCaretIndex(first);
        m_ctlServerList.SetSel(first, true);
    }
    OnDblclkServerList();
}

int CBrowserDlg::FirstShownLine(int from) const {
    for (int i = std::max(from, 0); i < LineCount(); ++i)
        if (m_ctlServerList.IsLineShown(i))
            return i;
    return -1;
}

bool CBrowserDlg::FilterKey(QKeyEvent* key) {
    const bool bAltLetter = (key->modifiers() & Qt::AltModifier) &&
                            !(key->modifiers() & Qt::ControlModifier) && !key->text().isEmpty();
    // The shortcut of a hidden or disabled button would otherwise type its
    // letter into the filter.
    if (bAltLetter)
        return true;
    if (key->key() == Qt::Key_Escape && m_pSlotWait->Stop())
        return true;
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        !m_pQuickFilter->text().isEmpty()) {
        m_pQuickFilter->clear();
        return true;
    }
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
        QTableView* table = ServerTable();
        table->setFocus(Qt::TabFocusReason);
        if (!ChosenCaretRecord()) {
            const int first = FirstShownLine(0);
            if (first >= 0) {
                m_ctlServerList.SetSel(-1, false);
                m_ctlServerList.SetCaretIndex(first);
                m_ctlServerList.SetSel(first, true);
                table->scrollTo(m_ctlServerList.Model()->index(first, 0));
            }
        }
        return true;
    }
    return false;
}

bool CBrowserDlg::ListEndKey(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) ||
        (mods != Qt::NoModifier && mods != Qt::ShiftModifier))
        return false;
    // The table's own Home and End walk the columns of one row; here they
    // mean the first and the last server shown, in the column of the caret.
    int target = -1;
    if (key->key() == Qt::Key_Home)
        target = FirstShownLine(0);
    else
        for (int i = LineCount() - 1; target < 0 && i >= 0; --i)
            if (m_ctlServerList.IsLineShown(i))
                target = i;
    if (target < 0)
        return true;
    QTableView* table = ServerTable();
    const int caret = m_ctlServerList.GetCaretIndex();
    const int column = std::max(table->currentIndex().column(), 0);
    const QModelIndex to = m_ctlServerList.Model()->index(target, column);
    QItemSelectionModel* selection = table->selectionModel();
    if (mods == Qt::ShiftModifier && caret >= 0) {
        const QModelIndex from = m_ctlServerList.Model()->index(caret, column);
        selection->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(from, to),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->setCurrentIndex(to,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    table->scrollTo(to);
    return true;
}

bool CBrowserDlg::eventFilter(QObject* watched, QEvent* event) {
    QTableView* table = ServerTable();
    if (event->type() == QEvent::KeyPress && watched == m_pQuickFilter &&
        FilterKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && table && watched == table) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            !key->text().isEmpty())
            return true;
        if (key->matches(QKeySequence::Copy)) {
            OnCopyAddress();
            return true;
        }
        if (ListEndKey(key))
            return true;
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            if (m_btnDel.IsWindowEnabled() && m_btnDel.IsWindowVisible())
                OnDel();
            return true;
        }
    }
    if (event->type() == QEvent::Resize && table && watched == table->viewport())
        FitEmptyHint();
    if (event->type() == QEvent::ToolTip && table && watched == table->viewport()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = table->indexAt(help->pos());
        QString tip = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
        // Who the filter found, and the server's marks, under the cell's own text.
        const QString marks = index.isValid() ? LineMarks(index.row()) : QString();
        if (!marks.isEmpty())
            tip = tip.isEmpty() ? marks : tip + QLatin1Char('\n') + marks;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, table->viewport(), table->visualRect(index));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CBrowserDlg::OnSelchangeServerList() {
    UpdateSelectionButtons();
    FollowCaretInDetails();
}

void CBrowserDlg::UpdateSelectionButtons() {
    const bool bSelection = m_ctlServerList.GetSelCount() > 0;
    m_btnRefresh.EnableWindow(bSelection);
    m_btnDel.EnableWindow(bSelection);
}

QMenu* CBrowserDlg::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const char* about = LoadString(IDS_ABOUTBOX);
    if (*about) {
        menu->addSeparator();
        QAction* action = menu->addAction(QString::fromLatin1(about));
        // Queued: the box runs once the menu's own handling is over, so
        // nothing that the box's loop delivers can free the menu under it.
        connect(
            action, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); },
            Qt::QueuedConnection);
    }
    return menu;
}

void CBrowserDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CBrowserDlg::timerEvent(QTimerEvent* event) {
    OnTimer(event->timerId());
}

void CBrowserDlg::closeEvent(QCloseEvent* event) {
    if (!m_bEnded) {
        // A running command stops first; the close is finished once it has
        // wound down, so nothing asks or saves under its feet.
        if (CommandRunning(m_ctx.commands)) {
            m_ctx.bStop = 1;
            m_pendingClose = PendingClose::CloseBox;
            event->ignore();
            return;
        }
        if (!m_bCloseConfirmed && !ConfirmClose(m_ctx)) {
            event->ignore();
            return;
        }
        m_bCloseConfirmed = true;
    }
    OnClose();
    QDialog::closeEvent(event);
}

void CBrowserDlg::done(int result) {
    // The window ends once, whichever route ends it. Escape may end it
    // while a command runs; that command stops as it does for the close box.
    if (!m_bEnded) {
        if (CommandRunning(m_ctx.commands)) {
            m_ctx.bStop = 1;
            m_pendingClose = PendingClose::Done;
            m_nPendingResult = result;
            return;
        }
        if (!m_bCloseConfirmed && !ConfirmClose(m_ctx))
            return;
        m_bCloseConfirmed = true;
        m_bEnded = true;
        m_ctx.bStop = 1;
        KeepWindowPlace();
        m_pWatch->Shutdown();
        m_pSlotWait->Stop();
        OnDestroy();
    }
    QDialog::done(result);
}

void CBrowserDlg::FinishPendingClose() {
    if (m_pendingClose == PendingClose::None || CommandRunning(m_ctx.commands))
        return;
    const PendingClose route = m_pendingClose;
    m_pendingClose = PendingClose::None;
    if (route == PendingClose::CloseBox)
        close();
    else
        done(m_nPendingResult);
}
