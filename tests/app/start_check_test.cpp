/*
 * Checks the decision CheckStart makes from the command line and three environment values: go on
 * to the window, or exit with a status and a text. Decide turns a Case into that call. The first
 * test compares the decision over a table, the second looks at the texts, and the last checks the
 * message shown when no echo socket opens.
 */
#include "app/StartCheck.h"
#include "app/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One start and the decision expected of it. A null pointer stands for a variable that is not set,
// an empty string for one set to nothing.
struct Case {
    const char* what;
    std::vector<const char*> args; // after the program name
    const char* display;
    const char* wayland;
    const char* qpa;
    bool bExit;
    int nStatus;
};

// Puts the program name first, as main receives it, so {"-style", "fusion", "--help"} gives a
// count of 4. The expected fields of the case are not read here.
StartCheck Decide(const Case& c) {
    std::vector<const char*> argv = {"varn"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    return CheckStart(static_cast<int>(argv.size()), argv.data(), c.display, c.wayland, c.qpa);
}

TEST(StartCheck, DecidesBeforeAnyWindow) {
    // Any one of display, wayland or a named platform lets the start go on. Help and version exit
    // with 0 even without a session; a missing session or a -platform without its name exits with
    // 1.
    const std::vector<Case> cases = {
        {"X11 session", {}, ":0", nullptr, nullptr, false, 0},
        {"Wayland session", {}, nullptr, "wayland-0", nullptr, false, 0},
        {"a platform named by variable", {}, nullptr, nullptr, "offscreen", false, 0},
        {"a platform named by option",
         {"-platform", "offscreen"},
         nullptr,
         nullptr,
         nullptr,
         false,
         0},
        {"a platform named by the long option",
         {"--platform", "xcb"},
         nullptr,
         nullptr,
         nullptr,
         false,
         0},
        {"no session at all", {}, nullptr, nullptr, nullptr, true, 1},
        {"empty variables are no session", {}, "", "", "", true, 1},
        {"-platform without its name", {"-platform"}, nullptr, nullptr, nullptr, true, 1},
        {"help without a session", {"--help"}, nullptr, nullptr, nullptr, true, 0},
        {"version without a session", {"--version"}, nullptr, nullptr, nullptr, true, 0},
        {"help in a session, after Qt's options",
         {"-style", "fusion", "--help"},
         ":0",
         nullptr,
         nullptr,
         true,
         0},
        {"other words are Qt's", {"-style", "fusion"}, ":0", nullptr, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        const StartCheck check = Decide(c);
        EXPECT_EQ(check.bExit, c.bExit) << c.what;
        EXPECT_EQ(check.nStatus, c.nStatus) << c.what;
        // Failures go to standard error, asked-for text to standard output.
        EXPECT_EQ(check.bToStderr, c.nStatus != 0) << c.what;
        // Text and exit go together: a start that goes on has nothing to print.
        EXPECT_EQ(check.text.empty(), !c.bExit) << c.what;
    }
}

TEST(StartCheck, TextsSayWhatWasAsked) {
    const StartCheck version = Decide({"", {"--version"}, ":0", nullptr, nullptr, true, 0});
    EXPECT_EQ(version.text, std::string(kVersionText) + "\n");

    const StartCheck help = Decide({"", {"--help"}, ":0", nullptr, nullptr, true, 0});
    EXPECT_EQ(help.text.rfind("Usage: varn", 0), 0u) << help.text;
    EXPECT_NE(help.text.find("--version"), std::string::npos);

    const StartCheck none = Decide({"", {}, nullptr, nullptr, nullptr, true, 1});
    EXPECT_NE(none.text.find("graphical session"), std::string::npos) << none.text;
    // One line, ending in its newline.
    EXPECT_EQ(none.text.find('\n'), none.text.size() - 1) << none.text;
}

TEST(StartCheck, EchoFailureNamesBothFixesAndTheProgram) {
    const std::string text = LoadString(IDS_ICMP_UNAVAILABLE);
    EXPECT_NE(text.find("net.ipv4.ping_group_range"), std::string::npos);
    EXPECT_NE(text.find("setcap cap_net_raw+ep %s"), std::string::npos);
    // The path is the only argument the text takes.
    EXPECT_EQ(text.find('%'), text.rfind('%'));
}

} // namespace
