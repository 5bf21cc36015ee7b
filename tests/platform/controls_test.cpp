#include "platform/os/BoundedText.h"
#include "platform/qt/DisplayText.h"
#include "platform/qt/ListBox.h"
#include "platform/qt/Wnd.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_widget.setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_list.Attach(&m_widget);
    }
    std::string Line(int i) const {
        char buf[CListBox::kLineBufferSize];
        m_list.GetText(i, buf);
        return buf;
    }
    QListWidget m_widget;
    CListBox m_list;
};

TEST_F(ListBoxTest, LinesSortByteWiseSoPingOrderHolds) {
    EXPECT_EQ(m_list.AddString("9999   4 10.0.0.3        No response"), 0);
    EXPECT_EQ(m_list.AddString(" 120   0 10.0.0.2"), 0);
    EXPECT_EQ(m_list.AddString("  45   0 10.0.0.1"), 0);
    EXPECT_EQ(m_list.AddString("  45   0 10.0.0.1"), 1); // after the equal line
    EXPECT_EQ(m_list.AddString("a"), 4);
    EXPECT_EQ(m_list.AddString("B"), 4); // upper case before lower, whatever the locale
    ASSERT_EQ(m_list.GetCount(), 6);
    EXPECT_EQ(Line(0).substr(0, 4), "  45");
    EXPECT_EQ(Line(2).substr(0, 4), " 120");
    EXPECT_EQ(Line(3).substr(0, 4), "9999");
}

TEST_F(ListBoxTest, RawBytesComeBackAndShowAsSevenBitCharacters) {
    const char raw[] = {'\xC1', '\xE2', 'c', '\x01', '\x7f', '\0'};
    m_list.AddString(raw);
    EXPECT_EQ(Line(0), std::string(raw));
    EXPECT_EQ(m_widget.item(0)->text(), QStringLiteral("Abc  "));
    char buf[CListBox::kLineBufferSize] = "stale";
    EXPECT_EQ(m_list.GetText(5, buf), -1);
    EXPECT_STREQ(buf, "");
}

TEST_F(ListBoxTest, SelectionCaretAndDeletion) {
    for (const char* s : {"a", "b", "c", "d"})
        m_list.AddString(s);
    m_list.SetSel(1, true);
    m_list.SetSel(3, true);
    EXPECT_EQ(m_list.GetSelCount(), 2);
    int sel[2] = {};
    ASSERT_EQ(m_list.GetSelItems(2, sel), 2);
    EXPECT_EQ(sel[0], 1);
    EXPECT_EQ(sel[1], 3);
    m_list.SetCaretIndex(2);
    EXPECT_EQ(m_list.GetCaretIndex(), 2);
    EXPECT_EQ(m_list.GetSelCount(), 2); // moving the caret keeps the selection
    EXPECT_EQ(m_list.DeleteString(1), 3);
    EXPECT_EQ(Line(1), "c");
    EXPECT_EQ(m_list.DeleteString(7), -1);
    m_list.ResetContent();
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(m_list.GetSelCount(), 0);
}

TEST(ButtonText, ReadsBackAtMostTheBufferAndTerminates) {
    QPushButton widget(QStringLiteral("&Start"));
    CButton button;
    button.Attach(&widget);
    char buf[6];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(button.GetWindowText(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "&Star");
    button.SetWindowText("&Stop");
    EXPECT_EQ(widget.text(), QStringLiteral("&Stop"));
    char whole[256];
    button.GetWindowText(whole, sizeof whole);
    EXPECT_STREQ(whole, "&Stop");
}

TEST(BoundedText, CopyAndFormatNeverPassTheField) {
    char field[4];
    std::memset(field, 'x', sizeof field);
    CopyText(field, "abcdef");
    EXPECT_STREQ(field, "abc");
    char wide[8] = "zzzzzzz";
    EXPECT_EQ(FormatText(wide, 4, "%d", 123456), 3);
    EXPECT_STREQ(wide, "123");
    EXPECT_EQ(wide[4], 'z');
    CopyText(field, nullptr);
    EXPECT_STREQ(field, "");
}

} // namespace
