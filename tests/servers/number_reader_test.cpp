// The one reader of decimal numbers from servers: what is a number, where
// reading stops, and how values outside their range are clamped.
#include "servers/NumberReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(NumberReader, ReadsASignAndDigitsAndClampsToTheRange) {
    struct Case {
        const char* text;
        int low;
        int high;
        bool bRead;       // ReadDecimal finds a number at the front
        int value;        // what it reads
        const char* rest; // what it leaves
        bool bWhole;      // ParseDecimal takes the text
    };
    const Case cases[] = {
        {"0", 0, 255, true, 0, "", true},
        {"255", 0, 255, true, 255, "", true},
        {"200", 0, 255, true, 200, "", true},
        {"+7", 0, 255, true, 7, "", true},
        {"007", 0, 255, true, 7, "", true},
        {"-4", 0, 255, true, 0, "", true},
        {"256", 0, 255, true, 255, "", true},
        {"99999999999999999999", 0, 255, true, 255, "", true},
        {"-99999999999999999999", INT_MIN, INT_MAX, true, INT_MIN, "", true},
        {"2147483648", INT_MIN, INT_MAX, true, INT_MAX, "", true},
        {"-2147483648", INT_MIN, INT_MAX, true, INT_MIN, "", true},
        {"-12 34", INT_MIN, INT_MAX, true, -12, " 34", false},
        {"5 ", 0, 255, true, 5, " ", false},
        {"3_12", 0, 15, true, 3, "_12", false},
        {"0x10", 0, 255, true, 0, "x10", false},
        {"1.5", 0, 255, true, 1, ".5", false},
        {"", 0, 255, false, 0, "", false},
        {"-", 0, 255, false, 0, "-", false},
        {"+", 0, 255, false, 0, "+", false},
        {"--1", INT_MIN, INT_MAX, false, 0, "--1", false},
        {" 5", 0, 255, false, 0, " 5", false},
        {"five", 0, 255, false, 0, "five", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view text = c.text;
        int value = 12345;
        EXPECT_EQ(ReadDecimal(text, c.low, c.high, value), c.bRead);
        EXPECT_EQ(value, c.bRead ? c.value : 12345) << "untouched when nothing is read";
        EXPECT_EQ(text, c.rest);
        int whole = 12345;
        EXPECT_EQ(ParseDecimal(c.text, c.low, c.high, whole), c.bWhole);
        EXPECT_EQ(whole, c.bWhole ? c.value : 12345);
    }
}
