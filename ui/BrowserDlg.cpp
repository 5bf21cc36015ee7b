/*
 * Runs the main window: it builds the controls, connects them to the command handlers, and keeps
 * the server table's order, filter, selection and tooltips in step with the records in the shared
 * context. The constructor makes the widgets; DoModal then lets OnInitDialog attach them, load
 * settings and people and queue the opening work, shows the window and turns an event loop until
 * the dialog finishes. A close asked for while a command runs is only noted and bStop raised.
 * FinishPendingClose carries it out later, so code that runs a command which can be interrupted
 * has to call it afterwards.
 */
#include "ui/BrowserDlg.h"

#include "app/CloseQuestion.h"
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Countries.h"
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
#include "ui/AboutDlg.h"
#include "ui/AutoStart.h"
#include "ui/DetailsPane.h"
#include "ui/FocusFrame.h"
#include "ui/FriendsTray.h"
#include "ui/InputBlocker.h"
#include "ui/LinkReceiver.h"
#include "ui/MainLayout.h"
#include "ui/ServerColumns.h"
#include "ui/ServerDetailsDlg.h"
#include "ui/ServerListMenu.h"
#include "ui/SlotWaiter.h"
#include "ui/VarnIcon.h"
#include "ui/Watch.h"
#include "ui/WindowKeys.h"
#include "ui/WindowPlace.h"

#include <algorithm>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

// CreateControls comes first, since the lines after it need the table and the quick filter to
// exist. The list is attached here, ahead of the other controls, because the key handler takes it
// and ServerTable finds the view through it.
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
    m_pKeys = new CWindowKeys(this, m_ctlServerList, m_pQuickFilter, *this);
}

// Takes back what AttachView registered in OnInitDialog, so that the context is not left with a
// pointer to a destroyed window.
CBrowserDlg::~CBrowserDlg() {
    DetachView(m_ctx, this);
}

