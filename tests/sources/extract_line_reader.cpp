// The line reader: how a text falls into lines.
#include "sources/LineReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The buffer has one byte more than nMax, for the terminating zero ReadLine writes after up to
// nMax characters. It starts filled with '#' and not with zeros, so a terminator that was not
// written would show in the collected line.
std::vector<std::string> ReadAll(const std::string& text, int nMax) {
    auto reader = std::make_unique<CLineReader>();
    reader->SetText(text.c_str());
    std::vector<std::string> lines;
    std::vector<char> line(static_cast<std::size_t>(nMax) + 1, '#');
    // A reader always moves on, so this ends after at most one call per byte.
    for (std::size_t guard = 0; !reader->AtEnd() && guard <= text.size(); ++guard)
        lines.emplace_back(reader->ReadLine(line.data(), nMax));
    // Tells a reader that reached its end from a loop that only the guard stopped.
    EXPECT_TRUE(reader->AtEnd());
    return lines;
}

struct LineCase {
    const char* name;
    std::string text;
    int nMax;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsTextsIntoLines) {
    const std::string longLine(1500, 'a');
    // The line feed counts toward nMax: with 3, "abcdefgh\n" falls into "abc", "def" and "gh\n". A
    // dropped CR does not: "a\r\rbcd" fills its three places with a, b and c, which leaves "d".
    const LineCase cases[] = {
        {"empty", "", 1023, {}},
        {"line feeds kept", "one\ntwo\n", 1023, {"one\n", "two\n"}},
        {"no final line feed", "one\ntwo", 1023, {"one\n", "two"}},
        {"CR LF loses the CR", "one\r\ntwo\r\n", 1023, {"one\n", "two\n"}},
        {"CR anywhere vanishes", "o\rne\r\r\nt\rwo", 1023, {"one\n", "two"}},
        {"empty lines", "\n\n", 1023, {"\n", "\n"}},
        {"over-long line is cut", "abcdefgh\n", 3, {"abc", "def", "gh\n"}},
        {"CR does not count", "a\r\rbcd", 3, {"abc", "d"}},
        {"1,500 characters", longLine, 1023, {std::string(1023, 'a'), std::string(477, 'a')}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(ReadAll(c.text, c.nMax), c.lines) << c.name;
}

TEST(LineReader, SetTextMeasuresAndRewinds) {
    auto reader = std::make_unique<CLineReader>();
    reader->SetText("first\nsecond");
    // 5 letters, the line feed and 6 letters make 12.
    EXPECT_EQ(reader->m_nLength, 12);
    EXPECT_EQ(reader->m_nPos, 0);
    EXPECT_EQ(reader->AtEnd(), 0);
    char line[32];
    reader->ReadLine(line, 31);
    // The position is just behind the line feed, at the "s" of "second".
    EXPECT_EQ(reader->m_nPos, 6);
    // A new text starts from its beginning.
    reader->SetText("x");
    EXPECT_EQ(reader->m_nLength, 1);
    EXPECT_EQ(reader->m_nPos, 0);
    EXPECT_STREQ(reader->ReadLine(line, 31), "x");
    EXPECT_EQ(reader->AtEnd(), 1);
    // At the end a read gives an empty line.
    EXPECT_STREQ(reader->ReadLine(line, 31), "");
}

TEST(LineReader, TextEndsAtItsFirstZeroByte) {
    // The array goes on behind the inner zero, but SetText gets only a pointer and measures up to
    // the first zero.
    const char text[] = "ab\0cd";
    auto reader = std::make_unique<CLineReader>();
    reader->SetText(text);
    EXPECT_EQ(reader->m_nLength, 2);
}

TEST(LineReader, OverlongTextIsCutToTheCopy) {
    const std::string text(70000, 'z');
    auto reader = std::make_unique<CLineReader>();
    reader->SetText(text.c_str());
    // 65,535 characters are kept, and the terminator takes index 65535, directly behind the last
    // of them.
    EXPECT_EQ(reader->m_nLength, 65535);
    EXPECT_EQ(reader->m_szText[65535], '\0');
}

} // namespace
