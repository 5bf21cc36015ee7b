// The split of the game's command line into words.
#include "platform/os/CommandWords.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

// Quotes group characters without ending a word, so a'b c'd is the single word "ab cd", and '' is
// a word of its own though empty. Inside double quotes a backslash escapes the quote, backslash,
// dollar and backtick, while \n there stays two characters. A backslash at the very end is kept.
TEST(CommandWords, SplitsLikeAShellWithoutExpansion) {
    struct Case {
        const char* line;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"/q/quakespasm +exec Varn.cfg", {"/q/quakespasm", "+exec", "Varn.cfg"}},
        {"  a   b\tc  ", {"a", "b", "c"}},
        {"'two words' x", {"two words", "x"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a'b c'd", {"ab cd"}},
        {"''", {""}},
        {"\"\" x", {"", "x"}},
        {"\"a \\\"b\\\" \\\\ \\$ \\` \\n\"", {"a \"b\" \\ $ ` \\n"}},
        {"'a \\ b'", {"a \\ b"}},
        {"a\\ b \\'c", {"a b", "'c"}},
        {"$HOME ~ * `x` $(y)", {"$HOME", "~", "*", "`x`", "$(y)"}},
        {"end\\", {"end\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The old entry must vanish, which shows that the result replaces the vector's content.
        Words words{"stale"};
        EXPECT_TRUE(SplitCommandWords(c.line, words));
        EXPECT_EQ(words, c.words);
    }
}

TEST(CommandWords, AQuoteLeftOpenIsRefused) {
    // In the third line the last quote is escaped, so it does not close the first.
    for (const char* line : {"a 'b", "a \"b", "\"a \\\"", "x'"}) {
        SCOPED_TRACE(line);
        Words words;
        EXPECT_FALSE(SplitCommandWords(line, words));
    }
}

} // namespace
