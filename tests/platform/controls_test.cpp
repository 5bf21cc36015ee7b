/*
 * Checks that the button wrapper and the text helpers stay within a caller's buffer and end it
 * with a zero, while FormatString returns the whole text.
 */
#include "platform/os/BoundedText.h"
#include "platform/qt/Wnd.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ButtonText, ReadsBackAtMostTheBufferAndTerminates) {
    QPushButton widget(QStringLiteral("&Start"));
    CButton button;
    button.Attach(&widget);
    char buf[6];
    std::memset(buf, 'x', sizeof buf);
    // "&Start" has six characters; six bytes hold five and the zero, and the zero is not counted.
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
    // The limit is 4 though the array has 8: "123" and its zero fill indexes 0 to 3, and index 4
    // keeps its z. The result counts characters stored, not the six wanted.
    EXPECT_EQ(FormatText(wide, 4, "%d", 123456), 3);
    EXPECT_STREQ(wide, "123");
    EXPECT_EQ(wide[4], 'z');
    CopyText(field, nullptr);
    EXPECT_STREQ(field, "");
}

TEST(BoundedText, AFormattedStringTakesTheWholeTextHoweverLong) {
    const std::string host(700, 'h');
    struct Case {
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        {FormatString("%s: %d servers", host.c_str(), 12), host + ": 12 servers"},
        {FormatString("%s", ""), ""},
        {FormatString("%.3s|%5d", "abcdef", 42), "abc|   42"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.size(), c.want.size());
        EXPECT_EQ(c.got, c.want);
    }
}

} // namespace
