// The server list as a table view over a CLineTableModel, driven line by line
// as a sorted list box is: a line is a row, hidden rows keep their indices,
// and the order and the shown-filter see a line's text and id.
#pragma once

#include "platform/qt/LineTableModel.h"
#include "platform/qt/Wnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QTableView;

class CLineTable : public CWnd {
public:
    struct Line {
        const char* text;
        std::uint64_t id; // what the line stands for, 0 for nothing
    };
    // True when a comes before b; a strict weak order.
    using Order = std::function<bool(const Line& a, const Line& b)>;
    // True when the line is shown.
    using Shown = std::function<bool(const Line& line)>;

    // Inserts the line after every line that does not come after it (in the
    // order set, byte-wise without one) and returns its index.
    int AddString(const char* line, std::uint64_t id = 0);
    // A new text for the line, which then moves to its sorted place among
    // the others (its record may have moved it as much as its text); its
    // selection and the caret go with it. Returns its index, -1 out of range.
    int UpdateString(int index, const char* line);
    // The order from now on; the lines are sorted again at once, equal ones
    // keeping their places, the selection and the caret kept.
    void SetOrder(Order order);
    // Hides the lines that the filter refuses, now and as they come; they
    // keep their indices. A line that hides leaves the selection.
    void SetShownFilter(Shown shown);
    bool IsLineShown(int index) const;
    int GetShownCount() const;
    std::uint64_t GetItemId(int index) const;
    // Replaces every line at once, in the order adding them would give.
    void ResetLines(std::vector<std::pair<std::string, std::uint64_t>> lines);
    // Copies the line into a 256-byte buffer; its length, or -1 out of range.
    int GetText(int index, char* buffer) const;
    int GetCount() const;
    void ResetContent();
    // Removes the line; returns the count left, or -1 out of range.
    int DeleteString(int index);
    // Hidden lines never count as selected.
    int GetSelCount() const;
    int GetSelItems(int nMax, int* indices) const;
    int GetCaretIndex() const;
    void SetCaretIndex(int index);
    // -1 selects or clears every line.
    void SetSel(int index, bool bSelect);
    bool GetSel(int index) const;
    // The index of the id's line, or -1.
    int FindId(std::uint64_t id) const;

    static constexpr int kLineBufferSize = 256;

    QTableView* View() const;
    CLineTableModel* Model() const;

private:
    bool Before(const CLineTableModel::Row& a, const CLineTableModel::Row& b) const;
    bool Passes(const CLineTableModel::Row& row) const;
    void ApplyShown(int row) const;

    Order m_order;
    Shown m_shown;
};
