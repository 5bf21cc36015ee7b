// The main window's place, size and layout: restored from the profile as the
// window opens, kept there as it closes; a first start without any takes a
// good share of the screen.
#include "app/Context.h"
#include "app/Settings.h"
#include "app/ViewKeys.h"
#include "platform/qt/DialogUnits.h"
#include "ui/BrowserDlg.h"
#include "ui/ServerColumns.h"
#include "ui/ServerDetailsDlg.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

namespace {
// A first window of four fifths of the screen each way: room for every
// column and a few dozen servers, with the desktop still in sight.
constexpr int kShareNum = 4;
constexpr int kShareDen = 5;
// A window manager's frame, before the real one is known.
constexpr int kFrameGuessSide = 8;
constexpr int kFrameGuessTop = 32;

QByteArray FromProfileText(const std::string& text) {
    return QByteArray::fromBase64(QByteArray::fromStdString(text));
}
} // namespace

void CBrowserDlg::RestoreWindowPlace() {
    const Settings& s = m_ctx.settings;
    const ViewLayout layout = LoadViewLayout();
    QHeaderView* header = ServerTable()->horizontalHeader();
    // The columns that wait for a server to tell of them keep waiting.
    const int waiting[] = {static_cast<int>(SortColumn::Family), static_cast<int>(SortColumn::Mode),
                           static_cast<int>(SortColumn::Match),
                           static_cast<int>(SortColumn::Spectators),
                           static_cast<int>(SortColumn::Country)};
    constexpr int kWaiting = static_cast<int>(sizeof waiting / sizeof waiting[0]);
    bool bHidden[kWaiting];
    for (int i = 0; i < kWaiting; ++i)
        bHidden[i] = header->isSectionHidden(waiting[i]);
    if (!layout.columns.empty() && !header->restoreState(FromProfileText(layout.columns)))
        SetDefaultColumnWidths(ServerTable(), MainWindowFont());
    // Which columns show, which one sorts and which one takes the spare
    // width are the window's business, not the kept state's.
    for (int i = 0; i < kWaiting; ++i)
        header->setSectionHidden(waiting[i], bHidden[i]);
    header->setStretchLastSection(false);
    for (int i = 0; i < kSortColumnCount; ++i)
        header->setSectionResizeMode(i, i == static_cast<int>(SortColumn::Name)
                                            ? QHeaderView::Stretch
                                            : QHeaderView::Interactive);
    header->setSortIndicator(static_cast<int>(SortColumnFromInt(m_ctx.settings.SortColumn)),
                             m_ctx.settings.SortDescending ? Qt::DescendingOrder
                                                           : Qt::AscendingOrder);
    m_nPaneHeight = layout.nPaneHeight;
    m_bDetailsWanted = layout.bDetailsShown;
    m_bFirstPlace = s.WindowW <= 0 || s.WindowH <= 0;
    if (m_bFirstPlace)
        FirstWindowSize();
    else
        resize(std::max(s.WindowW, minimumWidth()), std::max(s.WindowH, minimumHeight()));
    if (layout.bMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // The place is the frame's, known once the window is made: a window
    // open already is placed now, one still to be shown as it shows.
    m_bPlaceRead = true;
    if (isVisible()) {
        m_bPlaced = true;
        PlaceAndLayOut();
    }
}

void CBrowserDlg::PlaceAndLayOut() {
    const Settings& s = m_ctx.settings;
    if (m_bFirstPlace) {
        const QScreen* screen = this->screen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            const QMargins frame = FrameMargins();
            move(room.left() + (room.width() - width() - frame.left() - frame.right()) / 2,
                 room.top() + (room.height() - height() - frame.top() - frame.bottom()) / 2);
        }
    } else if (QGuiApplication::screenAt(QPoint(s.WindowX + 16, s.WindowY + 16))) {
        // A place on a screen that has gone since is not kept.
        move(s.WindowX, s.WindowY);
    }
    KeepOnScreen();
    RestoreDetailsPane();
}

void CBrowserDlg::FirstWindowSize() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameMargins();
    const int roomW = room.width() - frame.left() - frame.right();
    const int roomH = room.height() - frame.top() - frame.bottom();
    // Wide enough for every column at its width, where the screen allows.
    const QHeaderView* header = ServerTable()->horizontalHeader();
    int columns = 0;
    for (int i = 0; i < header->count(); ++i)
        columns += header->isSectionHidden(i) ? 0 : header->sectionSize(i);
    const int needed = columns + width() - ServerTable()->viewport()->width() +
                       ServerTable()->verticalScrollBar()->sizeHint().width();
    const int w = std::clamp(std::max(roomW * kShareNum / kShareDen, needed),
                             std::min(minimumWidth(), roomW), roomW);
    const int h =
        std::clamp(roomH * kShareNum / kShareDen, std::min(minimumHeight(), roomH), roomH);
    resize(w, h);
}

QMargins CBrowserDlg::FrameMargins() const {
    // The frame is the window manager's and known once the window shows;
    // before that, room for a usual one.
    const QRect f = frameGeometry();
    const QRect g = geometry();
    if (f.size() == g.size())
        return QMargins(kFrameGuessSide, kFrameGuessTop, kFrameGuessSide, kFrameGuessSide);
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}

void CBrowserDlg::KeepOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen || isMaximized() || isFullScreen())
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameMargins();
    const int w = std::min(width(), room.width() - frame.left() - frame.right());
    const int h = std::min(height(), room.height() - frame.top() - frame.bottom());
    if (w != width() || h != height())
        resize(std::max(w, 1), std::max(h, 1));
    QRect f = frameGeometry();
    int dx = 0;
    int dy = 0;
    if (f.right() > room.right())
        dx = room.right() - f.right();
    if (f.left() + dx < room.left())
        dx = room.left() - f.left();
    if (f.bottom() > room.bottom())
        dy = room.bottom() - f.bottom();
    if (f.top() + dy < room.top())
        dy = room.top() - f.top();
    if (dx || dy)
        move(x() + dx, y() + dy);
}

void CBrowserDlg::RestoreDetailsPane() {
    if (m_bDetailsWanted && !m_pDetails->isVisible())
        ShowDetailsPane();
}

void CBrowserDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once laid out: the pane's height is shared with the list's.
    if (!event->spontaneous() && m_bPlaceRead && !m_bPlaced) {
        m_bPlaced = true;
        PlaceAndLayOut();
    }
}

void CBrowserDlg::KeepWindowPlace() {
    // A maximized window keeps the place it returns to; the place is the
    // frame's, as pos() gives it and move() takes it.
    const bool bMaximized = isMaximized() && normalGeometry().isValid();
    const QRect normal = bMaximized ? normalGeometry() : geometry();
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    const QPoint place = bMaximized ? normal.topLeft() - frameOffset : pos();
    m_ctx.settings.WindowX = place.x();
    m_ctx.settings.WindowY = place.y();
    m_ctx.settings.WindowW = normal.width();
    m_ctx.settings.WindowH = normal.height();
    ViewLayout layout;
    layout.columns = ServerTable()->horizontalHeader()->saveState().toBase64().toStdString();
    if (m_pDetails->isVisible())
        m_nPaneHeight = m_pSplitter->sizes().value(1);
    layout.nPaneHeight = m_nPaneHeight;
    layout.bDetailsShown = m_pDetails->isVisible();
    layout.bMaximized = bMaximized;
    SaveWindowPlaceAndLayout(m_ctx.settings, layout);
}
