// The server table driven line by line: byte-wise order, the raw bytes of a
// line kept, and selection, caret and hidden lines that stay with their lines
// through deletions and new orders.
#include "platform/qt/LineTable.h"
#include "platform/qt/LineTableModel.h"

#include <QTableView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives each test a fresh table attached to a view of its own. The helpers read lines and
// selection back through the table's own calls, so the tests compare what a caller of the table
// would get.
class LineTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cells are the window's business; here a row shows nothing.
        m_view.setModel(new CLineTableModel({QStringLiteral("Line")}, nullptr, &m_view));
        // Several rows can be selected at once and a selection covers whole rows, which the tests
        // with two selected lines depend on.
        m_view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_view.setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table.Attach(&m_view);
    }
    std::string Line(int i) const {
        char buf[CLineTable::kLineBufferSize];
        m_table.GetText(i, buf);
        return buf;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < m_table.GetCount(); ++i)
            lines.push_back(Line(i));
        return lines;
    }
    // Returns the selected indices. The one spare element keeps the buffer from being empty when
    // the table has no lines; the second resize cuts it to the number GetSelItems reported.
    std::vector<int> Selected() const {
        std::vector<int> rows(static_cast<std::size_t>(m_table.GetCount()) + 1, -1);
        rows.resize(static_cast<std::size_t>(
            m_table.GetSelItems(static_cast<int>(rows.size()), rows.data())));
        return rows;
    }
    std::vector<std::string> SelectedLines() const {
        std::vector<std::string> lines;
        for (const int i : Selected())
            lines.push_back(Line(i));
        return lines;
    }
    // Declared before m_table, so it is destroyed after it and the table never outlives the view
    // it is attached to.
    QTableView m_view;
    CLineTable m_table;
};

TEST_F(LineTableTest, LinesSortByteWiseSoPingOrderHolds) {
    // AddString returns the index the line landed on. A blank (0x20) sorts before any digit, so "
    // 120" goes ahead of "9999", and "  45" goes ahead of " 120" because its second byte is a
    // blank too.
    EXPECT_EQ(m_table.AddString("9999   4 10.0.0.3        No response"), 0);
    EXPECT_EQ(m_table.AddString(" 120   0 10.0.0.2"), 0);
    EXPECT_EQ(m_table.AddString("  45   0 10.0.0.1", 7), 0);
    EXPECT_EQ(m_table.AddString("  45   0 10.0.0.1", 8), 1); // after the equal line
    EXPECT_EQ(m_table.AddString("a"), 4);
    // "B" is 0x42 and "a" is 0x61, so B takes index 4 and pushes a to 5.
    EXPECT_EQ(m_table.AddString("B"), 4); // upper case before lower, whatever the locale
    ASSERT_EQ(m_table.GetCount(), 6);
    EXPECT_EQ(Line(0).substr(0, 4), "  45");
    EXPECT_EQ(Line(2).substr(0, 4), " 120");
    EXPECT_EQ(Line(3).substr(0, 4), "9999");
    EXPECT_EQ(m_table.GetItemId(0), 7u);
    EXPECT_EQ(m_table.GetItemId(1), 8u);
    EXPECT_EQ(m_table.FindId(8), 1);
    EXPECT_EQ(m_table.FindId(9), -1);
    // With six lines, index 6 is one past the end. An index outside the table gives id 0, while
    // FindId answers -1 for an id it does not have.
    EXPECT_EQ(m_table.GetItemId(6), 0u);
    EXPECT_EQ(m_table.GetItemId(-1), 0u);
}

