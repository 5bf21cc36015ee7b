/*
 * Holds the rows behind a Qt table view and announces each change to them with the signals that
 * fit it, so persistent indices such as the selection follow their rows. Only the headings and
 * each row's text and id are stored here; what a cell shows comes from the m_cell function when a
 * view asks for it. Insert clamps its position into range, while Remove, SetText and Move ignore
 * an index out of range and Reorder a list of the wrong length.
 */
#include "platform/qt/LineTableModel.h"

#include <algorithm>

CLineTableModel::CLineTableModel(QStringList headings, Cell cell, QObject* parent)
    : QAbstractTableModel(parent), m_headings(std::move(headings)), m_cell(std::move(cell)) {}

int CLineTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : Count();
}

int CLineTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant CLineTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() || !m_cell)
        return {};
    return m_cell(At(index.row()), index.column(), role);
}

QVariant CLineTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headings[section];
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Sort by %1").arg(m_headings[section]);
    return {};
}

Qt::ItemFlags CLineTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void CLineTableModel::Insert(int row, Row line) {
    row = std::clamp(row, 0, Count());
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, std::move(line));
    endInsertRows();
}

void CLineTableModel::Remove(int row) {
    if (row < 0 || row >= Count())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void CLineTableModel::SetText(int row, QByteArray text) {
    if (row < 0 || row >= Count())
        return;
    m_rows[static_cast<std::size_t>(row)].text = std::move(text);
    // The whole row is announced, since the cell function may use the text for any column.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CLineTableModel::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // The destination counts the rows as they are before the move.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return;
    // The rotation shifts the rows in between by one place: moving 1 to 3 in A B C D gives A C D
    // B.
    const auto first = m_rows.begin();
    if (to > from)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    endMoveRows();
}

void CLineTableModel::Replace(std::vector<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CLineTableModel::Reorder(const std::vector<int>& from) {
    if (from.size() != m_rows.size())
        return;
    // Views may make persistent indices in answer to this signal, so the list of them is read only
    // after it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of from, which must name each old row once: from {2, 0, 1} gives to {1, 2, 0},
    // so an index on old row 2 goes to row 0.
    std::vector<int> to(from.size());
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        rows.push_back(std::move(m_rows[static_cast<std::size_t>(from[i])]));
        to[static_cast<std::size_t>(from[i])] = static_cast<int>(i);
    }
    m_rows = std::move(rows);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(this->index(to[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
