/*
 * Keeps text lines with their ids sorted in a table view and hides those a filter turns down. Rows
 * live in the model, the order and filter here, and the hidden marks and selection in the view,
 * which tracks hiding by row number. Adding or updating a line finds its place by binary search,
 * which relies on the other rows being in the current order already. Once rows have been added,
 * moved or replaced, the filter is applied to them again.
 */
#include "platform/qt/LineTable.h"

#include "platform/os/BoundedText.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {
// Byte-wise, so a blank sorts before every digit whatever the locale.
bool ByteLess(const QByteArray& a, const QByteArray& b) {
    // Only the shared length is compared, and on a tie the shorter text comes first. A blank is 32
    // and the digit 1 is 49, so a 9 padded with a blank sorts before 10, which it would not do
    // unpadded.
    const int n = static_cast<int>(std::min(a.size(), b.size()));
    const int c = std::memcmp(a.constData(), b.constData(), static_cast<std::size_t>(n));
    return c < 0 || (c == 0 && a.size() < b.size());
}
} // namespace

QTableView* CLineTable::View() const {
    return qobject_cast<QTableView*>(m_pWidget);
}

// Null when the widget is missing, is no table view or holds another model. A model therefore
// implies a view, which is why the other methods test the model alone before using View().
CLineTableModel* CLineTable::Model() const {
    QTableView* view = View();
    return view ? qobject_cast<CLineTableModel*>(view->model()) : nullptr;
}

// A custom order must be a strict one, false for equal lines, since both the sorts and the binary
// searches depend on it. The Line it gets points into the row's own bytes.
bool CLineTable::Before(const CLineTableModel::Row& a, const CLineTableModel::Row& b) const {
    if (!m_order)
        return ByteLess(a.text, b.text);
    return m_order(Line{a.text.constData(), a.id}, Line{b.text.constData(), b.id});
}

bool CLineTable::Passes(const CLineTableModel::Row& row) const {
    return !m_shown || m_shown(Line{row.text.constData(), row.id});
}

