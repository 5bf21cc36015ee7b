// QuakeWorld's status reply: datagrams joined within bounds, client lines
// read strictly.
#include "probe/QwStatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The datagram in a heap block of exactly its size, so that a read past
// its end is seen by the address sanitizer.
struct Datagram {
    explicit Datagram(const std::string& bytes)
        : data(std::make_unique<std::uint8_t[]>(bytes.size())), size(bytes.size()) {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

std::string Part(const std::string& text) {
    return std::string("\xFF\xFF\xFF\xFFn") + text + std::string(1, '\0');
}

TEST(QwStatusText, JoinsDatagramsSplitInsideALineAndKeepsItsBounds) {
    CQwStatusText reply;
    const Datagram first(Part("\\hostname\\Duel\\map\\dm4\n2 5 10 25 \"pla"));
    const Datagram second(Part("yer\" \"base\" 4 4 \"red\"\n"));
    EXPECT_TRUE(reply.Take(first.data.get(), first.size));
    EXPECT_TRUE(reply.Take(second.data.get(), second.size));
    EXPECT_EQ(reply.Text(),
              "\\hostname\\Duel\\map\\dm4\n2 5 10 25 \"player\" \"base\" 4 4 \"red\"\n");

    struct Case {
        const char* name;
        std::string bytes;
        bool bTaken;
    };
    const Case cases[] = {
        {"no NUL at the end", std::string("\xFF\xFF\xFF\xFFn") + "x", true},
        {"header only", std::string("\xFF\xFF\xFF\xFF") + "n", true},
        {"another reply's header", std::string("\xFF\xFF\xFF\xFF") + "infoResponse\n", false},
        {"short", std::string("\xFF\xFF\xFF"), false},
        {"no prefix", std::string("n\\hostname\\x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQwStatusText one;
        const Datagram datagram(c.bytes);
        EXPECT_EQ(one.Take(datagram.data.get(), datagram.size), c.bTaken);
    }

    CQwStatusText many;
    const Datagram small(Part("a"));
    for (int i = 0; i < CQwStatusText::kMaxDatagrams; ++i)
        EXPECT_TRUE(many.Take(small.data.get(), small.size));
    EXPECT_FALSE(many.Take(small.data.get(), small.size)) << "one datagram too many";
    EXPECT_TRUE(many.Full());
    EXPECT_EQ(many.Text(), std::string(CQwStatusText::kMaxDatagrams, 'a'));

    CQwStatusText big;
    const Datagram half(Part(std::string(CQwStatusText::kMaxBytes / 2, 'b')));
    EXPECT_TRUE(big.Take(half.data.get(), half.size));
    EXPECT_TRUE(big.Take(half.data.get(), half.size));
    const Datagram more(Part("c"));
    EXPECT_FALSE(big.Take(more.data.get(), more.size)) << "one byte past the text's bound";
    EXPECT_EQ(big.Text().size(), CQwStatusText::kMaxBytes);
}

TEST(QwClientLine, ReadsPlayersSpectatorsAndBotsAndRefusesOtherShapes) {
    struct Case {
        const char* line;
        bool bRead;
        int frags, ping;
        const char* name;
        const char* team;
        bool bSpectator, bBot;
    };
    const Case cases[] = {
        {"3 12 7 38 \"bigfoot\" \"base\" 13 4 \"blue\"", true, 12, 38, "bigfoot", "blue", false,
         false},
        {"3 -9999 7 -68 \"\\s\\watcher\" \"\" 0 0 \"\"", true, -9999, -68, "watcher", "", true,
         false},
        {"9 -9999 1 25 \"quiet\" \"\" 0 0", true, -9999, 25, "quiet", "", true, false},
        {"4 0 0 999 \"BOT:Ranger\" \"base\" 0 0 \"red\"  ", true, 0, 999, "BOT:Ranger", "red",
         false, true},
        {"4 0 0 12 \"a b \\\\ c\" \"\" 1 2 \"t\"", true, 0, 12, "a b \\\\ c", "t", false, false},
        {"4 0 0 12 \"name\" \"skin\" 1 2 \"team\" junk", false, 0, 0, "", "", false, false},
        {"4 0 0 12 \"name\" \"skin\" 1 2 \"team", false, 0, 0, "", "", false, false},
        {"4 0 0 12x \"name\" \"skin\" 1 2 \"team\"", false, 0, 0, "", "", false, false},
        {"4 0 0 \"name\" \"skin\" 1 2 \"team\"", false, 0, 0, "", "", false, false},
        {"4 0 0 12 name \"skin\" 1 2 \"team\"", false, 0, 0, "", "", false, false},
        {"99999999999 0 0 12 \"n\" \"s\" 1 2 \"t\"", false, 0, 0, "", "", false, false},
        {"", false, 0, 0, "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QwClientLine client;
        client.name = "untouched";
        ASSERT_EQ(ParseQwClientLine(c.line, client), c.bRead);
        if (!c.bRead) {
            EXPECT_EQ(client.name, "untouched");
            continue;
        }
        EXPECT_EQ(client.frags, c.frags);
        EXPECT_EQ(client.ping, c.ping);
        EXPECT_EQ(client.name, c.name);
        EXPECT_EQ(client.team, c.team);
        EXPECT_EQ(client.bSpectator, c.bSpectator);
        EXPECT_EQ(client.bBot, c.bBot);
    }
    QwClientLine longName;
    const std::string tooLong = "1 0 0 1 \"" + std::string(65, 'n') + "\" \"\" 0 0 \"\"";
    EXPECT_FALSE(ParseQwClientLine(tooLong, longName)) << "a field past its bound";
}

} // namespace
