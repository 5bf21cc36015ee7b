// Loopback stand-ins for the demo: fake Quake servers, masters, qwfwd proxies
// and finger or HTTP list services, as many as the command line names, in
// one process.
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/FakeQwfwd.h"
#include "tools/fixtures/TextServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// Turns the command line into running servers in two passes, then waits. The first pass takes out
// --help and --seconds, and the second walks the remaining words group by group, binding a server
// as soon as its group is read and printing a line about it. The vectors in main own the servers,
// which therefore last until main returns. A mistake in any group ends the whole program through
// Fail, including the servers already started.
constexpr const char kUsage[] =
    "usage: varn-fixture [--seconds N] GROUP [GROUP ...]\n"
    "\n"
    "GROUP is one of:\n"
    "  quake <address> <hostname> <map> <players> <max> [--silent] [--late ms]\n"
    "        [--port N]\n"
    "      a Quake server on <address> UDP port 26000 (or N) that answers the\n"
    "      server-information request (--silent: never answers; --late: answers\n"
    "      after ms milliseconds)\n"
    "  master <address> <port> <game> <server,server,...>\n"
    "      a master server on <address> UDP <port> that lists the servers\n"
    "      (a.b.c.d or a.b.c.d:port) for the game name <game>\n"
    "  qwfwd <address> <port> <server:port=ms,...>\n"
    "      a qwfwd proxy on <address> UDP <port> that answers status as a proxy\n"
    "      and pingstatus with its pings to the servers listed (a.b.c.d:port=ms)\n"
    "  text <address> <port> <file>\n"
    "      a TCP service on <address>:<port> that reads one request line and\n"
    "      answers with the contents of <file> (ports below 1024 need root)\n"
    "\n"
    "Groups may repeat, so one process serves several servers. The process runs\n"
    "until it is killed or N seconds passed (default 600); --seconds may stand\n"
    "anywhere on the line.\n"
    "\n"
    "example: varn-fixture quake 127.0.3.1 \"Ana's DM\" e1m1 5 16 \\\n"
    "             quake 127.0.3.2 Slowpoke dm4 0 8 --late 300 \\\n"
    "             text 127.0.0.1 79 servers.txt\n";

// A signal handler may portably write only a flag of this kind; volatile makes the wait loop in
// main read it afresh on each turn.
volatile std::sig_atomic_t g_stop = 0;

// Does no more than set the flag, because very little may be called from a signal handler. The
// loop in main sees it at its next turn, about 100 ms later at most, and leaves by the normal
// return.
void OnSignal(int) {
    g_stop = 1;
}

// Accepts a decimal number only if it fills the whole text: "80" passes, while "80x" and an empty
// text are refused. On failure value is left untouched, so a default set by the caller survives.
bool ToInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // The bounds are tested on the long, before the cast, so that the cast to int loses nothing.
    if (text.empty() || *end || n < -2147483647L || n > 2147483647L)
        return false;
    value = static_cast<int>(n);
    return true;
}

