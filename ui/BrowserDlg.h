// The main window: command buttons, the quick filter, the server table with
// the details pane below it, progress bar and status line.
#pragma once

#include "app/Views.h"
#include "platform/qt/LineTable.h"
#include "platform/qt/ProgressCtrl.h"
#include "platform/qt/Wnd.h"
#include "servers/ServerOrder.h"
#include "servers/WaysIn.h"
#include "ui/WindowActions.h"

#include <QDialog>
#include <QIcon>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class CDetailsPane;
class CFriendsTray;
struct CVarnContext;
class CInputBlocker;
class CServerDetailsDlg;
class CLinkReceiver;
class CSlotWaiter;
class CWindowKeys;
class CWindowPlace;
class QLineEdit;
class QMenu;
class CWatch;
class QLabel;
class QPoint;
class QSplitter;
class QTableView;
class QTimer;

class CBrowserDlg : public QDialog, public CWnd, public IBrowserView, public IWindowActions {
    Q_OBJECT

public:
    // Every command, the watch and the details pane keep time by the clock
    // given, and share the window's one query pace on it.
    explicit CBrowserDlg(CVarnContext& ctx, const IClock& clock = RealClock(),
                         QWidget* parent = nullptr);
    ~CBrowserDlg() override;

    // Initialises the window, then runs it modally.
    int DoModal();
    bool OnInitDialog();

    // Commands.
    void OnStart();
    void OnRefresh() override;
    void OnConfigure();
    void OnAdd();
    void OnDel() override;
    void OnLoad();
    void OnSave();
    void OnDblclkServerList() override;
    // Spectate or watch the stream of the chosen line's server, where it
    // offers that way in; Join as a double click.
    void OnEnterWay(WayIn way) override;
    // The menu's "Join when a slot frees" for the caret's full server: waits
    // beside the window (Escape or the menu's Stop waiting ends it), then
    // joins.
    void OnJoinWhenSlotFrees() override;
    // Joins the caret's QuakeWorld server through the proxies of its route.
    void OnJoinViaRoute() override;
    // Join in a notification of friends: the server's line is chosen and
    // joined as a double click would, while no command runs.
    void JoinFromNotice(ServerId id);
    void OnStopSlotWait() override;
    void OnSelchangeServerList();
    // The About box, from the window's context menu.
    void OnAbout();
    void OnClose();
    void OnDestroy();

    // Hides the buttons that would start another command while one runs.
    void ShowButtons(bool bShow);

    // The views that the commands drive.
    int ShowLine(ServerId id, const char* line) override;
    void RemoveLine(int index) override;
    int UpdateLine(int index, const char* line) override;
    void ClearLines() override;
    void ReplaceLines(std::vector<std::pair<std::string, ServerId>> lines) override;
    void ShowJoinedLines(std::vector<JoinedLine> lines) override;
    // When the line's server was joined while the joined servers are shown,
    // else 0.
    std::int64_t JoinedWhen(ServerId id) const;
    int LineCount() const override;
    ServerId ServerOfLine(int index) const override;
    std::vector<int> SelectedLines() const override;
    int CaretLine() const override;
    void SelectLine(int index) override;
    void BeginBulkChange() override;
    void EndBulkChange() override;
    void ShowProgress(int nTotal) override;
    void StepProgress() override;
    void HideProgress() override;
    void SetStatusText(const char* text) override;
    void EnterBusy() override;
    void LeaveBusy() override;
    void EnableCommand(CommandButton button, bool bEnable) override;
    bool IsCommandEnabled(CommandButton button) const override;
    bool IsWindowOpen() const override;
    void SetInputBlocked(bool bBlocked) override;

    // The window's own context menu with the About entry.
    QMenu* CreateContextMenu();
    // The server list's menu: Connect, Refresh, Copy address, Delete.
    QMenu* CreateServerListMenu();
    // The addresses of the selected lines, one a line, to the clipboard.
    void OnCopyAddress() override;
    // Ctrl+D and the menu's Favourite: marks the selected servers, or
    // unmarks them when all are marked. Recent shows the joined servers; All
    // servers the whole list through the filter again.
    void OnFavourite() override;
    void OnRecent() override;
    void OnAllServers() override;
    void OnShowRelays() override;
    bool SelectionAllFavourites() const override;
    // Shows the details pane for the caret's chosen line; from then on it
    // follows the caret until it is hidden. Ctrl+I does the same.
    void OnDetails() override;
    // "Refresh every N minutes", while no command runs.
    CWatch* Watch() const { return m_pWatch; }
    CPacedClock& Clock() override { return m_clock; }
    // The one cursor over the window: busy while a command runs or input is
    // held back, else the arrow.
    WindowCursor Cursor() const { return m_cursor; }
    void SetWindowCursor(WindowCursor cursor);
    // The program's state that the window hands to every command.
    CVarnContext& Context() const { return m_ctx; }
    void WaitForSlot(ServerId id) override;
    // The wait for a slot beside the window.
    CSlotWaiter* SlotWait() const { return m_pSlotWait; }
    CLinkReceiver* Links() const { return m_pLinks; }
    // The friends playing in the tray, made when the window opens.
    CFriendsTray* FriendsTray() const { return m_pTray; }
    // The details pane below the list; hidden until asked for.
    CServerDetailsDlg* DetailsWindow() const { return m_pDetails; }
    QSplitter* ListSplitter() const { return m_pSplitter; }
    // The server table; its header sorts, resizes and moves the columns.
    QTableView* ServerTable() const;
    // The line an empty list shows: what Start does and where masters are set.
    QLabel* EmptyHint() const { return m_pEmptyHint; }
    // The text field above the list that hides the lines not containing it.
    QLineEdit* QuickFilter() const { return m_pQuickFilter; }
    // A click on a column heading: that column, or the other way round when
    // it already is the order. The choice is kept in the profile.
    void SortBy(SortColumn column);
    // The tooltip of a line: the record's server name in full, whether it is
    // a favourite, the friend on it and the player whose name the quick
    // filter found.
    QString LineToolTip(int index) const;
    // The line's favourite and friend marks and the player the quick filter
    // found, a line each; empty when it has none.
    QString LineMarks(int index) const;

