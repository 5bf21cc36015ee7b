// The one reader of "\key\value" texts from servers: what it takes, what
// it refuses whole, its bounds, and that the cap on kept pairs hides nothing.
#include "servers/KeyValueReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Builds well-formed text for the half-open range, so Pairs(0, 2) gives "\k0\v0\k1\v1". Each value
// names its key's number, which lets a lookup show that it found the right pair and not a
// neighbour.
std::string Pairs(int from, int to) {
    std::string text;
    for (int i = from; i < to; ++i)
        text += "\\k" + std::to_string(i) + "\\v" + std::to_string(i);
    return text;
}

// Copies each kept pair out as "key=value", in the reader's order, so a whole result compares with
// a plain list. Pairs past the cap are not in it; those are reached through Find.
std::vector<std::string> Kept(const CKeyValueReader& reader) {
    std::vector<std::string> out;
    for (const KeyValue& pair : reader.Kept())
        out.push_back(std::string(pair.key) + "=" + std::string(pair.value));
    return out;
}
} // namespace

TEST(KeyValueReader, TakesWellFormedTextsAndRefusesTheRestWhole) {
    using Kv = std::vector<std::string>;
    // For a refused text kept stays empty, and the loop then demands that the reader holds nothing
    // at all, not even the pairs before the bad spot.
    struct Case {
        const char* what;
        std::string text;
        bool bTaken;
        Kv kept; // when taken
    };
    // Both lengths sit exactly on the limit: 64 and 256 are taken, and the refused rows add a
    // single byte to each.
    const std::string key64(64, 'k');
    const std::string value256(256, 'v');
    // The rows with a NUL give the length by hand (9 and 5), as a plain literal would end at the
    // NUL and test a shorter text. In the last row the 121st pair repeats k3, so keys must be
    // compared beyond those that are kept.
    const Case cases[] = {
        {"two pairs", "\\a\\1\\b\\2", true, {"a=1", "b=2"}},
        {"empty values", "\\a\\\\b\\", true, {"a=", "b="}},
        {"line end and high bytes kept", "\\h\\x\n\xC1y", true, {"h=x\n\xC1y"}},
        {"longest key and value", "\\" + key64 + "\\" + value256, true, {key64 + "=" + value256}},
        {"empty", "", false, {}},
        {"backslash alone", "\\", false, {}},
        {"no leading backslash", "a\\1\\b\\2", false, {}},
        {"empty key", "\\\\1\\b\\2", false, {}},
        {"key without a value", "\\a\\1\\b", false, {}},
        {"trailing backslash", "\\a\\1\\", false, {}},
        {"key too long", "\\" + key64 + "k\\1", false, {}},
        {"value too long", "\\a\\" + value256 + "v", false, {}},
        {"NUL in a value", std::string("\\a\\1\0\\b\\2", 9), false, {}},
        {"NUL in a key", std::string("\\a\0\\1", 5), false, {}},
        {"a key twice", "\\a\\1\\b\\2\\a\\3", false, {}},
        {"a key twice, the second past the cap", Pairs(0, 120) + "\\k3\\again", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKeyValueReader reader;
        // Fills the reader first, so a Read that fails without clearing would show its old pair
        // below.
        ASSERT_TRUE(reader.Read("\\earlier\\pair"));
        EXPECT_EQ(reader.Read(c.text), c.bTaken);
        EXPECT_EQ(Kept(reader), c.kept);
        // Holds because no taken row has more pairs than the default cap; past it Count exceeds
        // the kept pairs.
        EXPECT_EQ(reader.Count(), c.kept.size());
        EXPECT_EQ(reader.Find("earlier"), std::nullopt) << "nothing of an earlier text stays";
    }
}

TEST(KeyValueReader, KeepsUpToItsCapButFindsAndChecksEveryPair) {
    const std::string text = Pairs(0, 150) + "\\challenge\\abc";
    CKeyValueReader reader(100);
    ASSERT_TRUE(reader.Read(text));
    // Count covers the whole text, 150 numbered pairs and the challenge, while Kept stops at the
    // 100 given to the constructor. Find must still reach k149 and challenge, which lie beyond it.
    EXPECT_EQ(reader.Count(), 151u);
    ASSERT_EQ(reader.Kept().size(), 100u);
    EXPECT_EQ(reader.Kept().front().key, "k0");
    EXPECT_EQ(reader.Kept().back().key, "k99");
    EXPECT_EQ(reader.Find("challenge"), "abc");
    EXPECT_EQ(reader.Find("k149"), "v149");
    EXPECT_EQ(reader.Find("k0"), "v0");
    EXPECT_EQ(reader.Find("k150"), std::nullopt);
    EXPECT_EQ(reader.Find("k1"), "v1") << "a key that is a prefix of others";

    // A text as long as its bound is read; one byte more is not.
    std::string longest;
    // Stops within 32 bytes of the bound. After the three bytes of "\z\" at most 29 are left to
    // pad, far below the 256 a value may have, so only the text's size can decide the outcome.
    for (int i = 0; longest.size() + 32 < CKeyValueReader::kMaxTextSize; ++i)
        longest += Pairs(i, i + 1);
    longest += "\\z\\";
    longest += std::string(CKeyValueReader::kMaxTextSize - longest.size(), 'p');
    CKeyValueReader bounded(1000);
    EXPECT_TRUE(bounded.Read(longest));
    EXPECT_FALSE(bounded.Read(longest + "p"));
}

// Where Read refuses a text whole, ReadLenient repairs it: the first of equal keys wins, long keys
// and values are cut, and a NUL ends the text. Among these rows only an empty text or one without
// a leading backslash is refused.
TEST(KeyValueReader, ReadsLenientlyWhatAServerSentAsItsAnswer) {
    using Kv = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string text;
        bool bTaken;
        Kv kept;
    };
    const std::string key64(64, 'k');
    const std::string value256(256, 'v');
    const Case cases[] = {
        {"two pairs", "\\a\\1\\b\\2", true, {"a=1", "b=2"}},
        {"a key twice: the first holds", "\\a\\1\\b\\2\\a\\3", true, {"a=1", "b=2"}},
        {"a key three times", "\\a\\1\\a\\2\\a\\3\\c\\", true, {"a=1", "c="}},
        {"a key without a value", "\\a\\1\\b", true, {"a=1", "b="}},
        {"trailing backslash", "\\a\\1\\", true, {"a=1"}},
        {"empty key passed over", "\\\\1\\b\\2", true, {"b=2"}},
        {"key cut", "\\" + key64 + "kk\\1", true, {key64 + "=1"}},
        {"value cut", "\\a\\" + value256 + "vv\\b\\2", true, {"a=" + value256, "b=2"}},
        {"cut at a NUL", std::string("\\a\\1\0\\b\\2", 9), true, {"a=1"}},
        {"backslash alone", "\\", true, {}},
        {"empty", "", false, {}},
        {"no leading backslash", "a\\1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKeyValueReader reader;
        ASSERT_TRUE(reader.Read("\\earlier\\pair"));
        EXPECT_EQ(reader.ReadLenient(c.text), c.bTaken);
        EXPECT_EQ(Kept(reader), c.kept);
        // A repeated key adds nothing to Count: "\a\1\a\2\a\3\c\" has four pairs but counts two.
        EXPECT_EQ(reader.Count(), c.kept.size());
        EXPECT_EQ(reader.Find("earlier"), std::nullopt);
    }
    const std::string repeated = Pairs(0, 150) + "\\k3\\again\\k149\\late";
    CKeyValueReader twice;
    ASSERT_TRUE(twice.ReadLenient(repeated));
    EXPECT_EQ(twice.Count(), 150u);
    EXPECT_EQ(twice.Find("k3"), "v3");
    EXPECT_EQ(twice.Find("k149"), "v149") << "past the cap, the first still holds";

    // Bounded: a text past the lenient bound is cut there.
    const std::string huge =
        "\\a\\" + std::string(CKeyValueReader::kMaxLenientSize, 'x') + "\\b\\2";
    CKeyValueReader bounded;
    // The value starts three bytes in and is itself as long as the bound, so the cut falls inside
    // it and "\b\2" is never reached. An overlong value alone would not hide b, as the "value cut"
    // row shows.
    ASSERT_TRUE(bounded.ReadLenient(huge));
    EXPECT_EQ(bounded.Find("b"), std::nullopt);
}