// Needs a model and a valid row; callers check both. A row about to be hidden is deselected first,
// so it does not come back selected when the filter lets it through again.
void CLineTable::ApplyShown(int row) const {
    QTableView* view = View();
    const bool bShown = Passes(Model()->At(row));
    if (!bShown && view->selectionModel()->isRowSelected(row, {}))
        view->selectionModel()->select(Model()->index(row, 0),
                                       QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // Equality here means the view disagrees with the filter, so rows that are already right are
    // left untouched.
    if (view->isRowHidden(row) == bShown)
        view->setRowHidden(row, !bShown);
}

// Returns the row where the line landed, even if the filter hides it there, or -1 without a model
// or text.
int CLineTable::AddString(const char* line, std::uint64_t id) {
    CLineTableModel* model = Model();
    if (!model || !line)
        return -1;
    CLineTableModel::Row row{QByteArray(line), id};
    // Finds the first row that must come after the new one, so equal lines keep their order of
    // arrival. Adding b to a, b, b, c tries row 2 (lo becomes 3), then row 3 (hi becomes 3), and
    // inserts at 3.
    int lo = 0;
    int hi = model->Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Before(row, model->At(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    model->Insert(lo, std::move(row));
    ApplyShown(lo);
    return lo;
}

// Replaces the text but keeps the id, then moves the line to its new place and returns that row.
int CLineTable::UpdateString(int index, const char* line) {
    CLineTableModel* model = Model();
    if (!model || !line || index < 0 || index >= model->Count())
        return -1;
    model->SetText(index, QByteArray(line));
    // After every other line that does not come after it, as AddString has it.
    const CLineTableModel::Row& row = model->At(index);
    // Views the list as if the changed line were taken out, because that line may now be out of
    // order and would mislead the search. With index 1 of five rows, positions 0 to 3 stand for
    // rows 0, 2, 3 and 4.
    const auto other = [&](int i) -> const CLineTableModel::Row& {
        return model->At(i < index ? i : i + 1);
    };
    int lo = 0;
    int hi = model->Count() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Before(row, other(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    // The position found counts the other lines only, so it is the row the line has once it has
    // left its old place. The row reference above is not used after this.
    model->Move(index, lo);
    // Hidden rows are the view's row numbers, which moved between the two.
    for (int i = std::min(index, lo); i <= std::max(index, lo); ++i)
        ApplyShown(i);
    return lo;
}

void CLineTable::SetOrder(Order order) {
    m_order = std::move(order);
    CLineTableModel* model = Model();
    if (!model)
        return;
    // Sorts row numbers instead of rows: for c, a, b the result is 1, 2, 0, the old rows in their
    // new sequence. The stable sort leaves lines the order holds equal as they were.
    std::vector<int> from(static_cast<std::size_t>(model->Count()));
    std::iota(from.begin(), from.end(), 0);
    std::stable_sort(from.begin(), from.end(),
                     [&](int a, int b) { return Before(model->At(a), model->At(b)); });
    model->Reorder(from);
    // Hidden rows belong to the view's row numbers, which have moved.
    for (int i = 0; i < model->Count(); ++i)
        ApplyShown(i);
}

// Rows stay in the model when hidden, so indices and GetCount do not change with the filter. An
// empty filter shows everything.
void CLineTable::SetShownFilter(Shown shown) {
    m_shown = std::move(shown);
    CLineTableModel* model = Model();
    if (!model)
        return;
    for (int i = 0; i < model->Count(); ++i)
        ApplyShown(i);
}

bool CLineTable::IsLineShown(int index) const {
    const CLineTableModel* model = Model();
    return model && index >= 0 && index < model->Count() && !View()->isRowHidden(index);
}

int CLineTable::GetShownCount() const {
    const CLineTableModel* model = Model();
    int n = 0;
    for (int i = 0; model && i < model->Count(); ++i)
        n += View()->isRowHidden(i) ? 0 : 1;
    return n;
}

// Returns 0 for a bad index, which cannot be told from a line whose id is 0.
std::uint64_t CLineTable::GetItemId(int index) const {
    const CLineTableModel* model = Model();
    if (!model || index < 0 || index >= model->Count())
        return 0;
    return model->At(index).id;
}

// Searches from the top and hidden lines are included; if an id occurs twice, the first row wins.
int CLineTable::FindId(std::uint64_t id) const {
    const CLineTableModel* model = Model();
    for (int i = 0; model && i < model->Count(); ++i)
        if (model->At(i).id == id)
            return i;
    return -1;
}

// Sorts before handing the rows over, so the model takes them in one replacement instead of an
// insertion per line. Equal lines keep the order they had in the argument.
void CLineTable::ResetLines(std::vector<std::pair<std::string, std::uint64_t>> lines) {
    CLineTableModel* model = Model();
    if (!model)
        return;
    std::vector<CLineTableModel::Row> rows;
    rows.reserve(lines.size());
    for (auto& [text, id] : lines)
        rows.push_back({QByteArray(text.data(), static_cast<qsizetype>(text.size())), id});
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const auto& a, const auto& b) { return Before(a, b); });
    model->Replace(std::move(rows));
    for (int i = 0; i < model->Count(); ++i)
        ApplyShown(i);
}

// The buffer must hold kLineBufferSize bytes. The length returned is that of the copy, so it
// reflects any cut.
int CLineTable::GetText(int index, char* buffer) const {
    const CLineTableModel* model = Model();
    if (!model || index < 0 || index >= model->Count()) {
        if (buffer)
            buffer[0] = '\0';
        return -1;
    }
    CopyText(buffer, kLineBufferSize, model->At(index).text.constData());
    return static_cast<int>(std::strlen(buffer));
}

int CLineTable::GetCount() const {
    const CLineTableModel* model = Model();
    return model ? model->Count() : 0;
}

void CLineTable::ResetContent() {
    if (CLineTableModel* model = Model())
        model->Replace({});
}

// Returns how many lines are left, not the row removed.
int CLineTable::DeleteString(int index) {
    CLineTableModel* model = Model();
    if (!model || index < 0 || index >= model->Count())
        return -1;
    model->Remove(index);
    return model->Count();
}

// Skips hidden rows, as SetSel can mark a line that the filter keeps out of sight.
int CLineTable::GetSelCount() const {
    const CLineTableModel* model = Model();
    if (!model)
        return 0;
    int n = 0;
    for (const QModelIndex& index : View()->selectionModel()->selectedRows())
        n += View()->isRowHidden(index.row()) ? 0 : 1;
    return n;
}

int CLineTable::GetSelItems(int nMax, int* indices) const {
    const CLineTableModel* model = Model();
    if (!model || !indices)
        return 0;
    std::vector<int> rows;
    for (const QModelIndex& index : View()->selectionModel()->selectedRows())
        if (!View()->isRowHidden(index.row()))
            rows.push_back(index.row());
    // The selection model gives rows in no promised order; sorting them first makes a small nMax
    // keep the topmost ones.
    std::sort(rows.begin(), rows.end());
    const int n = std::min(nMax, static_cast<int>(rows.size()));
    std::copy_n(rows.begin(), n, indices);
    return n;
}

// A list with lines but no current row reports 0, so -1 means there are no lines at all.
int CLineTable::GetCaretIndex() const {
    const CLineTableModel* model = Model();
    if (!model || model->Count() == 0)
        return -1;
    const int row = View()->currentIndex().row();
    return row < 0 ? 0 : row;
}

// NoUpdate moves the current row and leaves the selection as it is.
void CLineTable::SetCaretIndex(int index) {
    CLineTableModel* model = Model();
    if (model && index >= 0 && index < model->Count())
        View()->selectionModel()->setCurrentIndex(model->index(index, 0),
                                                  QItemSelectionModel::NoUpdate);
}

// An index of -1 applies to all lines, hidden ones included; other indices out of range are
// ignored.
void CLineTable::SetSel(int index, bool bSelect) {
    CLineTableModel* model = Model();
    if (!model || model->Count() == 0)
        return;
    const auto flag = (bSelect ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                      QItemSelectionModel::Rows;
    QItemSelectionModel* selection = View()->selectionModel();
    // A hidden line may be marked, but it never counts until it shows again.
    if (index == -1)
        selection->select(QItemSelection(model->index(0, 0), model->index(model->Count() - 1, 0)),
                          flag);
    else if (index >= 0 && index < model->Count())
        selection->select(model->index(index, 0), flag);
}

// Reports the mark alone, so a hidden line that was marked gives true here though GetSelCount
// leaves it out.
bool CLineTable::GetSel(int index) const {
    const CLineTableModel* model = Model();
    return model && index >= 0 && index < model->Count() &&
           View()->selectionModel()->isRowSelected(index, {});
}
