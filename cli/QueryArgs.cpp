/*
 * Reads varn-query's command line into a QueryArgs and holds its help texts. ParseQueryArgs walks
 * argv once: each option checks its value, stores it and steps over it, and whatever matches no
 * option must be an address. Addresses and masters are parsed here only to refuse bad ones early;
 * their text is stored as given and parsed again by the code that uses it. The first error ends
 * the walk with a reason, and args then keeps what was read before it.
 */
#include "cli/QueryArgs.h"

#include "app/SettingRanges.h"
#include "sources/MasterHost.h"

#include <cstdlib>
#include <cstring>

namespace {
// A whole decimal number within [low, high]; nothing else.
bool ParseNumber(const char* text, long low, long high, int& out) {
    // An empty text has to be refused here, since the digit loop below would pass it and strtol
    // would make it 0.
    if (!text || !*text)
        return false;
    // Digits only: strtol alone would also take leading blanks, a sign, or a number with text
    // after it such as "12ms".
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    // Nine digits are at most 999999999, which fits a 32-bit long and int, so strtol cannot
    // overflow. Leading zeros count too: "007" is 7, but ten digits are refused whatever their
    // value.
    if (std::strlen(text) > 9)
        return false;
    const long value = std::strtol(text, nullptr, 10);
    if (value < low || value > high)
        return false;
    // The target is written only after every check has passed, so a refused value leaves the
    // default in place.
    out = static_cast<int>(value);
    return true;
}

// Ties an option's name to the QueryArgs member it fills. The pointer to member lets one loop in
// ParseQueryArgs serve the whole table, so a new numeric option needs just a new row and its usage
// text.
struct NumberOption {
    const char* name;
    int QueryArgs::*field;
    long low;
    long high;
};

constexpr NumberOption Ranged(const char* name, int QueryArgs::*field, SettingRange range) {
    return {name, field, range.nMin, range.nMax};
}

// The same ranges as the configuration sheet's Ping page.
constexpr NumberOption kNumberOptions[] = {
    Ranged("--pings", &QueryArgs::nPings, settingrange::kNbrPings),
    Ranged("--ping-wait", &QueryArgs::nPingWaitMs, settingrange::kPingResp),
    Ranged("--query-wait", &QueryArgs::nQueryWaitMs, settingrange::kQueryResp),
    Ranged("--max-probes", &QueryArgs::nMaxProbes, settingrange::kMaxProbes),
    Ranged("--send-rate", &QueryArgs::nSendRate, settingrange::kSendRate),
};
} // namespace

