// QuakeWorld's status reply: datagrams joined within bounds, client lines
// read strictly.
#include "probe/QwStatus.h"
#include "probe/ServerDetails.h"
#include "servers/KeyValueReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <string>

namespace {

// The datagram in a heap block of exactly its size, so that a read past
// its end is seen by the address sanitizer.
struct Datagram {
    // Empty bytes give a block of no length, so reading even one byte of it is out of bounds.
    explicit Datagram(const std::string& bytes)
        : data(std::make_unique<std::uint8_t[]>(bytes.size())), size(bytes.size()) {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

// Frames a text the way the reader expects it: four 0xFF bytes, the letter n, the text and a
// closing NUL. The NUL is added as a string of its own because a literal's terminator is not
// copied when strings are joined.
std::string Part(const std::string& text) {
    return std::string("\xFF\xFF\xFF\xFFn") + text + std::string(1, '\0');
}

TEST(QwStatusText, JoinsDatagramsSplitInsideALineAndKeepsItsBounds) {
    CQwStatusText reply;
    // The split falls inside a quoted name, "pla" and "yer". The joined text must show neither the
    // second header nor the first NUL, or the client line would break there.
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
    // The closing NUL may be missing and the text may be empty, but the five header bytes must all
    // be there. A reply that starts with the four 0xFF bytes and another letter is refused.
    const Case cases[] = {
        {"no NUL at the end", std::string("\xFF\xFF\xFF\xFFn") + "x", true},
        {"header only", std::string("\xFF\xFF\xFF\xFF") + "n", true},
        {"another reply's header", std::string("\xFF\xFF\xFF\xFF") + "infoResponse\n", false},
        {"short", std::string("\xFF\xFF\xFF"), false},
        {"no prefix", std::string("n\\hostname\\x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reply for each case, so that no datagram is judged by what an earlier case left
        // behind.
        CQwStatusText one;
        const Datagram datagram(c.bytes);
        EXPECT_EQ(one.Take(datagram.data.get(), datagram.size), c.bTaken);
    }

    CQwStatusText many;
    std::string expected;
    // Each turn sends a different letter, because a datagram equal to one already taken is
    // refused. The block is freed at the end of the turn, so the reply has to keep its own copy of
    // the text.
    for (int i = 0; i < CQwStatusText::kMaxDatagrams; ++i) {
        const std::string text(1, static_cast<char>('a' + i));
        const Datagram small(Part(text));
        EXPECT_TRUE(many.Take(small.data.get(), small.size));
        EXPECT_FALSE(many.Take(small.data.get(), small.size)) << "a copy adds nothing";
        expected += text;
    }
    // The letter z must not be among those sent, or this would be refused as a copy and not for
    // the count. That holds while kMaxDatagrams is 25 or less.
    const Datagram last(Part("z"));
    EXPECT_FALSE(many.Take(last.data.get(), last.size)) << "one datagram too many";
    EXPECT_TRUE(many.Full());
    EXPECT_EQ(many.Text(), expected);
    // Only datagrams that were taken count; the refused copies and the one too many do not.
    EXPECT_EQ(many.Datagrams(), CQwStatusText::kMaxDatagrams);

    CQwStatusText big;
    // The halves differ in case so that the second is not refused as a copy. Together they reach
    // the bound exactly, which needs kMaxBytes to be even, since the division would drop an odd
    // byte.
    const Datagram half(Part(std::string(CQwStatusText::kMaxBytes / 2, 'b')));
    const Datagram otherHalf(Part(std::string(CQwStatusText::kMaxBytes / 2, 'B')));
    EXPECT_TRUE(big.Take(half.data.get(), half.size));
    EXPECT_TRUE(big.Take(otherHalf.data.get(), otherHalf.size));
    const Datagram more(Part("c"));
    EXPECT_FALSE(big.Take(more.data.get(), more.size)) << "one byte past the text's bound";
    EXPECT_EQ(big.Text().size(), CQwStatusText::kMaxBytes);
}

TEST(QwStatusText, APartPastTheBoundIsCutThereAndTaken) {
    CQwStatusText reply;
    // This text is 10 bytes long. The huge part must be cut to whatever room is left after them,
    // and the comparison of the first 10 bytes shows that the start was not overwritten.
    const Datagram first(Part("\\hostname\\"));
    const Datagram huge(Part(std::string(60000, 'h')));
    EXPECT_TRUE(reply.Take(first.data.get(), first.size));
    EXPECT_TRUE(reply.Take(huge.data.get(), huge.size)) << "cut, not refused";
    // The length of the text makes the reply full here, after just two datagrams, while the test
    // above reaches the same state by their number.
    EXPECT_TRUE(reply.Full());
    EXPECT_EQ(reply.Text().size(), CQwStatusText::kMaxBytes);
    EXPECT_EQ(reply.Text().compare(0, 10, "\\hostname\\"), 0);
    const Datagram more(Part("x"));
    EXPECT_FALSE(reply.Take(more.data.get(), more.size));
    EXPECT_EQ(reply.Text().size(), CQwStatusText::kMaxBytes);
}

TEST(QwStatus, AnOddServerInfoFieldIsReadLiberallyAndTheReplyStands) {
    std::string manyRules;
    // Adds "\r0\0", "\r1\1" and so on, each with a key of its own, so that no rule is dropped as a
    // repeat. The host name and map stand before them and are kept when the limit is reached.
    for (int i = 0; i < 1100; ++i)
        manyRules += "\\r" + std::to_string(i) + "\\" + std::to_string(i);
    struct Case {
        const char* what;
        std::string info;
        const char* hostName;
        const char* mapName;
        std::size_t nRules;
    };
    // The rule counts show what was kept. A repeated key adds nothing, a key at the end without a
    // value counts with an empty one, and an empty key is dropped along with its value "lost".
    // After the 60,000-byte name, deathmatch is still read as the third rule, so a cut value is
    // skipped to its real end.
    const Case cases[] = {
        {"a key told twice: the first holds", "\\hostname\\one\\map\\a\\map\\b", "one", "a", 2},
        {"a key without a value at the end", "\\map\\dm2\\hostname", "", "dm2", 2},
        {"an empty key is passed over", "\\map\\dm2\\\\lost\\hostname\\h", "h", "dm2", 2},
        {"1,100 rules: the first kept", "\\hostname\\h\\map\\m" + manyRules, "h", "m",
         static_cast<std::size_t>(kMaxRules)},
        {"a 60,000-byte host name cut to its bound",
         "\\map\\e1m1\\hostname\\" + std::string(60000, 'n') + "\\deathmatch\\1", nullptr, "e1m1",
         3},
        {"a key past its bound cut", "\\map\\m\\" + std::string(100, 'k') + "\\v", "", "m", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QwStatus status;
        // A good client line follows each odd server info, so the player count of 1 proves that
        // reading went on past it.
        ASSERT_TRUE(ParseQwStatus(c.info + "\n1 3 4 20 \"p\" \"\" 0 0 \"\"\n", status));
        CServerInfo info;
        ApplyQwStatus(status, info);
        // A null host name stands for the cut case, whose expected text depends on kMaxValueSize
        // and cannot be written as a literal.
        if (c.hostName)
            EXPECT_EQ(info.m_strHostName, c.hostName);
        else
            EXPECT_EQ(info.m_strHostName, std::string(CKeyValueReader::kMaxValueSize, 'n'));
        EXPECT_EQ(info.m_strMapName, c.mapName);
        EXPECT_EQ(info.m_nPlayers, 1) << "the client lines still read";
        ASSERT_EQ(status.rules.size(), c.nRules);
        for (const ServerRule& rule : status.rules) {
            EXPECT_FALSE(rule.key.empty());
            EXPECT_LE(rule.key.size(), CKeyValueReader::kMaxKeySize);
            EXPECT_LE(rule.value.size(), CKeyValueReader::kMaxValueSize);
        }
    }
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
        // Only the prefix with its colon marks an FTE bot.
        {"5 3 0 20 \"BOTTOM\" \"\" 0 0 \"\"", true, 3, 20, "BOTTOM", "", false, false},
        {"4 0 0 12 \"a b \\\\ c\" \"\" 1 2 \"t\"", true, 0, 12, "a b \\\\ c", "t", false, false},
        {"4 0 0 12 \"name\" \"skin\" 1 2 \"team\" junk", false, 0, 0, "", "", false, false},
        {"4 0 0 12 \"name\" \"skin\" 1 2 \"team", false, 0, 0, "", "", false, false},
        {"4 0 0 12x \"name\" \"skin\" 1 2 \"team\"", false, 0, 0, "", "", false, false},
        {"4 0 0 \"name\" \"skin\" 1 2 \"team\"", false, 0, 0, "", "", false, false},
        {"4 0 0 12 name \"skin\" 1 2 \"team\"", false, 0, 0, "", "", false, false},
        {"99999999999 99999999999 0 -99999999999 \"n\" \"s\" 1 99 \"t\"", true, 999999, -99999, "n",
         "t", true, false},
        {"4 0 0 +12 \"name\" \"skin\" 1 2", true, 0, 12, "name", "", false, false},
        {"4 0 0 - \"name\" \"skin\" 1 2", false, 0, 0, "", "", false, false},
        // mvdsv's "S" in place of a spectator's frags.
        {"6 S 2 -40 \"\\s\\seer\" \"\" 0 0 \"\"", true, 0, -40, "seer", "", true, false},
        {"6 Sx 2 40 \"seer\" \"\" 0 0 \"\"", false, 0, 0, "", "", false, false},
        // The client type after the team, quoted or bare.
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\" \"b\"", true, 1, 10, "n", "t", false, false},
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\" h", true, 1, 10, "n", "t", false, false},
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\" \"b\" \"x\"", false, 0, 0, "", "", false, false},
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\" bh", false, 0, 0, "", "", false, false},
        {"", false, 0, 0, "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QwClientLine client;
        // A refused line must leave the caller's object alone, so the name is preset and compared
        // after a failure.
        client.name = "untouched";
        ASSERT_EQ(ParseQwClientLine(c.line, client), c.bRead);
        if (!c.bRead) {
            EXPECT_EQ(client.name, "untouched");
            // The other columns of a refused case are only placeholders.
            continue;
        }
        EXPECT_EQ(client.frags, c.frags);
        EXPECT_EQ(client.ping, c.ping);
        EXPECT_EQ(client.name, c.name);
        EXPECT_EQ(client.team, c.team);
        EXPECT_EQ(client.bSpectator, c.bSpectator);
        EXPECT_EQ(client.bBot, c.bBot);
    }
    // A quoted letter other than the known types does not spoil the line: "q" is read and gives
    // type 0, the same as no type at all.
    const struct {
        const char* line;
        char type;
    } types[] = {
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\" \"b\"", 'b'},
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\" h", 'h'},
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\" \"q\"", 0},
        {"7 1 2 10 \"n\" \"\" 0 0 \"t\"", 0},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.line);
        QwClientLine client;
        ASSERT_TRUE(ParseQwClientLine(t.line, client));
        EXPECT_EQ(client.type, t.type);
    }
    QwClientLine longName;
    // A name of 65 letters refuses the whole line, unlike a server info value, which is cut and
    // kept.
    const std::string tooLong = "1 0 0 1 \"" + std::string(65, 'n') + "\" \"\" 0 0 \"\"";
    EXPECT_FALSE(ParseQwClientLine(tooLong, longName)) << "a field past its bound";
}

