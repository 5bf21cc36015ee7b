/*
 * Tests how varn settles, before it has a window, whether to go on or to end with a message.
 * Decide turns a table row into the arguments and session variables that CheckStart takes, and the
 * tests compare the returned exit flag, status, stream and text. Further tests pin the wording of
 * the echo failure text and of PlatformFailureLine. One runs the real program as a child process
 * against a display number with no socket, and reads its exit code and output.
 */
#include "app/PlatformStart.h"
#include "app/StartCheck.h"
#include "app/Strings.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::vector<const char*> args; // after the program name
    // The three session values reach CheckStart as they stand: nullptr plays an unset variable, ""
    // one that is set but empty.
    const char* display;
    const char* wayland;
    const char* qpa;
    bool bExit;
    int nStatus;
};

// Puts the program name in front, so {"--help"} becomes a count of 2. The array has no closing
// null pointer, so the count is its only bound.
StartCheck Decide(const Case& c) {
    std::vector<const char*> argv = {"varn"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    return CheckStart(static_cast<int>(argv.size()), argv.data(), c.display, c.wayland, c.qpa);
}

TEST(StartCheck, DecidesBeforeAnyWindow) {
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
        // The row's name is printed on failure, since all rows share these lines.
        EXPECT_EQ(check.bExit, c.bExit) << c.what;
        EXPECT_EQ(check.nStatus, c.nStatus) << c.what;
        // Failures go to standard error, asked-for text to standard output.
        EXPECT_EQ(check.bToStderr, c.nStatus != 0) << c.what;
        // Text and exit go together: a start that goes on must carry no text, and an exit must
        // carry some, even with status 0.
        EXPECT_EQ(check.text.empty(), !c.bExit) << c.what;
    }
}

TEST(StartCheck, TextsSayWhatWasAsked) {
    // Decide reads only the arguments and the three session values, so the name, exit flag and
    // status given here have no effect.
    const StartCheck version = Decide({"", {"--version"}, ":0", nullptr, nullptr, true, 0});
    EXPECT_EQ(version.text, std::string(kVersionText) + "\n");

    const StartCheck help = Decide({"", {"--help"}, ":0", nullptr, nullptr, true, 0});
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(help.text.rfind("Usage: varn", 0), 0u) << help.text;
    EXPECT_NE(help.text.find("--version"), std::string::npos);

    const StartCheck none = Decide({"", {}, nullptr, nullptr, nullptr, true, 1});
    EXPECT_NE(none.text.find("graphical session"), std::string::npos) << none.text;
    // One line, ending in its newline.
    EXPECT_EQ(none.text.find('\n'), none.text.size() - 1) << none.text;
}

TEST(StartCheck, EchoFailureNamesBothFixesAndTheProgram) {
    const std::string text = kIcmpUnavailableText;
    EXPECT_NE(text.find("net.ipv4.ping_group_range"), std::string::npos);
    EXPECT_NE(text.find("setcap cap_net_raw+ep %s"), std::string::npos);
    // The path is the only argument the text takes.
    EXPECT_EQ(text.find('%'), text.rfind('%'));
    // Each sentence ends before the next begins, on its own line or not.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at + 1 < text.size() && std::isupper(static_cast<unsigned char>(text[at + 1]))) {
            // A capital after a line break is taken as a new sentence, so the character before the
            // break must end the last one. A line that goes on in lower case is just wrapped text.
            EXPECT_TRUE(text[at - 1] == '.' || text[at - 1] == '!')
                << "no full stop before: " << text.substr(at + 1, 20);
        }
    EXPECT_EQ(text.back(), '.');
}

} // namespace

namespace {
// An empty VARN_PROGRAM counts as unset, and the path compiled into the test is used.
QString VarnProgram() {
    const char* copy = std::getenv("VARN_PROGRAM");
    return copy && *copy ? QString::fromLocal8Bit(copy) : QStringLiteral(VARN_PROGRAM_PATH);
}

// A display number no X server here listens on.
int UnusedDisplay() {
    // Display n has its socket at /tmp/.X11-unix/Xn, so if X77 exists and X78 does not, the result
    // is 78.
    for (int n = 77; n < 200; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return n;
    // All numbers from 77 to 199 are taken; the caller's assertion stops the test on this value.
    return -1;
}
} // namespace

TEST(StartCheck, ADisplayThatCannotBeReachedIsOneLineAndStatusOne) {
    const int display = UnusedDisplay();
    ASSERT_GE(display, 0);
    QProcess varn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Either variable could steer Qt away from the X display set below, and the expected message
    // would not come.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    // Nothing is read or written: the program ends before its window.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent"));
    varn.setProcessEnvironment(env);
    varn.start(VarnProgram(), {});
    // The wait is in milliseconds and also fails if the program could not be started, so the exit
    // values below belong to a real run.
    ASSERT_TRUE(varn.waitForFinished(60000));
    // Qt by itself aborts when no platform plugin can be set up, which would show here as a crash
    // exit.
    EXPECT_EQ(varn.exitStatus(), QProcess::NormalExit) << "no abort";
    EXPECT_EQ(varn.exitCode(), 1);
    const std::string err = varn.readAllStandardError().toStdString();
    EXPECT_EQ(varn.readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    // The match ends at the open parenthesis because the reason after it comes from the platform
    // and may vary.
    EXPECT_EQ(err.rfind("varn: the graphical session :" + std::to_string(display) +
                            " cannot be reached (",
                        0),
              0u)
        << err;
}

// The three calls cover the choices in the line: a Wayland name goes before the X display, an
// empty name counts as none, and an empty reason drops its parentheses.
TEST(StartCheck, APlatformFailureNamesTheSessionAndTheReason) {
    EXPECT_EQ(PlatformFailureLine(":9", nullptr, "could not connect to display :9"),
              "varn: the graphical session :9 cannot be reached (could not connect to display "
              ":9); Varn needs one to open its window.\n");
    EXPECT_EQ(PlatformFailureLine(":9", "wayland-1", ""),
              "varn: the graphical session wayland-1 cannot be reached; Varn needs one to open "
              "its window.\n");
    EXPECT_EQ(PlatformFailureLine(nullptr, "", "no plugin"),
              "varn: the graphical session cannot be reached (no plugin); Varn needs one to open "
              "its window.\n");
}
