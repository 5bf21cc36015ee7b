/*
 * Supplies the server table with its headings, cell contents and starting widths. ServerCells
 * returns a function that answers for one line, column and Qt role; it looks the record up by the
 * line's id at each call, so a cell follows the store and keeps no copy. ServerCellText makes the
 * text for both the cell and its tooltip. Headings and widths are matched to SortColumn by
 * position alone, so a change to that order has to be made in all of them.
 */
#include "ui/ServerColumns.h"

#include "app/Context.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/DisplayText.h"
#include "servers/MatchState.h"
#include "servers/PlayerCount.h"
#include "servers/QuakeName.h"
#include "servers/ServerList.h"
#include "ui/CountryFlags.h"
#include "ui/LockMark.h"
#include "ui/NameHtml.h"
#include "ui/RowMarks.h"

#include <QDateTime>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {
bool IsNumber(SortColumn column) {
    return column == SortColumn::Ping || column == SortColumn::Timeouts ||
           column == SortColumn::Players || column == SortColumn::Spectators;
}

// The number columns are all fixed as well; Address and Country are in the fixed font too but stay
// on the left.
bool IsFixed(SortColumn column) {
    return IsNumber(column) || column == SortColumn::Address || column == SortColumn::Country;
}

// Names that a column may be too narrow for.
bool IsName(SortColumn column) {
    // These columns get a tooltip that repeats their text in full.
    return column == SortColumn::Name || column == SortColumn::Map || column == SortColumn::Mod ||
           column == SortColumn::Mode || column == SortColumn::Match;
}
} // namespace

QStringList ServerColumnHeadings() {
    return {QStringLiteral("Ping"),        QStringLiteral("T/O"),      QStringLiteral("Address"),
            QStringLiteral("Server Name"), QStringLiteral("Map Name"), QStringLiteral("Players"),
            QStringLiteral("Mod"),         QStringLiteral("Protocol"), QStringLiteral("Spectators"),
            QStringLiteral("Mode"),        QStringLiteral("Match"),    QStringLiteral("Country")};
}

QString FamilyText(ProtocolFamily family) {
    switch (family) {
    case ProtocolFamily::NetQuake:
        return QStringLiteral("NetQuake");
    case ProtocolFamily::DarkPlacesText:
        return QStringLiteral("DarkPlaces");
    case ProtocolFamily::QuakeWorld:
        return QStringLiteral("QuakeWorld");
    case ProtocolFamily::Unknown:
        break;
    }
    return {};
}

QString ServerCellText(const CServerInfo& info, SortColumn column, bool bCountBots) {
    // A silent server still shows its ping, timeouts, address, protocol and country. The name
    // gives way to "No response" and the other columns go blank.
    const bool bSilent = info.m_bNoResponse != 0;
    switch (column) {
    case SortColumn::Ping:
        // A ping nothing has measured is no number to show; a faster way
        // through proxies follows the direct one.
        if (info.m_nPing == kUnmeasuredPing)
            return info.m_route.Empty() ? QString()
                                        : QStringLiteral("- \u2192 %1").arg(info.m_route.nTotalMs);
        // A direct ping of 80 with a route of 55 reads "80 → 55"; unmeasured, the same route reads
        // "- → 55".
        if (!info.m_route.Empty())
            return QStringLiteral("%1 \u2192 %2").arg(info.m_nPing).arg(info.m_route.nTotalMs);
        return QString::number(info.m_nPing);
    case SortColumn::Timeouts:
        return QString::number(info.m_nTimeouts);
    case SortColumn::Address:
        return QString::fromStdString(ServerText(info.m_addr));
    case SortColumn::Name:
        // A name sent in UTF-8 reads as UTF-8; colour codes are left out.
        return bSilent ? QStringLiteral("No response")
                       : QString::fromStdString(PlainName(info.m_strHostName, true));
    case SortColumn::Map:
        return bSilent ? QString() : ToDisplayText(info.m_strMapName.c_str());
    // Both counts are padded to two places, so " 3 of 16" lines up with "12 of 16" in the fixed
    // font.
    case SortColumn::Players:
        return bSilent ? QString()
                       : QStringLiteral("%1 of %2")
                             .arg(CountedPlayers(info, bCountBots), 2)
                             .arg(info.m_nMaxPlayers, 2);
    case SortColumn::Mod:
        return bSilent ? QString() : ToDisplayText(info.m_strModName.c_str());
    case SortColumn::Family:
        return FamilyText(info.m_family);
    case SortColumn::Spectators:
        // Only QuakeWorld tells of spectators.
        return bSilent || info.m_family != ProtocolFamily::QuakeWorld
                   ? QString()
                   : QStringLiteral("%1 of %2")
                         .arg(info.m_nSpectators, 2)
                         .arg(info.m_nMaxSpectators, 2);
    case SortColumn::Mode:
        return bSilent ? QString() : QString::fromStdString(MatchModeOf(info));
    case SortColumn::Match:
        return bSilent ? QString() : QString::fromStdString(MatchStatusOf(info));
    case SortColumn::Country:
        return QString::fromLatin1(info.m_szCountry);
    }
    // Reached by a column value that no case names, which leaves the cell empty.
    return {};
}