// Returns the exit code 2 so that main can report and leave in one statement, "return Fail(...)".
// The message and the usage go to stderr, whereas --help prints to stdout and exits with 0.
int Fail(const std::string& message) {
    std::fprintf(stderr, "varn-fixture: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int seconds = 600;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (args[i] == "--seconds") {
            if (i + 1 >= args.size() || !ToInt(args[i + 1], seconds) || seconds <= 0)
                return Fail("--seconds needs a positive number");
            // Steps over the number; the loop's own increment then moves past it to the next word.
            // If --seconds is repeated, the last one counts.
            ++i;
            continue;
        }
        rest.push_back(args[i]);
    }
    if (rest.empty())
        return Fail("nothing to serve");

    const int lifetimeMs = seconds * 1000;
    // The servers must outlive the branch that makes them, so each is moved into one of these
    // vectors; a server left in its local pointer would be destroyed at the end of its group.
    std::vector<std::unique_ptr<fixtures::FakeQuakeServer>> quakes;
    std::vector<std::unique_ptr<fixtures::TextServer>> texts;
    std::vector<std::unique_ptr<fixtures::FakeMaster>> masters;
    std::vector<std::unique_ptr<fixtures::FakeQwfwd>> proxies;
    // The header has no increment: each branch moves i past its own group, and must do so exactly,
    // since the word found there is read as the next group's name.
    for (std::size_t i = 0; i < rest.size();) {
        if (rest[i] == "quake") {
            // i + 5 is the last required value, so this one test covers all the rest[] reads up to
            // the options.
            if (i + 5 >= rest.size())
                return Fail("quake needs <address> <hostname> <map> <players> <max>");
            int players = 0;
            int maxPlayers = 0;
            if (!ToInt(rest[i + 4], players) || !ToInt(rest[i + 5], maxPlayers))
                return Fail("players and max must be numbers");
            // The port comes first among the options: it decides where to bind.
            int port = 26000;
            // The group word and its five values fill six places. In the usage text's example the
            // second quake stands at 6, so its options start at 12 with --late.
            std::size_t next = i + 6;
            for (std::size_t k = next; k + 1 < rest.size() && rest[k].rfind("--", 0) == 0; ++k)
                if (rest[k] == "--port" && (!ToInt(rest[k + 1], port) || port < 1 || port > 65535))
                    return Fail("--port must be 1 to 65535");
            auto server = std::make_unique<fixtures::FakeQuakeServer>(
                rest[i + 1], static_cast<std::uint16_t>(port), lifetimeMs);
            if (!server->Ok())
                return Fail("cannot bind " + rest[i + 1] + " UDP port " + std::to_string(port));
            server->SetReply(rest[i + 2], rest[i + 3], players, maxPlayers);
            std::printf("quake %s:%d: \"%s\" %s %d/%d", rest[i + 1].c_str(), port,
                        rest[i + 2].c_str(), rest[i + 3].c_str(), players, maxPlayers);
            i = next;
            // Stops at the first word that is not one of the three options. A misspelt option
            // therefore ends the group and is reported as an unknown group by the outer loop.
            while (i < rest.size() &&
                   (rest[i] == "--silent" || rest[i] == "--late" || rest[i] == "--port")) {
                if (rest[i] == "--port") {
                    i += 2;
                    continue;
                }
                if (rest[i] == "--silent") {
                    server->SetSilent();
                    std::printf(", silent");
                    ++i;
                    continue;
                }
                int delay = 0;
                // A delay of 0 is accepted; a missing, negative or non-numeric one ends the
                // program.
                if (i + 1 >= rest.size() || !ToInt(rest[i + 1], delay) || delay < 0)
                    return Fail("--late needs milliseconds");
                server->SetLate(delay);
                std::printf(", %d ms late", delay);
                i += 2;
            }
            std::printf("\n");
            quakes.push_back(std::move(server));
        } else if (rest[i] == "master") {
            if (i + 4 >= rest.size())
                return Fail("master needs <address> <port> <game> <servers>");
            int port = 0;
            if (!ToInt(rest[i + 2], port) || port < 1 || port > 65535)
                return Fail("port must be 1 to 65535");
            std::vector<fixtures::MasterEntry> entries;
            std::istringstream list(rest[i + 4]);
            for (std::string item; std::getline(list, item, ',');) {
                // Without a colon the port stays 26000 and substr, given npos, keeps the whole
                // item as the address. "a.b.c.d:27500" splits into "a.b.c.d" and 27500.
                const std::size_t colon = item.find(':');
                int serverPort = 26000;
                if (colon != std::string::npos && !ToInt(item.substr(colon + 1), serverPort))
                    return Fail("bad server " + item);
                entries.push_back({item.substr(0, colon), static_cast<std::uint16_t>(serverPort)});
            }
            auto master = std::make_unique<fixtures::FakeMaster>(
                rest[i + 1], static_cast<std::uint16_t>(port), lifetimeMs);
            if (!master->Ok())
                return Fail("cannot bind " + rest[i + 1] + " UDP port " + rest[i + 2]);
            master->SetList(rest[i + 3], entries);
            std::printf("master %s: %zu servers for %s\n", master->HostText().c_str(),
                        entries.size(), rest[i + 3].c_str());
            masters.push_back(std::move(master));
            // The group word and four values.
            i += 5;
        } else if (rest[i] == "qwfwd") {
            if (i + 3 >= rest.size())
                return Fail("qwfwd needs <address> <port> <server:port=ms,...>");
            int port = 0;
            if (!ToInt(rest[i + 2], port) || port < 1 || port > 65535)
                return Fail("port must be 1 to 65535");
            std::vector<fixtures::FakeQwfwd::Entry> pings;
            std::istringstream list(rest[i + 3]);
            for (std::string item; std::getline(list, item, ',');) {
                const std::size_t colon = item.find(':');
                const std::size_t equals = item.find('=');
                int serverPort = 0;
                int ms = 0;
                // The order of these tests matters: both marks must exist, with the colon first,
                // before equals - colon - 1 is used as a length, or the unsigned subtraction would
                // wrap. For "a.b.c.d:27500=40" the colon is at 7 and the equals sign at 13, so
                // five characters from 8 give the port 27500, and the rest gives 40 ms.
                if (colon == std::string::npos || equals == std::string::npos || equals < colon ||
                    !ToInt(item.substr(colon + 1, equals - colon - 1), serverPort) ||
                    serverPort < 1 || serverPort > 65535 || !ToInt(item.substr(equals + 1), ms) ||
                    ms < 0 || ms > 65535)
                    return Fail("bad ping " + item + " (a.b.c.d:port=ms)");
                pings.push_back(
                    {item.substr(0, colon), static_cast<std::uint16_t>(serverPort), ms});
            }
            auto proxy = std::make_unique<fixtures::FakeQwfwd>(
                rest[i + 1], static_cast<std::uint16_t>(port), lifetimeMs);
            if (!proxy->Ok())
                return Fail("cannot bind " + rest[i + 1] + " UDP port " + rest[i + 2]);
            proxy->SetPings(pings);
            std::printf("qwfwd %s:%d: %zu pings\n", rest[i + 1].c_str(), port, pings.size());
            proxies.push_back(std::move(proxy));
            i += 4;
        } else if (rest[i] == "text") {
            if (i + 3 >= rest.size())
                return Fail("text needs <address> <port> <file>");
            int port = 0;
            if (!ToInt(rest[i + 2], port) || port < 1 || port > 65535)
                return Fail("port must be 1 to 65535");
            // Binary mode keeps the file's bytes and line ends as they are. The file is read once,
            // before the port is opened, so later edits to it do not reach the reply.
            std::ifstream in(rest[i + 3], std::ios::binary);
            if (!in)
                return Fail("cannot read " + rest[i + 3]);
            std::ostringstream content;
            // Inserting an empty file sets the fail bit on content, which does no harm here: only
            // str() is used afterwards, and it gives an empty reply.
            content << in.rdbuf();
            auto server = std::make_unique<fixtures::TextServer>(
                rest[i + 1], static_cast<std::uint16_t>(port), lifetimeMs);
            if (!server->Ok())
                return Fail("cannot listen on " + rest[i + 1] + ":" + rest[i + 2]);
            server->SetReply(content.str());
            std::printf("text %s:%d: %zu bytes of %s\n", rest[i + 1].c_str(), port,
                        content.str().size(), rest[i + 3].c_str());
            texts.push_back(std::move(server));
            i += 4;
        } else {
            return Fail("unknown group '" + rest[i] + "'");
        }
    }
    // Output to a pipe or file is normally held in a buffer, so without the flush a script that
    // waits for these lines would not see them until the program ends. By now all the groups are
    // bound.
    std::fflush(stdout);

    // Installed only once the groups are set up; until then an interrupt has its default effect
    // and ends the process at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A steady clock, so that setting the system time neither shortens nor stretches the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The short sleep bounds how late a signal or the deadline is noticed. Both ways out lead to
    // the same return with code 0, which destroys the servers.
    while (!g_stop && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
