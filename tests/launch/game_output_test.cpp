// Which line of a game's output tells why it ended, and the words of the end.
#include "launch/GameOutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Feeds captured pieces of a game's two output streams to CGameOutput and compares the one line it
// picks, then checks the sentence GameEndText builds around such a line. The two tests share no
// state: the second passes its lines in by hand. Both walk a table of cases, so a new rule is
// covered by adding a row.
TEST(GameOutput, TheLineThatNamesAnErrorElseTheLastOfStandardErrorElseOfOutput) {
    // One read as it arrives: it may hold several lines, part of one, or nothing. The order of the
    // pieces is the order of arrival across both streams.
    struct Piece {
        GameStream stream;
        std::string data;
    };
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::string line;
    };
    const GameStream out = GameStream::Out;
    const GameStream err = GameStream::Err;
    // Naming an error takes more than the word: "ERROR-OUT BEGIN" is passed over for the later
    // "QUAKE ERROR: ...". The long line keeps 200 characters, 6 of "error " and 194 of x. The
    // literal with \x01 is split because "bad" would otherwise be read as more hex digits.
    const Case cases[] = {
        {"quakespasm refusing a mod on the shareware data",
         {{out, "Playing shareware version.\n"},
          {err, "\nERROR-OUT BEGIN\n\n"},
          {out, "Host_Shutdown\n"},
          {err, "\nQUAKE ERROR: You must have the registered version to use modified games\n\n"}},
         "QUAKE ERROR: You must have the registered version to use modified games"},
        {"DarkPlaces tells on standard output, the sound library warns on error",
         {{err, "ALSA lib confmisc.c:855: cannot find card '0'\n"},
          {out, "Engine Error: Couldn't load gfx.wad\n"},
          {err, "ALSA lib pcm.c:2664: Unknown PCM default\n"}},
         "Engine Error: Couldn't load gfx.wad"},
        {"an error named earlier outlives plain lines after it",
         {{err, "Error: no such map\nshutting down\n"}, {out, "bye\n"}},
         "Error: no such map"},
        {"no error named: standard error's last line",
         {{err, "first\nlast one\n\n  \n"}, {out, "later on output\n"}},
         "last one"},
        {"standard output alone, its last line without a line feed", {{out, "one\ntwo"}}, "two"},
        {"a line cut across reads",
         {{err, "QUAKE ER"}, {err, "ROR: W_LoadWadFile"}, {err, "\n"}},
         "QUAKE ERROR: W_LoadWadFile"},
        {"a counter rewriting its line ends each time",
         {{out, "loading 10%\rloading 100%\r\n"}},
         "loading 100%"},
        {"control characters blanked, ends trimmed",
         {{err, "\t\x1b[31mERROR\x1b[0m:\x01"
                "bad \x7f \n"}},
         "[31mERROR [0m: bad"},
        {"a long line cut to the status line's share",
         {{err, "error " + std::string(400, 'x') + "\n"}},
         "error " + std::string(194, 'x')},
        {"nothing but blanks", {{out, "\n \n\t\r\n"}, {err, ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, so no line or half-read piece carries over.
        CGameOutput output;
        for (const Piece& p : c.pieces)
            output.Take(p.stream, p.data.data(), p.data.size());
        // Must come before ErrorLine: in "one\ntwo" no line feed ends "two", so only the end of
        // the output completes it.
        output.Finish();
        EXPECT_EQ(output.ErrorLine(), c.line);
    }
}

TEST(GameOutput, TheEndNamesTheProgramItsStatusOrSignalAndTheLine) {
    struct Case {
        const char* cmdLine;
        GameEnd end;
        const char* line;
        // A std::string, since the signal rows are joined at run time from the platform's own
        // number and strsignal's wording.
        std::string text;
    };
    // GameEnd holds the exit status, then the signal. The name is the first word, unquoted, after
    // its last "/": "'my games/q 2' -w" gives "q 2". Where that leaves nothing ("dir/") or a quote
    // stays open, "Quake" stands in. An empty line drops the colon too.
    const Case cases[] = {
        {"quakespasm -game ctf",
         {1, 0},
         "QUAKE ERROR: x",
         "quakespasm ended with status 1: QUAKE ERROR: x"},
        {"/usr/games/darkplaces", {255, 0}, "", "darkplaces ended with status 255"},
        {"'my games/q 2' -w", {3, 0}, "bad", "q 2 ended with status 3: bad"},
        {"ezquake",
         {0, SIGSEGV},
         "",
         "ezquake ended by signal " + std::to_string(SIGSEGV) + " (" + strsignal(SIGSEGV) + ")"},
        {"ezquake",
         {0, SIGTERM},
         "Error: x",
         "ezquake ended by signal " + std::to_string(SIGTERM) + " (" + strsignal(SIGTERM) +
             "): Error: x"},
        {"dir/ -x", {1, 0}, "", "Quake ended with status 1"},
        {"'open", {1, 0}, "", "Quake ended with status 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        EXPECT_EQ(GameEndText(c.cmdLine, c.end, c.line), c.text);
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_FALSE((GameEnd{0, 0}.Failed()));
    EXPECT_TRUE((GameEnd{1, 0}.Failed()));
    // A signal alone is a failure, even with status 0.
    EXPECT_TRUE((GameEnd{0, SIGKILL}.Failed()));
}

} // namespace