TEST_F(LineTableTest, ALineComesBackByteForByteAndNoFurtherThanItsBuffer) {
    // High and control bytes are a Quake name's colours; the line keeps them,
    // for the script and the list file, whatever its cells show.
    const char raw[] = {'\xC1', '\xE2', 'c', '\x01', '\x7f', '\0'};
    m_table.AddString(raw);
    EXPECT_EQ(Line(0), std::string(raw));
    const std::string longLine(400, 'x');
    // x is 0x78 and the raw line starts with 0xC1, so with bytes compared as unsigned the long
    // line lands at index 0, where it is read below.
    m_table.AddString(longLine.c_str());
    char buf[CLineTable::kLineBufferSize + 8];
    // The eight extra bytes filled with z show whether GetText writes past the size it is meant
    // for.
    std::fill(std::begin(buf), std::end(buf), 'z');
    EXPECT_EQ(m_table.GetText(0, buf), CLineTable::kLineBufferSize - 1);
    EXPECT_EQ(buf[CLineTable::kLineBufferSize - 1], '\0');
    EXPECT_EQ(buf[CLineTable::kLineBufferSize], 'z');
    char stale[CLineTable::kLineBufferSize] = "stale";
    // There are two lines, so index 5 is out of range. The buffer is emptied as well, so a caller
    // that ignores the -1 does not read the previous line again.
    EXPECT_EQ(m_table.GetText(5, stale), -1);
    EXPECT_STREQ(stale, "");
    EXPECT_EQ(m_table.GetText(-1, stale), -1);
}

TEST_F(LineTableTest, SelectionCaretAndDeletion) {
    for (const char* s : {"a", "b", "c", "d"})
        m_table.AddString(s);
    m_table.SetSel(1, true);
    m_table.SetSel(3, true);
    EXPECT_EQ(m_table.GetSelCount(), 2);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    int one = -1;
    // Two lines are selected but there is room for one: the result is the number written, not the
    // number selected, and the lower index comes first.
    EXPECT_EQ(m_table.GetSelItems(1, &one), 1);
    EXPECT_EQ(one, 1);
    m_table.SetCaretIndex(2);
    EXPECT_EQ(m_table.GetCaretIndex(), 2);
    EXPECT_EQ(m_table.GetSelCount(), 2); // moving the caret keeps the selection
    EXPECT_TRUE(m_table.GetSel(3));
    EXPECT_FALSE(m_table.GetSel(2));
    // The result is the number of lines left. Deleting b moves d from index 3 to 2, and d stays
    // selected there.
    EXPECT_EQ(m_table.DeleteString(1), 3);
    EXPECT_EQ(Line(1), "c");
    EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"d"}));
    EXPECT_EQ(m_table.DeleteString(7), -1);
    // Index -1 addresses all lines at once, here the three that remain.
    m_table.SetSel(-1, true);
    EXPECT_EQ(m_table.GetSelCount(), 3);
    m_table.SetSel(-1, false);
    EXPECT_EQ(m_table.GetSelCount(), 0);
    m_table.SetSel(0, true);
    m_table.ResetContent();
    EXPECT_EQ(m_table.GetCount(), 0);
    EXPECT_EQ(m_table.GetSelCount(), 0);
    EXPECT_EQ(m_table.GetCaretIndex(), -1);
}

TEST_F(LineTableTest, ANewOrderTakesTheSelectionAndTheCaretAlongWithTheirLines) {
    for (const char* s : {"a", "b", "c", "d", "e"})
        m_table.AddString(s);
    m_table.SetSel(0, true);
    m_table.SetSel(3, true);
    m_table.SetCaretIndex(1);
    // The function answers whether a goes before b, so "greater" gives descending order. Line d
    // stays at index 1 from the front, a moves from 0 to 4, and the caret follows b from 1 to 3.
    m_table.SetOrder([](const CLineTable::Line& a, const CLineTable::Line& b) {
        return std::string(a.text) > std::string(b.text);
    });
    EXPECT_EQ(Lines(), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"d", "a"}));
    EXPECT_EQ(Line(m_table.GetCaretIndex()), "b");
    // New lines take their place in the order set.
    EXPECT_EQ(m_table.AddString("bb"), 3);
    // A null order brings back the byte-wise one.
    m_table.SetOrder(nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "bb", "c", "d", "e"}));
    EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(Line(m_table.GetCaretIndex()), "b");
}