// The ranges and defaults in this text are typed by hand. The parser takes its ranges from
// kNumberOptions and its defaults from QueryArgs, so a change to either must be repeated here.
const char* QueryUsage() {
    return "Usage: varn-query [--json] [--pings N] [--ping-wait MS] [--query-wait MS]\n"
           "                  [--max-probes N] [--send-rate N] [--list FILE]\n"
           "                  [--master HOST[:PORT]]...\n"
           "                  [--qw-master HOST[:PORT]]...\n"
           "                  [--games NAMES] [--url SOURCE]... [--hub URL]...\n"
           "                  [ADDRESS[:PORT]...]\n"
           "                  [--players] [--find NAME]\n"
           "       varn-query [--json] [--query-wait MS] [--status] --details ADDRESS[:PORT]\n"
           "Probes Quake servers with ICMP echo requests and the server-information\n"
           "query, and prints one line (or with --json one JSON object) per server.\n"
           "An address is a.b.c.d or an IPv6 one in brackets, [2001:db8::1]; a master\n"
           "with an IPv6 address is asked over IPv6 too.\n"
           "  --json            one JSON object a line\n"
           "  --pings N         echo requests per server (1 to 100, default 4)\n"
           "  --ping-wait MS    wait for each echo reply (100 to 2000, default 800)\n"
           "  --query-wait MS   one wait for the query reply, given three times\n"
           "                    (100 to 2000, default 800)\n"
           "  --max-probes N    servers probed at once (1 to 1000, default 200)\n"
           "  --send-rate N     datagrams sent a second, echoes and queries together\n"
           "                    (50 to 20000, default 5000)\n"
           "  --list FILE       also probe the addresses of a Varn.dat list file\n"
           "  --master HOST[:PORT]\n"
           "                    also probe the servers this master lists (port 27950\n"
           "                    unless given); may be given more than once\n"
           "  --qw-master HOST[:PORT]\n"
           "                    also probe the servers this QuakeWorld master lists\n"
           "                    (port 27000 unless given); may be given more than once\n"
           "  --games NAMES     the games asked of the masters, separated by blanks\n"
           "                    (default \"DarkPlaces-Quake FTE-Quake\")\n"
           "  --url SOURCE      also probe the servers of a list source: a finger\n"
           "                    user@host[:port], an http:// or an https:// URL\n"
           "  --hub URL         also probe the servers of the QuakeWorld hub's JSON list\n"
           "                    (https://hubapi.quakeworld.nu/v2/servers), as QuakeWorld\n"
           "                    servers with the hub's country\n"
           "  --players         each server's players on its line or in its object\n"
           "  --find NAME       only the servers with a player whose name holds NAME\n"
           "                    (Quake's coloured letters as plain ones, any case,\n"
           "                    * for any characters)\n"
           "  --details ADDRESS one server's details: the server, its players and rules\n"
           "                    (--query-wait is then each request's wait)\n"
           "  --status          ask for the details with getstatus even when the server\n"
           "                    did not answer it\n"
           "  --help, --version\n";
}

const char* QueryHelpHint() {
    return "Try 'varn-query --help' for the options.\n";
}

// Parses into a local first, so that dotted and address keep their old values when the text is
// refused. dotted gets the host alone; the port is in address.
bool ParseAddressAndPort(const std::string& text, std::string& dotted, ServerAddress& address) {
    ServerAddress parsed;
    if (!ParseServerText(text.c_str(), text.size(), parsed))
        return false;
    dotted = HostText(parsed);
    address = parsed;
    return true;
}

namespace {
// Parses the argument only as a check and drops the result: args keeps the text itself.
bool TakeAddress(const char* arg, QueryArgs& args, std::string& error) {
    std::string dotted;
    ServerAddress address;
    if (!ParseAddressAndPort(arg, dotted, address)) {
        error = std::string("not an address a.b.c.d[:port] or [v6][:port]: ") + arg;
        return false;
    }
    args.addresses.emplace_back(arg);
    return true;
}
} // namespace

