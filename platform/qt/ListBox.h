// Sorted list box of text lines with extended selection.
#pragma once

#include "platform/qt/Wnd.h"

#include <string>
#include <utility>
#include <vector>

class CListBox : public CWnd {
public:
    // Inserts the line after every line that is not greater (byte-wise) and
    // returns its index. The tag rides with the line and is never shown.
    int AddString(const char* line, const void* tag = nullptr);
    // The tag of the line at index, or null.
    const void* GetItemTag(int index) const;
    // Replaces every line at once, in the same order that adding them one by
    // one would give, without the cost of as many sorted inserts.
    void ResetLines(std::vector<std::pair<std::string, const void*>> lines);
    // Copies the line at index with its terminator into a 256-byte buffer;
    // returns its length, or -1 for an index out of range.
    int GetText(int index, char* buffer) const;
    int GetCount() const;
    void ResetContent();
    // Removes the line at index; later lines move up one. Returns the count
    // left, or -1 for an index out of range.
    int DeleteString(int index);
    int GetSelCount() const;
    // Fills at most nMax indices of selected lines in ascending order and
    // returns how many it stored.
    int GetSelItems(int nMax, int* indices) const;
    int GetCaretIndex() const;
    void SetCaretIndex(int index);
    void SetSel(int index, bool bSelect);
    bool GetSel(int index) const;

    static constexpr int kLineBufferSize = 256;
};