    CButton m_btnSave;
    CButton m_btnLoad;
    CButton m_btnDel;
    CButton m_btnAdd;
    CButton m_btnRefresh;
    CButton m_btnQuit;
    CButton m_btnConfigure;
    CButton m_btnStart;
    CProgressCtrl m_ctlProgress;
    CEdit m_ctlStatus;
    CLineTable m_ctlServerList;
    QIcon m_hIcon;

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a close that came while a command ran is to be finished.
    enum class PendingClose { None, CloseBox, Done };

    void ApplySortOrder();
    void ApplyQuickFilter();
    void ApplyQuickFilterToLines();
    void FitEmptyHint();
    // Selects the record's line alone and scrolls it into view.
    void SelectRecordLine(const CServerInfo* info);
    // Ends the window for a close that had to wait for a command, once none
    // runs any more. Every handler that runs a command calls it afterwards.
    void FinishPendingClose();
    void CreateControls();
    // The wrappers the commands drive, on the controls made for them.
    void AttachControls();
    void ShowServerListMenu(const QPoint& viewportPos);
    CServerInfo* ChosenCaretRecord() const override;
    bool StopSlotWait() override;
    void DeleteIfOffered() override;
    ServerId WaitedServer() const override;
    // A shown details window moves to the caret's chosen server.
    void FollowCaretInDetails();
    void ConnectFromKeyboard() override;
    // Refresh and Del act on the selection: enabled while there is one.
    void UpdateSelectionButtons();
    int FirstShownLine(int from) const;
    // The row first in view and its place in the viewport, taken before the
    // lines change and given back after, so the rows in view stay in view
    // while a run adds, moves and removes lines; an empty id keeps nothing.
    struct TopRow {
        ServerId id = kNoServer;
        int offset = 0;
    };
    TopRow TopRowInView(ServerId moving) const;
    void KeepTopRow(const TopRow& top);
    // The protocol column shows once some server has told its family.
    void ShowFamilyColumnFor(ServerId id);
    // The details pane learns what the list learnt of its server.
    void FollowRecordInDetails(ServerId id);
    // Lets the table paint at most once a frame while lines pour in.
    void PacePaint();
    // The status line: the last status text, after the quick filter's count.
    void ShowStatusLine();
    // After lines came or went: the count and the empty list's hint follow.
    void LinesChanged();
    // The view's own order again, after the joined servers' order.
    void EndJoinedOrder();

    struct JoinedPlace {
        int rank = 0; // 0 for the latest join
        std::int64_t when = 0;
    };
    // The joined servers while they are shown in their own order; empty
    // otherwise.
    std::unordered_map<ServerId, JoinedPlace> m_joined;

    QSplitter* m_pSplitter = nullptr;
    std::unique_ptr<CDetailsPane> m_pPane;
    std::unique_ptr<CWindowPlace> m_pPlace;
    static constexpr int kPaintPaceMs = 40;
    QTimer* m_pPaintPace = nullptr;
    bool m_bPaintHeld = false;
    QLabel* m_pEmptyHint = nullptr;
    std::string m_statusText;
    bool m_bStatusCountDue = false;
    QLineEdit* m_pQuickFilter = nullptr;
    CWatch* m_pWatch = nullptr;
    CSlotWaiter* m_pSlotWait = nullptr;
    CLinkReceiver* m_pLinks = nullptr;
    CFriendsTray* m_pTray = nullptr;
    QByteArray m_quickFilterText;
    bool m_bEnded = false;
    CInputBlocker* m_pInputBlocker = nullptr;
    CWindowKeys* m_pKeys = nullptr;
    CServerDetailsDlg* m_pDetails = nullptr;
    WindowCursor m_cursor = WindowCursor::None;
    WindowCursor m_cursorBeforeBlock = WindowCursor::Arrow;
    bool m_bCloseConfirmed = false;
    PendingClose m_pendingClose = PendingClose::None;
    int m_nPendingResult = 0;
    // When Stop was last pressed: a Start right after it is a double click.
    std::optional<TimePoint> m_stopPressedAt;
    CVarnContext& m_ctx;
    CPacedClock m_clock;
};