TEST_F(LineTableTest, HiddenLinesKeepTheirIndicesAndNeverCountAsSelected) {
    for (const char* s : {"apple", "banana", "cherry", "damson"})
        m_table.AddString(s);
    m_table.SetSel(-1, true);
    m_table.SetShownFilter(
        [](const CLineTable::Line& line) { return line.text[0] == 'a' || line.text[0] == 'b'; });
    // apple and banana show; cherry and damson hide and leave the selection.
    EXPECT_EQ(m_table.GetCount(), 4);
    EXPECT_EQ(m_table.GetShownCount(), 2);
    EXPECT_TRUE(m_table.IsLineShown(1));
    EXPECT_FALSE(m_table.IsLineShown(2));
    // Index 4 is one past the last line and counts as not shown.
    EXPECT_FALSE(m_table.IsLineShown(4));
    EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"apple", "banana"}));
    // A line that comes in is judged at once; selecting a hidden line
    // counts for nothing.
    const int avocado = m_table.AddString("avocado");
    EXPECT_TRUE(m_table.IsLineShown(avocado));
    const int elder = m_table.AddString("elder");
    EXPECT_FALSE(m_table.IsLineShown(elder));
    // The index AddString returned is good only until lines move, so it is used before the new
    // order is set.
    m_table.SetSel(elder, true);
    EXPECT_EQ(m_table.GetSelCount(), 2);
    // The hidden lines stay hidden under a new order: hiding goes with the
    // line, not with its row number.
    m_table.SetOrder([](const CLineTable::Line& a, const CLineTable::Line& b) {
        return std::string(a.text) > std::string(b.text);
    });
    std::vector<std::string> shown;
    for (int i = 0; i < m_table.GetCount(); ++i)
        if (m_table.IsLineShown(i))
            shown.push_back(Line(i));
    EXPECT_EQ(shown, (std::vector<std::string>{"banana", "avocado", "apple"}));
    // avocado is shown but was never selected, as it came in after the select-all, so it is
    // missing here.
    EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"banana", "apple"}));
    m_table.SetShownFilter(nullptr);
    // Without a filter all six lines show again: the four first ones, avocado and elder.
    EXPECT_EQ(m_table.GetShownCount(), 6);
}

TEST_F(LineTableTest, ResettingTheLinesGivesTheOrderThatAddingThemWould) {
    const std::vector<std::pair<std::string, std::uint64_t>> lines = {
        {"  45 b", 1}, {" 120 a", 2}, {"  45 b", 3}, {"  45 a", 4}, {"9999 z", 5}};
    for (const auto& [text, id] : lines)
        m_table.AddString(text.c_str(), id);
    std::vector<std::uint64_t> added;
    for (int i = 0; i < m_table.GetCount(); ++i)
        added.push_back(m_table.GetItemId(i));
    // Selects a line beforehand, so that the count of 0 at the end shows that ResetLines drops the
    // selection.
    m_table.SetSel(0, true);
    m_table.ResetLines(lines);
    std::vector<std::uint64_t> reset;
    for (int i = 0; i < m_table.GetCount(); ++i)
        reset.push_back(m_table.GetItemId(i));
    EXPECT_EQ(reset, added);
    // Ids 1 and 3 carry the same text and must keep the order they came in, so sorting the whole
    // batch has to be stable. "  45 a" (4) goes before both, then " 120 a" (2) and "9999 z" (5).
    EXPECT_EQ(reset, (std::vector<std::uint64_t>{4, 1, 3, 2, 5}));
    EXPECT_EQ(m_table.GetSelCount(), 0);
}

// Before Attach, calls with a result answer as for an empty table or a bad index, and GetText
// still empties the buffer. The calls without a result at the end need only return.
TEST(LineTableUnattached, EveryCallIsHarmlessWithoutAView) {
    CLineTable table;
    char buf[CLineTable::kLineBufferSize] = "stale";
    EXPECT_EQ(table.AddString("a"), -1);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetText(0, buf), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(table.DeleteString(0), -1);
    EXPECT_EQ(table.GetSelCount(), 0);
    EXPECT_EQ(table.GetCaretIndex(), -1);
    table.SetSel(-1, true);
    table.SetOrder(nullptr);
    table.SetShownFilter(nullptr);
    table.ResetContent();
}

} // namespace
