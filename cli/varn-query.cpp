// varn-query: probes servers from the command line with the window's engine,
// without any widget or display.
#include "app/ProbeLoop.h"
#include "app/Strings.h"
#include "cli/QueryArgs.h"
#include "cli/QueryDetails.h"
#include "cli/QueryOutput.h"
#include "launch/ListFileReader.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerInfo.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {
constexpr int kUsageError = 2;

struct Servers {
    std::vector<std::unique_ptr<CServerInfo>> records;
    std::unordered_set<std::string> seen;

    void Add(const std::string& text) {
        std::string dotted;
        ServerAddress address;
        if (!ParseAddressAndPort(text, dotted, address))
            return;
        const std::string key = dotted + ":" + std::to_string(address.port);
        if (!seen.insert(key).second)
            return;
        auto info = std::make_unique<CServerInfo>();
        info->m_addr = address;
        FormatServerText(address, info->m_szAddress, sizeof info->m_szAddress);
        records.push_back(std::move(info));
    }
};

bool ReadList(const std::string& path, Servers& servers) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    char token[64];
    ReadListTokens(file, token, sizeof token, [&servers](const char* t) {
        servers.Add(t);
        return true;
    });
    std::fclose(file);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QueryArgs args;
    std::string error;
    if (!ParseQueryArgs(argc, argv, args, error)) {
        std::fprintf(stderr, "varn-query: %s\n%s", error.c_str(), QueryUsage());
        return kUsageError;
    }
    if (args.bHelp) {
        std::fputs(QueryUsage(), stdout);
        return 0;
    }
    if (args.bVersion) {
        std::printf("varn-query (%s)\n", kVersionText);
        return 0;
    }
    if (!args.details.empty()) {
        QCoreApplication app(argc, argv);
        return RunDetailsQuery(args);
    }
    Servers servers;
    if (!args.listFile.empty() && !ReadList(args.listFile, servers)) {
        std::fprintf(stderr, "varn-query: cannot read %s: %s\n", args.listFile.c_str(),
                     std::strerror(errno));
        return 1;
    }
    for (const std::string& a : args.addresses)
        servers.Add(a);
    if (servers.records.empty()) {
        std::fprintf(stderr, "varn-query: no server to probe\n%s", QueryUsage());
        return kUsageError;
    }

    // The engine's loop pumps events between slices; a core application
    // gives it a loop to pump.
    QCoreApplication app(argc, argv);
    ProbeOptions options;
    options.nPings = args.nPings;
    options.nPingWaitMs = args.nPingWaitMs;
    options.nQueryWaitMs = args.nQueryWaitMs;
    options.nMaxInFlight = args.nMaxProbes;
    CProbeRun run(options);
    for (const auto& info : servers.records)
        run.Add(info.get());
    RunProbes(
        run,
        [&args](CServerInfo* info) {
            const std::string line = args.bJson ? QueryJsonLine(*info) : QueryTextLine(*info);
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        },
        false);
    return 0;
}
