// The columns of the server table: their headings and what each cell of a
// line shows, read from the line's record in the store.
#pragma once

#include "platform/qt/LineTableModel.h"
#include "servers/ServerInfo.h"
#include "servers/ServerOrder.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include <functional>

struct CVarnContext;
class QTableView;

// One heading per SortColumn, in its order.
QStringList ServerColumnHeadings();
// When the line's server was last joined, in seconds since the epoch, for
// a list of the joined servers; 0 for a line that shows no join.
using JoinedWhen = std::function<std::int64_t(std::uint64_t id)>;
// Digits and addresses in the fixed font, so they line up; numbers right.
// The name of a joined server follows the time of the join; the line of the
// server that waited() names (a wait for a slot) is in italics, its name
// marked.
CLineTableModel::Cell ServerCells(const CVarnContext& ctx, const QFont& fixed,
                                  JoinedWhen joined = {}, std::function<ServerId()> waited = {});
// "2027-01-04 20:31", local time.
QString JoinTimeText(std::int64_t when);
// "NetQuake", "DarkPlaces", "QuakeWorld", or empty while unknown.
QString FamilyText(ProtocolFamily family);
// A route's hops as "a.b.c.d:port" joined by arrows.
QString RouteHopsText(const ServerRoute& route);
// The text a cell shows in full, which its tooltip repeats.
QString ServerCellText(const CServerInfo& info, SortColumn column, bool bCountBots);
// Room for what a column usually holds, in character cells of the fixed font.
void SetDefaultColumnWidths(QTableView* view, const QFont& fixed);