TEST(QwStatus, ReadsTheServerInfoAndClientsAndAppliesThemToTheRecord) {
    // Six keys, then four lines, of which the third is no client and is passed over without
    // failing the reply. The last line ends in a carriage return as well as a newline and is still
    // read.
    const std::string text = "\\hostname\\Duel \x8D\x8E\\map\\dm6\\maxclients\\4\\maxspectators\\2"
                             "\\*gamedir\\ktx\\status\\Standby\n"
                             "1 12 7 38 \"one\" \"base\" 13 4 \"blue\"\n"
                             "2 -9999 3 -68 \"\\s\\eye\" \"\" 0 0 \"\"\n"
                             "not a client line\n"
                             "3 0 1 999 \"BOT:two\" \"base\" 1 2 \"red\"\r\n";
    QwStatus status;
    ASSERT_TRUE(ParseQwStatus(text, status));
    ASSERT_EQ(status.clients.size(), 3u);
    EXPECT_EQ(status.nMaxSpectators, 2);
    ASSERT_EQ(status.rules.size(), 6u);
    // Rules keep the order in which they were sent, so the sixth key is at index 5.
    EXPECT_EQ(status.rules[5].key, "status");
    EXPECT_EQ(status.rules[5].value, "Standby");

    CServerInfo info;
    // Preset to a value other than 0, so that the check below shows ApplyQwStatus resetting it.
    info.m_nProtocol = 15;
    ApplyQwStatus(status, info);
    EXPECT_EQ(info.m_strHostName, "Duel \x8D\x8E") << "kept as sent; shown plain";
    EXPECT_EQ(info.m_strMapName, "dm6");
    EXPECT_EQ(info.m_strModName, "ktx");
    // Of the three clients, "eye" is a spectator, which leaves "one" and the bot: bots count as
    // players.
    EXPECT_EQ(info.m_nPlayers, 2) << "the spectator is no player";
    EXPECT_EQ(info.m_nMaxPlayers, 4);
    EXPECT_EQ(info.m_nProtocol, 0);
    ASSERT_EQ(info.m_players.size(), 3u);
    // The line tells whole minutes and the record holds seconds, so 7 becomes 420.
    EXPECT_EQ(info.m_players[0].nSeconds, 7 * 60);
    EXPECT_EQ(info.m_players[0].nShirt, 13);
    EXPECT_EQ(info.m_players[0].team, "blue");
    EXPECT_TRUE(info.m_players[1].bSpectator);
    EXPECT_EQ(info.m_players[1].name, "eye");
    // The line says -68. The sign only marks a spectator, and the record keeps the ping without
    // it.
    EXPECT_EQ(info.m_players[1].nPing, 68);
    EXPECT_TRUE(info.m_players[2].bBot);
    EXPECT_EQ(info.m_rules.size(), 6u);

    struct Refused {
        const char* what;
        std::string text;
    };
    // The text must start with server info, and a slot count that is no number refuses the whole
    // reply, whereas the odd fields tested earlier are cut or passed over.
    const Refused refused[] = {
        {"no server info", "1 12 7 38 \"one\" \"base\" 13 4 \"blue\"\n"},
        {"maxclients no number", "\\maxclients\\many\n"},
        {"maxspectators no number", "\\maxspectators\\x2\n"},
        {"empty", ""},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        QwStatus untouched;
        // Preset so that a value written before the refusal would show.
        untouched.nMaxSpectators = 7;
        EXPECT_FALSE(ParseQwStatus(r.text, untouched));
        EXPECT_EQ(untouched.nMaxSpectators, 7);
    }

    // gamedir falls back on modname; a reply without them leaves no old mod.
    QwStatus mod;
    ASSERT_TRUE(ParseQwStatus("\\modname\\fortress\n", mod));
    // The same record still holds "ktx" and three players from the first reply. Applying a status
    // has to replace them, not add to them.
    ApplyQwStatus(mod, info);
    EXPECT_EQ(info.m_strModName, "fortress");
    EXPECT_EQ(info.m_nPlayers, 0);
    EXPECT_TRUE(info.m_players.empty());
    QwStatus none;
    // No newline follows the server info here: a reply without client lines may end right after
    // it.
    ASSERT_TRUE(ParseQwStatus("\\hostname\\x", none));
    ApplyQwStatus(none, info);
    EXPECT_EQ(info.m_strModName, "");
}

} // namespace

