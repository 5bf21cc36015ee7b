/*
 * Checks that text read from a button or written into a fixed field is cut to the stated size and
 * still ends in a zero byte.
 */
#include "platform/os/BoundedText.h"
#include "platform/qt/Wnd.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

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
    // Byte 4 is the first beyond the size of 4 passed in, so its z shows that the argument set the
    // limit, not the array's 8.
    EXPECT_EQ(wide[4], 'z');
    CopyText(field, nullptr);
    EXPECT_STREQ(field, "");
}

} // namespace
