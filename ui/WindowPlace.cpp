#include "ui/WindowPlace.h"

#include "app/Settings.h"
#include "app/ViewKeys.h"
#include "platform/qt/DialogUnits.h"
#include "ui/DetailsPane.h"
#include "ui/ServerColumns.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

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

CWindowPlace::CWindowPlace(Settings& settings, QWidget& window, QTableView& table,
                           CDetailsPane& pane)
    : m_settings(settings), m_window(window), m_table(table), m_pane(pane) {}

void CWindowPlace::Restore() {
    const Settings& s = m_settings;
    const ViewLayout layout = LoadViewLayout();
    QHeaderView* header = m_table.horizontalHeader();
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
        SetDefaultColumnWidths(&m_table, MainWindowFont());
    // Which columns show, which one sorts and which one takes the spare
    // width are the window's business, not the kept state's.
    for (int i = 0; i < kWaiting; ++i)
        header->setSectionHidden(waiting[i], bHidden[i]);
    header->setStretchLastSection(false);
    for (int i = 0; i < kSortColumnCount; ++i)
        header->setSectionResizeMode(i, i == static_cast<int>(SortColumn::Name)
                                            ? QHeaderView::Stretch
                                            : QHeaderView::Interactive);
    header->setSortIndicator(static_cast<int>(SortColumnFromInt(m_settings.SortColumn)),
                             m_settings.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_pane.SetKept(layout.nPaneHeight, layout.bDetailsShown);
    m_bFirstPlace = s.WindowW <= 0 || s.WindowH <= 0;
    if (m_bFirstPlace)
        FirstWindowSize();
    else
        m_window.resize(std::max(s.WindowW, m_window.minimumWidth()),
                        std::max(s.WindowH, m_window.minimumHeight()));
    if (layout.bMaximized)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    // The place is the frame's, known once the window is made: a window
    // open already is placed now, one still to be shown as it shows.
    m_bPlaceRead = true;
    if (m_window.isVisible()) {
        m_bPlaced = true;
        PlaceAndLayOut();
    }
}

void CWindowPlace::PlaceAndLayOut() {
    const Settings& s = m_settings;
    if (m_bFirstPlace) {
        const QScreen* screen = m_window.screen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            const QMargins frame = FrameMargins();
            m_window.move(
                room.left() + (room.width() - m_window.width() - frame.left() - frame.right()) / 2,
                room.top() +
                    (room.height() - m_window.height() - frame.top() - frame.bottom()) / 2);
        }
    } else if (QGuiApplication::screenAt(QPoint(s.WindowX + 16, s.WindowY + 16))) {
        // A place on a screen that has gone since is not kept.
        m_window.move(s.WindowX, s.WindowY);
    }
    KeepOnScreen();
    m_pane.RestoreShown();
}

void CWindowPlace::FirstWindowSize() {
    const QScreen* screen =
        m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameMargins();
    const int roomW = room.width() - frame.left() - frame.right();
    const int roomH = room.height() - frame.top() - frame.bottom();
    // Wide enough for every column at its width, where the screen allows.
    const QHeaderView* header = m_table.horizontalHeader();
    int columns = 0;
    for (int i = 0; i < header->count(); ++i)
        columns += header->isSectionHidden(i) ? 0 : header->sectionSize(i);
    const int needed = columns + m_window.width() - m_table.viewport()->width() +
                       m_table.verticalScrollBar()->sizeHint().width();
    const int w = std::clamp(std::max(roomW * kShareNum / kShareDen, needed),
                             std::min(m_window.minimumWidth(), roomW), roomW);
    const int h =
        std::clamp(roomH * kShareNum / kShareDen, std::min(m_window.minimumHeight(), roomH), roomH);
    m_window.resize(w, h);
}

QMargins CWindowPlace::FrameMargins() const {
    // The frame is the window manager's and known once the window shows;
    // before that, room for a usual one.
    const QRect f = m_window.frameGeometry();
    const QRect g = m_window.geometry();
    if (f.size() == g.size())
        return QMargins(kFrameGuessSide, kFrameGuessTop, kFrameGuessSide, kFrameGuessSide);
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}

void CWindowPlace::KeepOnScreen() {
    const QScreen* screen = m_window.screen();
    if (!screen || m_window.isMaximized() || m_window.isFullScreen())
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameMargins();
    const int w = std::min(m_window.width(), room.width() - frame.left() - frame.right());
    const int h = std::min(m_window.height(), room.height() - frame.top() - frame.bottom());
    if (w != m_window.width() || h != m_window.height())
        m_window.resize(std::max(w, 1), std::max(h, 1));
    QRect f = m_window.frameGeometry();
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
        m_window.move(m_window.x() + dx, m_window.y() + dy);
}

void CWindowPlace::Shown() {
    // Once laid out: the pane's height is shared with the list's.
    if (m_bPlaceRead && !m_bPlaced) {
        m_bPlaced = true;
        PlaceAndLayOut();
    }
}

void CWindowPlace::Keep() {
    // A maximized window keeps the place it returns to; the place is the
    // frame's, as pos() gives it and move() takes it.
    const bool bMaximized = m_window.isMaximized() && m_window.normalGeometry().isValid();
    const QRect normal = bMaximized ? m_window.normalGeometry() : m_window.geometry();
    const QPoint frameOffset = m_window.geometry().topLeft() - m_window.frameGeometry().topLeft();
    const QPoint place = bMaximized ? normal.topLeft() - frameOffset : m_window.pos();
    m_settings.WindowX = place.x();
    m_settings.WindowY = place.y();
    m_settings.WindowW = normal.width();
    m_settings.WindowH = normal.height();
    ViewLayout layout;
    layout.columns = m_table.horizontalHeader()->saveState().toBase64().toStdString();
    layout.nPaneHeight = m_pane.KeptHeight();
    layout.bDetailsShown = m_pane.IsShown();
    layout.bMaximized = bMaximized;
    SaveWindowPlaceAndLayout(m_settings, layout);
}
