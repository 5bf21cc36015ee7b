#include "ui/BrowserDlg.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/LineDelegate.h"
#include "ui/InputBlocker.h"
#include "ui/Resource.h"
#include "ui/ServerListKeys.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

namespace {
// Layout captured when the window opens, in pixels of the client area.
int g_bLayoutReady = 0;
int g_nWindowWidth = 0;
int g_nWindowHeight = 0;
int g_nListMargin = 0;
int g_nStatusTopMargin = 0;
int g_nStatusBottomMargin = 0;

constexpr const char* kHeading = "Ping T/O IP Address      Server Name      Map Name Players";
} // namespace

QIcon VarnIcon() {
    // The icon lives in a static library, whose resources are only kept
    // when something asks for them by name.
    Q_INIT_RESOURCE(varn);
    return QIcon(QStringLiteral(":/varn/varn.png"));
}

CBrowserDlg::CBrowserDlg(QWidget* parent) : QDialog(parent), CWnd(this) {
    m_hIcon = VarnIcon();
    setWindowTitle(QStringLiteral("Varn"));
    setFont(MainWindowFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    CreateControls();
}

CBrowserDlg::~CBrowserDlg() {
    DetachView(this);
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

    // Template order, which is also the tab order.
    QPushButton* quit = button("quit", "&Quit", 236, 7, 50, 14);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("serverList"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(false);
    list->setUniformItemSizes(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list has its own menu; the window's menu with About stays outside.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setItemDelegate(new CLineDelegate(list));
    place(list, 36, 36, 250, 98);
    auto* status = new QLineEdit(this);
    status->setObjectName(QStringLiteral("status"));
    status->setReadOnly(true);
    place(status, 7, 140, 279, 12);
    QPushButton* start = button("start", "&Start", 7, 7, 50, 14);
    start->setDefault(true);
    auto* progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    progress->setRange(0, 100);
    progress->setValue(0);
    place(progress, 60, 7, 226, 14);
    progress->hide();
    m_pHeading = new QLabel(QString::fromLatin1(kHeading), this);
    m_pHeading->setObjectName(QStringLiteral("heading"));
    place(m_pHeading, 38, 27, 237, 8);
    // Stand over the list's text, which begins behind its frame and margin.
    m_pHeading->move(list->x() + list->frameWidth() + 3, m_pHeading->y());
    m_pHeading->resize(list->width() - list->frameWidth() - 3, m_pHeading->height());
    QPushButton* configure = button("configure", "&Configure", 113, 7, 50, 14);
    QPushButton* refresh = button("refresh", "&Refresh", 60, 7, 50, 14);
    refresh->setEnabled(false);
    QPushButton* load = button("load", "&Load", 7, 90, 22, 16);
    QPushButton* save = button("save", "Sa&ve", 7, 116, 22, 16);
    save->setEnabled(false);
    QPushButton* del = button("del", "&Del", 7, 63, 22, 16);
    del->setEnabled(false);
    QPushButton* add = button("add", "&Add", 7, 36, 22, 16);

    QWidget* order[] = {quit, list, status, start, configure, refresh, load, save, del, add};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    progress->setFocusPolicy(Qt::NoFocus);

    const QRect client = DialogUnitsToPixels(font, 0, 0, 293, 159);
    resize(client.width(), client.height());

    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDel(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { OnSelchangeServerList(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkServerList(); });
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowServerListMenu(pos); });
    new CServerListKeys(list, [this] { OnDblclkServerList(); });
    m_pInputBlocker = new CInputBlocker(this);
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
    return exec();
}

BOOL CBrowserDlg::OnInitDialog() {
    DoDataExchange();
    // The About entry lives in the window's own context menu; see CreateContextMenu.
    setWindowIcon(m_hIcon);
    AttachView(this);
    RegisterCursorWindow(this);
    g_hCursor = g_hArrowCursor;
    ::SetCursor(g_hCursor);
    g_Settings.Load();
    FormatText(g_szText, sizeof g_szText, "Welcome to %s!", kVersionText);
    SetStatus(g_szText);
    CaptureLayout();
    QueueAutomaticWork();
    m_btnQuit.GetWidget()->setFocus();
    return TRUE;
}

void CBrowserDlg::CaptureLayout() {
    g_nWindowWidth = width();
    g_nWindowHeight = height();
    const QRect list = m_ctlServerList.GetWidget()->geometry();
    g_nListMargin = height() - (list.y() + list.height());
    const QRect status = m_ctlStatus.GetWidget()->geometry();
    g_bLayoutReady = 1;
    g_nStatusTopMargin = height() - status.y();
    g_nStatusBottomMargin = height() - (status.y() + status.height());
    // The width stays what it is; the height never goes below its first value.
    setMinimumSize(g_nWindowWidth, g_nWindowHeight);
    setMaximumWidth(g_nWindowWidth);
}

void CBrowserDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!g_bLayoutReady || !m_ctlStatus.GetWidget() || !m_ctlServerList.GetWidget())
        return;
    const int h = height();
    QWidget* status = m_ctlStatus.GetWidget();
    const int statusHeight = g_nStatusTopMargin - g_nStatusBottomMargin;
    status->setGeometry(status->x(), h - g_nStatusTopMargin, status->width(), statusHeight);
    QWidget* list = m_ctlServerList.GetWidget();
    list->setGeometry(list->x(), list->y(), list->width(), h - g_nListMargin - list->y());
}

void CBrowserDlg::OnSelchangeServerList() {
    m_btnRefresh.EnableWindow(m_ctlServerList.GetSelCount() > 0);
    m_btnDel.EnableWindow(m_ctlServerList.GetSelCount() > 0);
}

QMenu* CBrowserDlg::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const char* about = LoadString(IDS_ABOUTBOX);
    if (*about) {
        menu->addSeparator();
        QAction* action = menu->addAction(QString::fromLatin1(about));
        connect(action, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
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
    OnClose();
    QDialog::closeEvent(event);
}

void CBrowserDlg::done(int result) {
    // The window ends once, whichever route ends it. Escape may end it
    // while a command runs; that command stops as it does for the close box.
    if (!m_bEnded) {
        m_bEnded = true;
        g_bAbort = 1;
        OnDestroy();
    }
    QDialog::done(result);
}