void CBrowserDlg::CreateControls() {
    const QFont font = MainWindowFont();
    auto button = [&](const char* objectName, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(objectName));
        // Push buttons in a QDialog are auto-default, so Return would click one of them if this
        // stayed on.
        b->setAutoDefault(false);
        return b;
    };

    // Template order, which is also the tab order; the quick filter comes
    // right before the list that it filters.
    QPushButton* quit = button("quit", "&Quit");
    m_pQuickFilter = new QLineEdit(this);
    m_pQuickFilter->setObjectName(QStringLiteral("quickFilter"));
    m_pQuickFilter->setPlaceholderText(
        QStringLiteral("Show only: server name, map, address or player"));
    m_pQuickFilter->setClearButtonEnabled(true);
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->setObjectName(QStringLiteral("listSplitter"));
    m_pSplitter->setChildrenCollapsible(false);
    auto* list = new QTableView(m_pSplitter);
    list->setObjectName(QStringLiteral("serverList"));
    list->setFont(DialogFont());
    // The callbacks are asked later, when cells are read. The model exists before the slot waiter,
    // which is made near the end of this function, hence the check for null: until then no server
    // counts as waited for.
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
    // A row is as high as a line of the main window's font plus 4 pixels, 20 for a font height of
    // 16, although the list itself is set in the dialog font.
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    QHeaderView* header = list->horizontalHeader();
    header->setObjectName(QStringLiteral("heading"));
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The spare width goes to the server names, not to the last column.
    header->setStretchLastSection(false);
    // Must come after the model is set, as the column has to exist, and after the Interactive mode
    // above, which covers all the columns at once and would undo this one.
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
    // Resize and tooltip events of a scrolling view arrive at its viewport, so the filter sits
    // there and not on the table.
    list->viewport()->installEventFilter(this);
    m_pEmptyHint = new QLabel(
        QStringLiteral("Start asks the list sources and the master servers for servers and pings "
                       "them; the masters are set in Configure, on the Masters page."),
        list->viewport());
    m_pEmptyHint->setObjectName(QStringLiteral("emptyHint"));
    m_pEmptyHint->setWordWrap(true);
    m_pEmptyHint->setAlignment(Qt::AlignCenter);
    // The hint lies over the rows' area; mouse clicks pass through it to the list.
    m_pEmptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pEmptyHint->setEnabled(false);
    m_pDetails = new CServerDetailsDlg(m_clock, m_ctx.friends, m_pSplitter);
    // A QDialog is a window of its own even when it has a parent. Plain widget flags turn it into
    // a child that the splitter can hold.
    m_pDetails->setWindowFlags(Qt::Widget);
    // Fixes the order, list above details, on which the stretch factors rely: they go by index,
    // and share out added height 3 to 2.
    m_pSplitter->addWidget(list);
    m_pSplitter->addWidget(m_pDetails);
    m_pSplitter->setStretchFactor(0, 3);
    m_pSplitter->setStretchFactor(1, 2);
    m_pDetails->hide();
    // The signal gives the logical index, which stays the same when the user drags a column
    // elsewhere. It serves as the sort column because the model's columns are numbered by
    // SortColumn.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { SortBy(SortColumnFromInt(logical)); });
    // Escape in the pane hides it until it is asked for again.
    m_pPane =
        std::make_unique<CDetailsPane>(m_ctx.settings, *this, *m_pSplitter, *list, *m_pDetails);
    // Takes the details pane by reference, so the pane has to be made before it.
    m_pPlace = std::make_unique<CWindowPlace>(m_ctx.settings, *this, *list, *m_pPane);
    connect(m_pDetails, &QDialog::rejected, this, [this] { m_pPane->Forget(); });
    connect(m_pDetails, &CServerDetailsDlg::connectClicked, this, [this] {
        if (ChosenCaretRecord())
            OnDblclkServerList();
    });
    connect(m_pDetails, &CServerDetailsDlg::wayClicked, this,
            [this](WayIn way) { OnEnterWay(way); });
    auto* status = new QLineEdit(this);
    status->setObjectName(QStringLiteral("status"));
    status->setReadOnly(true);
    // No default button: Return never starts a run that empties the list.
    QPushButton* start = button("start", "&Start");
    auto* progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->hide();
    QPushButton* configure = button("configure", "&Configure");
    QPushButton* refresh = button("refresh", "&Refresh");
    // Refresh and Del begin disabled because nothing is selected yet; UpdateSelectionButtons
    // switches them with the selection.
    refresh->setEnabled(false);
    QPushButton* load = button("load", "&Load");
    QPushButton* save = button("save", "Sa&ve");
    save->setEnabled(false);
    QPushButton* del = button("del", "&Del");
    del->setEnabled(false);
    QPushButton* add = button("add", "&Add");

    QWidget* order[] = {quit,    m_pQuickFilter, list, status, start, configure,
                        refresh, load,           save, del,    add};
    // Links neighbours in the array, quit to quick filter first and del to add last, so a new
    // control gets its tab stop by its position there.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    progress->setFocusPolicy(Qt::NoFocus);

    LayOutMainWindow(*this, font,
                     {start, refresh, configure, quit, progress, add, del, load, save,
                      m_pQuickFilter, m_pSplitter, status});

    // Quit ends in done() with Accepted, so it meets the same question and the same wait for a
    // running command as the other ways out.
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDel(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    // The selection model came with setModel above. Setting another model on the view later would
    // bring a new one and leave these connections on the old.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { OnSelchangeServerList(); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { OnDblclkServerList(); });
    // The caret can move without any change of selection, as with Ctrl and an arrow key, so the
    // details need this signal besides selectionChanged.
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
    // The cells ask for the waited server as they are read, so a repaint is enough to show the
    // change.
    connect(m_pSlotWait, &CSlotWaiter::changed, this,
            [this] { ServerTable()->viewport()->update(); });
    // Queued by the waiter already: out of its turn, as a double click comes.
    connect(m_pSlotWait, &CSlotWaiter::slotFree, this, [this](ServerId id) {
        if (ConnectToServer(m_ctx, id))
            close();
        // For a close that was asked for while ConnectToServer was still running.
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
    // Ends a pause in painting: if the table's updates were held, they are let go and the viewport
    // is painted for all that changed meanwhile. With nothing held there is nothing to do.
    connect(m_pPaintPace, &QTimer::timeout, this, [this] {
        if (!m_bPaintHeld)
            return;
        m_bPaintHeld = false;
        ServerTable()->setUpdatesEnabled(true);
        ServerTable()->viewport()->update();
    });
    connect(m_pQuickFilter, &QLineEdit::textChanged, this, [this] { ApplyQuickFilter(); });
}

// Joins the CWnd members to the widgets by object name. Each name must match one given in
// CreateControls, since findChild answers an unknown name with a null pointer. This has to run
// before the button members are used.
void CBrowserDlg::AttachControls() {
    struct Binding {
        CWnd* member;
        const char* objectName;
    };
    const Binding bindings[] = {
        {&m_btnSave, "save"},
        {&m_btnLoad, "load"},
        {&m_btnDel, "del"},
        {&m_btnAdd, "add"},
        {&m_btnRefresh, "refresh"},
        {&m_btnQuit, "quit"},
        {&m_btnConfigure, "configure"},
        {&m_btnStart, "start"},
        {&m_ctlProgress, "progress"},
        {&m_ctlStatus, "status"},
        {&m_ctlServerList, "serverList"},
    };
    for (const Binding& b : bindings) {
        b.member->Attach(findChild<QWidget*>(QString::fromLatin1(b.objectName)));
    }
}

// Returns the code that ended the dialog: Accepted after Quit, Rejected after Escape or the close
// box.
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
    // If the window were already finished here, its signal would have come before the loop ran,
    // and quitting a loop that is not running does nothing. The loop is therefore entered only
    // while the window is visible.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    return result();
}

// The order of the steps counts. The controls are attached before anything uses them, and the
// settings are loaded before the watch, the sort order and the window's place take their values
// from them.
bool CBrowserDlg::OnInitDialog() {
    AttachControls();
    // The About entry lives in the window's own context menu; see CreateContextMenu.
    setWindowIcon(m_hIcon);
    AttachView(m_ctx, this);
    RegisterCursorWindow(this);
    SetWindowCursor(WindowCursor::Arrow);
    m_ctx.settings.Load();
    std::string unread;
    const bool bPeopleRead = LoadPeople(m_ctx, &unread);
    m_pWatch->ApplySettings();
    // A second call neither makes another tray object nor connects it twice.
    if (!m_pTray) {
        m_pTray = new CFriendsTray(this, m_ctx);
        connect(m_pWatch, &CWatch::refreshed, m_pTray, &CFriendsTray::Update);
    }
    ApplySortOrder();
    // A people file that could not be read is news the welcome must not
    // hide; so is a list without countries.
    if (bPeopleRead) {
        char welcome[256];
        FormatText(welcome, sizeof welcome, "Welcome to %s!%s%s", kVersionText,
                   CountriesNote().empty() ? "" : " ", CountriesNote().c_str());
        ShowStatus(m_ctx, welcome);
    } else {
        ShowStatus(m_ctx, unread);
    }
    // The controls stand where the layout puts them before the window
    // takes its kept or first size.
    layout()->activate();
    m_pPlace->Restore();
    // Only queued here, so this function returns and the window is shown before a load or a start
    // begins. The callback completes a close that the user asked for during either.
    QueueOpeningWork(m_ctx, this, [this] { FinishPendingClose(); });
    m_btnQuit.GetWidget()->setFocus();
    return true;
}

// The hint is a child of the viewport outside any layout, so eventFilter calls this at each
// resize. A viewport of 600 by 300 pixels gives a label of 584 by 284 at (8, 8).
void CBrowserDlg::FitEmptyHint() {
    m_pEmptyHint->setGeometry(ServerTable()->viewport()->rect().adjusted(8, 8, -8, -8));
}

QTableView* CBrowserDlg::ServerTable() const {
    return m_ctlServerList.View();
}

// Gives the table a comparison built from the current sort settings. Column and direction are
// copied into it, so a change to either needs another call, while the groups are read from the
// settings each time.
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
    // This only draws the arrow, because the view's own sorting is switched off.
    ServerTable()->horizontalHeader()->setSortIndicator(
        static_cast<int>(column), bDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// A click on the current sort column turns the direction round; a click on another one starts
// ascending. With column 2 ascending, a click on 2 makes it descending, and a click on 4 then
// gives 4 ascending. The choice is saved at each click.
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
    // The new order may have carried the current line out of view.
    const QModelIndex current = ServerTable()->currentIndex();
    if (current.isValid())
        ServerTable()->scrollTo(current);
}

void CBrowserDlg::ApplyQuickFilter() {
    // Kept as Latin-1, one byte for each character, because the matching takes a plain C string.
    // LineMarks reads the same text to name the player that the filter found.
    m_quickFilterText = m_pQuickFilter->text().toLatin1();
    ApplyQuickFilterToLines();
    ShowStatusLine();
}

// Sets the filter without touching the status line. An empty text removes the filter, which shows
// every line again.
void CBrowserDlg::ApplyQuickFilterToLines() {
    if (m_quickFilterText.isEmpty()) {
        m_ctlServerList.SetShownFilter(nullptr);
        return;
    }
    // The filter owns a copy of the text, so it stays as it was until the next call, while each
    // line's record is looked up afresh by id.
    const QByteArray needle = m_quickFilterText;
    m_ctlServerList.SetShownFilter([&ctx = m_ctx, needle](const CLineTable::Line& line) {
        return MatchesQuickFilter(ctx.servers.GetServer(line.id), line.text, needle.constData());
    });
}

// Gives the server's name with its marks on the lines below. The text is empty for a line without
// a record, for a server that did not respond and for one without a name.
QString CBrowserDlg::LineToolTip(int index) const {
    const CServerInfo* info = ::RecordOfLine(m_ctx.servers, *this, index);
    if (!info || info->m_bNoResponse || info->m_strHostName.empty())
        return {};
    const QString marks = LineMarks(index);
    const QString name = ToDisplayText(info->m_strHostName.c_str());
    return marks.isEmpty() ? name : name + QLatin1Char('\n') + marks;
}

// Joins the marks that apply, one to a line: a favourite that is waited for gives "Favourite" and
// below it "Waiting for a free slot". Player names are cut to kNameBytes.
QString CBrowserDlg::LineMarks(int index) const {
    const CServerInfo* info = ::RecordOfLine(m_ctx.servers, *this, index);
    if (!info || info->m_bNoResponse)
        return {};
    QStringList marks;
    if (info->m_bFavourite)
        marks << QStringLiteral("Favourite");
    if (m_pSlotWait->Waited() == info->m_id)
        marks << QStringLiteral("Waiting for a free slot");
    // FriendOn is asked only for servers already marked as having a friend, and its answer may
    // still be null, which adds no mark.
    if (const ServerPlayer* pal = info->m_bFriend ? m_ctx.friends.FriendOn(*info) : nullptr)
        marks << QStringLiteral("Friend: ") +
                     ToDisplayText(pal->name.c_str(), std::min(pal->name.size(), kNameBytes));
    if (const ServerPlayer* player = QuickFilterPlayer(info, m_quickFilterText.constData()))
        marks << QStringLiteral("Player: ") +
                     ToDisplayText(player->name.c_str(), std::min(player->name.size(), kNameBytes));
    return marks.join(QLatin1Char('\n'));
}

// Finds the line by the record's id and makes it the only selected one. A null record, or one that
// has no line, leaves the selection as it was.
void CBrowserDlg::SelectRecordLine(const CServerInfo* info) {
    if (!info)
        return;
    for (int i = 0; i < LineCount(); ++i) {
        if (ServerOfLine(i) != info->m_id)
            continue;
        // A line that the quick filter hides would stay unseen.
        if (!m_ctlServerList.IsLineShown(i)) {
            // Clearing the field sends textChanged, which runs ApplyQuickFilter before this call
            // returns, so the line is shown by the time it is selected. The index stays in use,
            // which relies on the filter hiding lines without renumbering them.
            m_pQuickFilter->clear();
        }
        m_ctlServerList.SetSel(-1, false);
        // The caret has to move along with the selection, because a join such as JoinFromNotice's
        // goes by the caret's record.
        m_ctlServerList.SetCaretIndex(i);
        m_ctlServerList.SetSel(i, true);
        ServerTable()->scrollTo(m_ctlServerList.Model()->index(i, 0));
        return;
    }
}

// Puts the caret on a selected line where needed and then goes the way of a double click, which
// joins the caret's server. If nothing is selected and no line is shown, nothing happens.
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

bool CBrowserDlg::StopSlotWait() {
    return m_pSlotWait->Stop();
}

// Lets the button's state decide, so another route to deleting works only when the button itself
// could be clicked.
void CBrowserDlg::DeleteIfOffered() {
    if (m_btnDel.IsWindowEnabled() && m_btnDel.IsWindowVisible())
        OnDel();
}

ServerId CBrowserDlg::WaitedServer() const {
    return m_pSlotWait ? m_pSlotWait->Waited() : kNoServer;
}

int CBrowserDlg::FirstShownLine(int from) const {
    for (int i = std::max(from, 0); i < LineCount(); ++i)
        if (m_ctlServerList.IsLineShown(i))
            return i;
    return -1;
}

bool CBrowserDlg::eventFilter(QObject* watched, QEvent* event) {
    QTableView* table = ServerTable();
    // The event is not used up here: it goes on to the base class, and the view still handles its
    // own resize.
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
        // Without this, the last cell's tip could stay up after the mouse has moved on to a place
        // that has none.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, table->viewport(), table->visualRect(index));
        // The event ends here; passed on, it would let the view show the cell's own tip in place
        // of the combined one.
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

// The menu is a child of the window and would live as long as it does, so whoever shows it has to
// arrange for its deletion.
QMenu* CBrowserDlg::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const char* about = kAboutEntryText;
    if (*about) {
        menu->addSeparator();
        QAction* action = menu->addAction(QString::fromLatin1(about));
        // Queued: the box runs once the menu's own handling is over, so
        // nothing that the box's loop delivers can free the menu under it.
        connect(
            action, &QAction::triggered, this, [this] { OnAbout(); }, Qt::QueuedConnection);
    }
    return menu;
}

QMenu* CBrowserDlg::CreateServerListMenu() {
    return MakeServerListMenu(m_ctx, this, m_ctlServerList, *this);
}

void CBrowserDlg::ShowServerListMenu(const QPoint& viewportPos) {
    QMenu* menu = CreateServerListMenu();
    // popup() returns while the menu is still open, so the menu has to delete itself once it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A scrolling view reports the position relative to its viewport; mapping from the table would
    // be off by the height of the heading.
    menu->popup(ServerTable()->viewport()->mapToGlobal(viewportPos));
}

void CBrowserDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CBrowserDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// After the user's consent this saves the list and hands over to QDialog, which rejects a visible
// dialog and so comes to done(). There m_bCloseConfirmed keeps the question from being asked a
// second time. Once the window has ended, the checks are skipped.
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

// Quit, Escape and the close box all lead here. If a command is running, the result is kept and
// the call returns with the window still open: Quit during a run stores Accepted, and
// FinishPendingClose later calls done() with it.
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
        // Set before the steps below, so that a close or done reached from within them does not
        // run them again.
        m_bEnded = true;
        m_ctx.bStop = 1;
        // Noted while the window is still on the screen, since QDialog::done hides it.
        m_pPlace->Keep();
        m_pWatch->Shutdown();
        m_pSlotWait->Stop();
        OnDestroy();
    }
    // Hides the window and sends finished, which ends the loop in DoModal.
    QDialog::done(result);
}

void CBrowserDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system, such as a return from the minimised state, are
    // spontaneous and do not count as the program showing the window.
    if (!event->spontaneous())
        m_pPlace->Shown();
}

void CBrowserDlg::OnDestroy() {
    // There is no help window to close.
    SaveListOnClose(m_ctx);
}

// Belongs to the close box's route alone; the other routes save through OnDestroy.
void CBrowserDlg::OnClose() {
    m_ctx.bStop = 1;
    SaveListOnClose(m_ctx);
}

// Does nothing when no close is waiting or while a command is still running, so it may be called
// after any command.
void CBrowserDlg::FinishPendingClose() {
    if (m_pendingClose == PendingClose::None || CommandRunning(m_ctx.commands))
        return;
    const PendingClose route = m_pendingClose;
    // Cleared before the route is taken. If the user then declines in ConfirmClose, no old request
    // is left to fire after the next command, and a close that is put off again keeps its new
    // mark.
    m_pendingClose = PendingClose::None;
    if (route == PendingClose::CloseBox)
        close();
    else
        done(m_nPendingResult);
}
