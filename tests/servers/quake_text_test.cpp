// The plain form of Quake's characters, which names are matched on.
#include "servers/QuakeName.h"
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
        {std::string("n\x00m", 3), "n m"}, // never a control character
        {"x\x01\x7F\xFF"
         "y",
         "x   y"},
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

// DarkPlaces' colour codes are left out of the plain form and kept in the
// coloured one; Quake's red and gold are colours too. A server's name in
// UTF-8 stays UTF-8; a player's bytes are Quake's characters.
TEST(QuakeName, PlainAndColouredFormsOfAName) {
    struct Case {
        std::string raw;
        bool bUtf8;
        const char* plain;
        const char* markup;
    };
    const Case cases[] = {
        {"plain", false, "plain", "plain"},
        {"^1red^7white", false, "redwhite", "^xF00red^xFFFwhite"},
        {"^x0F8go", false, "go", "^x0F8go"},
        {"^xZZ9no", false, "^xZZ9no", "^^xZZ9no"}, // no code: the caret stays
        {"a^^b", false, "a^b", "a^^b"},
        {"end^", false, "end^", "end^^"},
        {"\xC2ig", false, "Big", "^xC43B^7ig"},
        {"\x10"
         "1\x11",
         false, "[1]",
         "^xDB3[^7"
         "1"
         "^xDB3]"},
        {"\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        // The same bytes in a player's name are Quake's red letters.
        {"\xC3\xA9t", false, "C)t", "^xC43C)^7t"},
        // Invalid UTF-8 is read as Quake's characters even for a server.
        {"\xC3(", true, "C(", "^xC43C^7("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(PlainName(c.raw, c.bUtf8), c.plain);
        EXPECT_EQ(ColourMarkup(c.raw, c.bUtf8), c.markup);
    }
    const struct {
        std::string text;
        bool bUtf8;
    } utf8[] = {{"ascii", false},           {"\xC3\xA9", true},      {"\xE2\x82\xAC", true},
                {"\xF0\x9F\x98\x80", true}, {"\xC0\xAF", false},     {"\xED\xA0\x80", false},
                {"\xE2\x82", false},        {"a\x01\xC3\xA9", false}};
    for (const auto& u : utf8)
        EXPECT_EQ(IsUtf8Text(u.text), u.bUtf8) << u.text;
}

} // namespace