// The server's own word on its country wins over the location database's;
// anything but two letters leaves the database's.
TEST(QwStatus, ACountryCodeTheServerTellsWinsOverTheDatabase) {
    struct Case {
        const char* info;
        const char* country;
    };
    // Lower case is raised, so "se" gives "SE", and the key may stand anywhere in the server info.
    // Three letters, an empty value or a digit leave the "NL" set beforehand.
    const Case cases[] = {
        {"\\hostname\\x\\countrycode\\se", "SE"},  {"\\countrycode\\DE\\hostname\\x", "DE"},
        {"\\hostname\\x\\countrycode\\SWE", "NL"}, {"\\hostname\\x\\countrycode\\", "NL"},
        {"\\hostname\\x\\countrycode\\1A", "NL"},  {"\\hostname\\x", "NL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        QwStatus status;
        ASSERT_TRUE(ParseQwStatus(std::string(c.info) + "\n", status));
        CServerInfo info;
        // Three bytes, so that the closing NUL is copied too.
        std::memcpy(info.m_szCountry, "NL", 3); // as the database had it
        ApplyQwStatus(status, info);
        EXPECT_STREQ(info.m_szCountry, c.country);
    }
}

namespace {
// A reply of the given server info and client lines, applied to a record.
CServerInfo Applied(const std::string& info, const std::vector<std::string>& clients) {
    std::string text = info + "\n";
    for (const std::string& line : clients)
        text += line + "\n";
    QwStatus status;
    // The check does not stop the function, since the ASSERT forms need a function that returns
    // nothing. After a failure the record is built from whatever the status holds, and the message
    // shows the text that was refused.
    EXPECT_TRUE(ParseQwStatus(text, status)) << text;
    CServerInfo record;
    ApplyQwStatus(status, record);
    return record;
}
} // namespace

// A proxy and a relay are known by their *version; a relay's clients are
// viewers, and its thousand slots stay a thousand.
TEST(QwStatus, TellsGamesProxiesAndRelaysApartAndKeepsTheirSlotCounts) {
    // One player and one spectator, the second marked by frags, ping and prefix alike. A game or a
    // proxy therefore shows 1 and 1, and a relay 0 and 2.
    const std::vector<std::string> clients = {
        "1 5 3 40 \"a\" \"\" 0 0 \"\"",
        "2 -9999 3 -40 \"\\s\\b\" \"\" 0 0 \"\"",
    };
    struct Case {
        const char* info;
        ServerKind kind;
        int players, spectators, maxPlayers, maxSpectators;
    };
    // A reply without *version counts as a game, and a missing maxspectators gives 0. The relay's
    // name is matched in either case and with letters after it, as in "QTVGO". The bound has to
    // stay at 1000 or above, or the relays' own slot counts would be cut.
    const Case cases[] = {
        {"\\*version\\MVDSV 0.36\\maxclients\\16\\maxspectators\\4", ServerKind::Game, 1, 1, 16, 4},
        {"\\*version\\FTE SVN 6303\\maxclients\\32", ServerKind::Game, 1, 1, 32, 0},
        {"\\maxclients\\8", ServerKind::Game, 1, 1, 8, 0},
        {"\\*version\\qwfwd 1.2\\maxclients\\128", ServerKind::Proxy, 1, 1, 128, 0},
        {"\\*version\\QTV 1.12-rc1\\maxclients\\1000", ServerKind::Qtv, 0, 2, 1000, 0},
        {"\\*version\\QTVGO 0.9\\maxclients\\1000", ServerKind::Qtv, 0, 2, 1000, 0},
        {"\\*version\\qtv 1.3\\maxclients\\300\\maxspectators\\900", ServerKind::Qtv, 0, 2, 300,
         900},
        // Past every real server's slots, the count is held at the bound.
        {"\\maxclients\\99999999", ServerKind::Game, 1, 1, QwStatus::kMaxSlots, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        const CServerInfo record = Applied(c.info, clients);
        EXPECT_EQ(record.m_kind, c.kind);
        EXPECT_EQ(record.m_nPlayers, c.players);
        EXPECT_EQ(record.m_nSpectators, c.spectators);
        EXPECT_EQ(record.m_nMaxPlayers, c.maxPlayers);
        EXPECT_EQ(record.m_nMaxSpectators, c.maxSpectators);
        ASSERT_EQ(record.m_players.size(), 2u);
        // The first client sent no spectator mark, so only a relay may turn it into one.
        EXPECT_EQ(record.m_players[0].bSpectator, c.kind == ServerKind::Qtv);
    }
}

// The client type wins where the server tells it; else FTE's names, and on
// mvdsv a ping of exactly 10 or "[ServeMe]" (in gold brackets too).
TEST(QwStatus, KnowsBotsByTheServersTypeOrByTheirPingAndName) {
    struct Case {
        const char* what;
        const char* info;
        const char* client;
        bool bBot;
    };
    // The type h overrules a ping of 10. The ping rule also holds where only ktxver is told, but
    // not on FTE, where a client at ping 10 is taken for a person. The ServeMe cases use a ping of
    // 55 so that the name alone decides.
    const Case cases[] = {
        {"type b", "\\*version\\MVDSV 0.36", "1 0 0 38 \"frogbot\" \"\" 0 0 \"\" \"b\"", true},
        {"type h at ping 10", "\\*version\\MVDSV 0.36", "1 0 0 10 \"fast\" \"\" 0 0 \"\" \"h\"",
         false},
        {"mvdsv ping 10", "\\*version\\MVDSV 0.36", "1 0 0 10 \"frogbot\" \"\" 0 0 \"\"", true},
        {"ktx ping 10", "\\ktxver\\1.42", "1 0 0 10 \"frogbot\" \"\" 0 0 \"\"", true},
        {"mvdsv ping 11", "\\*version\\MVDSV 0.36", "1 0 0 11 \"near\" \"\" 0 0 \"\"", false},
        {"mvdsv ServeMe", "\\*version\\MVDSV 0.36", "1 0 0 55 \"[ServeMe]\" \"\" 0 0 \"\"", true},
        {"mvdsv gold ServeMe", "\\*version\\MVDSV 0.36",
         "1 0 0 55 \"\x90ServeMe\x91\" \"\" 0 0 \"\"", true},
        {"FTE ping 10", "\\*version\\FTE SVN 6303", "1 0 0 10 \"lan\" \"\" 0 0 \"\"", false},
        {"FTE BOT:", "\\*version\\FTE SVN 6303", "1 0 0 0 \"BOT:x\" \"\" 0 0 \"\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CServerInfo record = Applied(c.info, {c.client});
        ASSERT_EQ(record.m_players.size(), 1u);
        EXPECT_EQ(record.m_players[0].bBot, c.bBot);
    }
}

// mvdsv's stream line: the address a client plays it from; lines of another
// shape are passed over.
TEST(QwStatus, ReadsTheQtvStreamLine) {
    struct Case {
        const char* line;
        bool bRead;
        const char* stream;
        int viewers;
    };
    // An empty stream address is still a valid line, but the viewer count must be there and must
    // end the line. The first word has to be exactly "qtv", so "qtvx" is refused.
    const Case cases[] = {
        {"qtv 1 \"Duel dm4\" \"1@qw.example.net:28000\" 3", true, "1@qw.example.net:28000", 3},
        {"qtv 2 \"x\" \"\" 0", true, "", 0},
        {"qtv 2 \"x\" \"2@h:1\" 0 junk", false, "", 0},
        {"qtv 2 \"x\" \"2@h:1\"", false, "", 0},
        {"qtvx 2 \"x\" \"2@h:1\" 0", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QwQtvLine qtv;
        ASSERT_EQ(ParseQwQtvLine(c.line, qtv), c.bRead);
        if (!c.bRead)
            continue;
        EXPECT_EQ(qtv.stream, c.stream);
        EXPECT_EQ(qtv.viewers, c.viewers);
    }
    // The stream line stands among the client lines of a whole reply. It has to reach the record's
    // stream field without adding a second entry to the players.
    const CServerInfo record =
        Applied("\\*version\\MVDSV 0.36\\maxclients\\8",
                {"1 5 3 40 \"a\" \"\" 0 0 \"\"", "qtv 1 \"Duel\" \"1@10.0.0.1:27500\" 2"});
    EXPECT_EQ(record.m_strQtvStream, "1@10.0.0.1:27500");
    EXPECT_EQ(record.m_players.size(), 1u) << "the stream is no client";
    // A reply with no such line leaves the stream address empty.
    EXPECT_EQ(Applied("\\maxclients\\8", {}).m_strQtvStream, "");
}
