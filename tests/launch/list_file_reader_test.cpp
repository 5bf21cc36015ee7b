// The token reader of the list file, on real streams.
#include "launch/ListFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

struct Result {
    Tokens tokens;
    int nSkipped;
};

// Runs the reader over bytes with a buffer of size characters and gathers what it hands out. The
// stream reads from copy, which therefore has to live until fclose.
Result Read(const std::string& bytes, std::size_t size) {
    Result r{{}, 0};
    std::string copy = bytes; // fmemopen wants writable memory
    std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
    EXPECT_NE(file, nullptr);
    if (!file)
        return r;
    // Guard bytes after the buffer show that nothing lands past it.
    std::vector<char> buffer(size + 8, '#');
    // Each token is copied into a string, so it outlives the buffer. Returning true asks for the
    // next one.
    r.nSkipped = ReadListTokens(file, buffer.data(), size, [&](const char* token) {
        r.tokens.push_back(token);
        return true;
    });
    std::fclose(file);
    EXPECT_EQ(std::string(buffer.data() + size, 8), "########");
    return r;
}

TEST(ListFileReader, SplitsAtEveryKindOfWhiteSpace) {
    struct Case {
        const char* name;
        std::string bytes;
        Tokens tokens;
    };
    // The NUL case passes its length of 3, since a string built from the bare literal would end at
    // the NUL and lose the "b".
    const Case cases[] = {
        {"empty", "", {}},
        {"blanks only", " \t\r\n\f\v ", {}},
        {"lf", "a\nbb\n", {"a", "bb"}},
        {"crlf", "a\r\nbb\r\n", {"a", "bb"}},
        {"no final line end", "a b", {"a", "b"}},
        {"runs of blanks", "  a \t\t b  \n\n c", {"a", "b", "c"}},
        {"nul separates", std::string("a\0b", 3), {"a", "b"}},
        {"high bytes belong to the token", "\xe4\xf6 x", {"\xe4\xf6", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Read(c.bytes, 256);
        EXPECT_EQ(r.tokens, c.tokens);
        EXPECT_EQ(r.nSkipped, 0);
    }
}

TEST(ListFileReader, ATokenLongerThanTheBufferIsSkippedWhole) {
    const std::string fits(255, 'f');
    const std::string over(256, 'o');
    const std::string far(5000, 'x');
    // 256 bytes hold 255 characters and the closing NUL, so 255 fit and 256 do not. The token of
    // 5000 spans many buffers but counts as one skip, and none of its pieces may appear as a
    // token.
    const Result r = Read(fits + "\n" + over + " 1.2.3.4 " + far + "\n" + "end", 256);
    EXPECT_EQ(r.tokens, (Tokens{fits, "1.2.3.4", "end"}));
    EXPECT_EQ(r.nSkipped, 2);
    // A small buffer draws the line elsewhere; the rule is the same.
    const Result small = Read("abc abcd ab", 4);
    // With 4 bytes "abc" just fits, "abcd" is one too long, and "ab" after it is read as usual.
    EXPECT_EQ(small.tokens, (Tokens{"abc", "ab"}));
    EXPECT_EQ(small.nSkipped, 1);
}

} // namespace
