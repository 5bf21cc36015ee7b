// The plain form of Quake's characters, which names are matched on.
#include "servers/QuakeText.h"

#include <gtest/gtest.h>

namespace {

TEST(QuakeText, HighCharactersAndGlyphsReadAsPlainText) {
    struct Case {
        std::string text;
        const char* plain;
    };
    const Case cases[] = {
        {"Plain name", "Plain name"},
        {"\xD0\xEC\xE1\xF9\xE5\xF2", "Player"}, // the coloured copy
        {"\x10\x12\x13\x11", "[01]"},           // brackets and gold digits
        {"\x90\x9B\x91", "[9]"},                // their coloured copies
        {"a\x1D\x1E\x1F"
         "b",
         "a<=>b"},                         // the bar
        {std::string("n\x00m", 3), "n_m"}, // never a control character
        {"x\x01\x7F\xFF"
         "y",
         "x___y"},
        {"tab\there\nnl", "tab here nl"},
        {"\x85\x8E\x9C", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(PlainQuakeText(c.text), c.plain);
    }
    for (int c = 0; c < 256; ++c) {
        const char plain = PlainQuakeChar(static_cast<unsigned char>(c));
        EXPECT_GE(static_cast<unsigned char>(plain), 0x20) << c;
        EXPECT_LT(static_cast<unsigned char>(plain), 0x7F) << c;
    }
}

} // namespace
