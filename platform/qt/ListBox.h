// Sorted list box of text lines with extended selection.
#pragma once

#include "platform/qt/Wnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QListWidgetItem;

class CListBox : public CWnd {
public:
    // A line as the order and the shown-filter see it.
    struct Line {
        const char* text;
        std::uint64_t id; // what the line stands for, 0 for nothing
    };
    // True when a comes before b; a strict weak order.
    using Order = std::function<bool(const Line& a, const Line& b)>;
    // True when the line is shown.
    using Shown = std::function<bool(const Line& line)>;

    // Inserts the line after every line that does not come after it (in the
    // order set, byte-wise without one) and returns its index. The id rides
    // with the line and is never shown.
    int AddString(const char* line, std::uint64_t id = 0);
    // The order of every line from now on; the lines are sorted again at
    // once, equal ones keeping their places, the selection kept. Null gives
    // byte-wise order.
    void SetOrder(Order order);
    // Hides the lines that the filter refuses, now and as they come; they
    // stay in the list and keep their indices. A line that hides leaves the
    // selection, so what is selected is always seen. Null shows every line.
    void SetShownFilter(Shown shown);
    bool IsLineShown(int index) const;
    int GetShownCount() const;
    // The id of the line at index, or 0.
    std::uint64_t GetItemId(int index) const;
    // Replaces every line at once, in the same order that adding them one by
    // one would give, without the cost of as many sorted inserts.
    void ResetLines(std::vector<std::pair<std::string, std::uint64_t>> lines);
    // Copies the line at index with its terminator into a 256-byte buffer;
    // returns its length, or -1 for an index out of range.
    int GetText(int index, char* buffer) const;
    int GetCount() const;
    void ResetContent();
    // Removes the line at index; later lines move up one. Returns the count
    // left, or -1 for an index out of range.
    int DeleteString(int index);
    // Hidden lines never count as selected, whatever selected them.
    int GetSelCount() const;
    // Fills at most nMax indices of selected shown lines in ascending order
    // and returns how many it stored.
    int GetSelItems(int nMax, int* indices) const;
    int GetCaretIndex() const;
    void SetCaretIndex(int index);
    void SetSel(int index, bool bSelect);
    bool GetSel(int index) const;

    static constexpr int kLineBufferSize = 256;

private:
    bool Before(const QListWidgetItem* a, const QListWidgetItem* b) const;
    void ApplyShown(QListWidgetItem* item) const;

    Order m_order;
    Shown m_shown;
};