QString RouteHopsText(const ServerRoute& route) {
    QStringList hops;
    for (const ServerAddress& hop : route.hops)
        hops << QString::fromStdString(ServerText(hop));
    return hops.join(QStringLiteral(" \u2192 "));
}

QString JoinTimeText(std::int64_t when) {
    return QDateTime::fromSecsSinceEpoch(when).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

CLineTableModel::Cell ServerCells(const CVarnContext& ctx, const QFont& fixed, JoinedWhen joined,
                                  std::function<ServerId()> waited) {
    // The context is held by reference and has to outlive the returned function; the font and the
    // two callbacks are copied into it.
    return [&ctx, fixed, joined, waited](const CLineTableModel::Row& row, int n,
                                         int role) -> QVariant {
        const SortColumn column = SortColumnFromInt(n);
        const CServerInfo* info = ctx.servers.GetServer(row.id);
        if (!info) {
            // A line whose record has gone shows its own text once.
            if (role == Qt::DisplayRole && n == 0)
                return ToDisplayText(row.text.constData(),
                                     static_cast<std::size_t>(row.text.size()));
            // The other columns and roles of such a line stay empty.
            return {};
        }
        // Asked anew at each call, so the mark moves as soon as the wait does. Without a callback
        // no line counts as waited for.
        const bool bWaited = waited && waited() == row.id;
        switch (role) {
        case Qt::DisplayRole:
            if (column == SortColumn::Name) {
                // The text grows from the back: first the name, then the join time before it, then
                // the wait before both, as in "(waiting for a slot) 2027-01-04 20:31  Name".
                QString text = ServerCellText(*info, column, ctx.settings.CountBots != 0);
                if (joined)
                    if (const std::int64_t when = joined(row.id))
                        text = JoinTimeText(when) + QStringLiteral("  ") + text;
                if (bWaited)
                    text = QStringLiteral("(waiting for a slot) ") + text;
                return text;
            }
            return ServerCellText(*info, column, ctx.settings.CountBots != 0);
        case Qt::ToolTipRole:
            if (column == SortColumn::Players && !info->m_bNoResponse) {
                const QString lock = LockMarkText(*info);
                // An invalid QVariant tells the view that there is no tooltip.
                return lock.isEmpty() ? QVariant() : QVariant(lock);
            }
            // Not tied to an answer: the route is told for a silent server too.
            if (column == SortColumn::Ping && !info->m_route.Empty())
                return QStringLiteral("%1 ms via %2")
                    .arg(info->m_route.nTotalMs)
                    .arg(RouteHopsText(info->m_route));
            if (IsName(column) && !info->m_bNoResponse) {
                // The server's name as the game draws it, in its colours.
                if (column == SortColumn::Name)
                    if (QString html = ColouredNameHtml(info->m_strHostName, true); !html.isEmpty())
                        return html;
                // Serves the other name columns, and also a server name without colours, for which
                // ColouredNameHtml gives an empty string.
                const QString text = ServerCellText(*info, column, ctx.settings.CountBots != 0);
                return text.isEmpty() ? QVariant() : QVariant(text);
            }
            return {};
        case Qt::DecorationRole:
            // The marks stand before the name, where the eye reads a row.
            if (column == SortColumn::Name && RowMarkOf(*info) != RowMark::None)
                return RowMarkIcon(RowMarkOf(*info));
            // The lock beside the count that it bars.
            if (column == SortColumn::Players && !info->m_bNoResponse)
                if (const QIcon lock = LockMarkIcon(*info); !lock.isNull())
                    return lock;
            if (column == SortColumn::Country) {
                const QIcon flag = CountryFlag(info->m_szCountry);
                // A country without a flag picture gives no decoration at all, and its code stands
                // alone.
                return flag.isNull() ? QVariant() : QVariant(flag);
            }
            return {};
        case Qt::FontRole:
            // The line waited for needs a font in every column to carry the italics. On other
            // lines the columns that are not fixed return nothing and keep the view's own font.
            if (bWaited) {
                QFont font = IsFixed(column) ? fixed : DialogFont();
                font.setItalic(true);
                return font;
            }
            return IsFixed(column) ? QVariant(fixed) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::Alignment(IsNumber(column) ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter);
        default:
            return {};
        }
    };
}

// A width is a number of characters times the character width, plus two digits of padding. With
// digits 8 pixels wide, Ping gets 5 * 8 + 16 = 56. Columns in the view's own font go by its
// average character, so a long name can still be cut off.
void SetDefaultColumnWidths(QTableView* view, const QFont& fixed) {
    const int cell = QFontMetrics(fixed).horizontalAdvance(QLatin1Char('0'));
    const int text = QFontMetrics(view->font()).averageCharWidth();
    const int pad = 2 * cell;
    const int widths[kSortColumnCount] = {5 * cell + pad,  3 * cell + pad,  21 * cell + pad,
                                          24 * text + pad, 10 * text + pad, 8 * cell + pad,
                                          8 * text + pad,  10 * text + pad, 8 * cell + pad,
                                          6 * text + pad,  11 * text + pad, 2 * cell + 16 + pad};
    for (int i = 0; i < kSortColumnCount; ++i)
        view->horizontalHeader()->resizeSection(i, widths[i]);
}
