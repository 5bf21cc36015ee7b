// The server list's lines as rows of a table: each row keeps its line text
// and the id of what it stands for; the cells are asked of a function, so the
// columns show what the line's record holds now.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class CLineTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Row {
        QByteArray text;
        std::uint64_t id = 0;
    };
    // The data of one cell of a row for a role; an invalid QVariant for none.
    using Cell = std::function<QVariant(const Row& row, int column, int role)>;

    CLineTableModel(QStringList headings, Cell cell, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Row& At(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    int Count() const { return static_cast<int>(m_rows.size()); }
    // Inserts at row, announcing the one row, so a view keeps its place.
    void Insert(int row, Row line);
    void Remove(int row);
    // A new text for the row; its cells are asked anew.
    void SetText(int row, QByteArray text);
    // The row moves to the index to, announced as a move so that the
    // selection and the caret go with it.
    void Move(int from, int to);
    void Replace(std::vector<Row> rows);
    // Rows in a new order: the new row i is the old row from[i]. Persistent
    // indices (selection, caret) move with their rows.
    void Reorder(const std::vector<int>& from);

private:
    QStringList m_headings;
    Cell m_cell;
    std::vector<Row> m_rows;
};