// Flags such as --help do not stop the walk, so a bad option after them is still an error. A
// single-valued option given twice keeps the last value, while addresses, masters, URLs and hubs
// add up.
bool ParseQueryArgs(int argc, const char* const* argv, QueryArgs& args, std::string& error) {
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // "--" ends the options, as everywhere: what follows is addresses.
        if (!bOptionsEnded && std::strcmp(arg, "--") == 0) {
            // From here on even a text that begins with "-" goes to TakeAddress instead of being
            // looked up as an option.
            bOptionsEnded = true;
            continue;
        }
        if (bOptionsEnded) {
            if (!TakeAddress(arg, args, error))
                return false;
            continue;
        }
        if (std::strcmp(arg, "--json") == 0) {
            args.bJson = true;
            continue;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            args.bHelp = true;
            continue;
        }
        if (std::strcmp(arg, "--version") == 0) {
            args.bVersion = true;
            continue;
        }
        if (std::strcmp(arg, "--list") == 0) {
            // The bound is tested before argv[i + 1] is read, here and in the other options with a
            // value. The next argument is taken whatever it looks like: "--list --json" names a
            // file "--json".
            if (i + 1 >= argc) {
                error = "--list needs a file name";
                return false;
            }
            args.listFile = argv[++i];
            continue;
        }
        if (std::strcmp(arg, "--details") == 0) {
            std::string dotted;
            ServerAddress address;
            // The address is checked at once, so a typing error is reported before anything is
            // sent.
            if (i + 1 >= argc || !ParseAddressAndPort(argv[i + 1], dotted, address)) {
                error = "--details needs an address a.b.c.d[:port] or [v6][:port]";
                return false;
            }
            args.details = argv[++i];
            continue;
        }
        if (std::strcmp(arg, "--players") == 0) {
            args.bPlayers = true;
            continue;
        }
        if (std::strcmp(arg, "--find") == 0) {
            // The limit of 32 counts bytes, so a name with multi-byte characters reaches it
            // sooner.
            if (i + 1 >= argc || !*argv[i + 1] || std::strlen(argv[i + 1]) > 32) {
                error = "--find needs a name of 1 to 32 characters";
                return false;
            }
            args.find = argv[++i];
            continue;
        }
        if (std::strcmp(arg, "--status") == 0) {
            args.bStatus = true;
            continue;
        }
        // Both master options share this branch. SplitMasterHost serves only as the check, and
        // host and port are then dropped. The third character of the option picks the list: 'q' in
        // "--qw-master", 'm' in "--master".
        if (std::strcmp(arg, "--master") == 0 || std::strcmp(arg, "--qw-master") == 0) {
            char host[256];
            std::uint16_t port = 0;
            if (i + 1 >= argc || !SplitMasterHost(argv[i + 1], host, sizeof host, port)) {
                error = std::string(arg) + " needs HOST or HOST:PORT with a port from 1 to 65535";
                return false;
            }
            (arg[2] == 'q' ? args.qwMasters : args.masters).emplace_back(argv[++i]);
            continue;
        }
        if (std::strcmp(arg, "--url") == 0) {
            if (i + 1 >= argc || !*argv[i + 1] || std::strlen(argv[i + 1]) > 255) {
                error = "--url needs user@host[:port], http://host[:port]/path or https://...";
                return false;
            }
            args.urls.emplace_back(argv[++i]);
            continue;
        }
        if (std::strcmp(arg, "--hub") == 0) {
            // An empty value needs no test of its own, because it fails both prefix comparisons.
            if (i + 1 >= argc || std::strlen(argv[i + 1]) > 255 ||
                (std::strncmp(argv[i + 1], "http://", 7) != 0 &&
                 std::strncmp(argv[i + 1], "https://", 8) != 0)) {
                error = "--hub needs an http:// or https:// URL";
                return false;
            }
            args.hubs.emplace_back(argv[++i]);
            continue;
        }
        if (std::strcmp(arg, "--games") == 0) {
            // Empty names are refused because an empty args.games means "not given", for which
            // GatherAndProbe puts in the default games.
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = "--games needs game names";
                return false;
            }
            args.games = argv[++i];
            continue;
        }
        // A continue inside the table loop would only move to the next row, so this flag carries
        // the match out to the argument loop.
        bool bNumber = false;
        for (const NumberOption& option : kNumberOptions) {
            if (std::strcmp(arg, option.name) != 0)
                continue;
            bNumber = true;
            if (i + 1 >= argc ||
                !ParseNumber(argv[i + 1], option.low, option.high, args.*option.field)) {
                error = std::string(option.name) + " needs a number from " +
                        std::to_string(option.low) + " to " + std::to_string(option.high);
                return false;
            }
            // Steps over the value. The loop goes on through the remaining rows, but arg still
            // points at the option's name, so the value is not compared with them.
            ++i;
        }
        if (bNumber)
            continue;
        // Comes after all the option tests, so that what still begins with "-" is unknown; a lone
        // "-" ends here too.
        if (arg[0] == '-') {
            error = std::string("unknown option ") + arg;
            return false;
        }
        if (!TakeAddress(arg, args, error))
            return false;
    }
    return true;
}
