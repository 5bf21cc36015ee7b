// The columns of the server table: their headings and what each cell of a
// line shows, read from the line's record in the store.
#pragma once

#include "platform/qt/LineTableModel.h"
#include "servers/ServerInfo.h"
#include "servers/ServerOrder.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QTableView;

// One heading per SortColumn, in its order.
QStringList ServerColumnHeadings();
// Digits and addresses in the fixed font, so they line up; numbers right.
// The line of the server that waited() names (a wait for a slot) is in
// italics, its name marked.
CLineTableModel::Cell ServerCells(const QFont& fixed, std::function<ServerId()> waited = {});
// "NetQuake", "DarkPlaces", "QuakeWorld", or empty while unknown.
QString FamilyText(ProtocolFamily family);
// The text a cell shows in full, which its tooltip repeats.
QString ServerCellText(const CServerInfo& info, SortColumn column);
// Room for what a column usually holds, in character cells of the fixed font.
void SetDefaultColumnWidths(QTableView* view, const QFont& fixed);
