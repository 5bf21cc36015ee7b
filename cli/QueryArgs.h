// The command line of varn-query.
#pragma once

#include "probe/ProbeRun.h"
#include "servers/ServerAddress.h"

#include <string>
#include <vector>

struct QueryArgs {
    bool bJson = false;
    bool bHelp = false;
    bool bVersion = false;
    int nPings = 4;
    int nPingWaitMs = 800;
    int nQueryWaitMs = 800;
    int nMaxProbes = 200;
    int nSendRate = kDefaultSendRate;
    std::string listFile;
    std::string details;                // --details: the one server whose details are shown
    bool bStatus = false;               // --status: ask it with getstatus, as a getinfo server
    bool bPlayers = false;              // --players: each server's players in its output
    std::string find;                   // --find: only servers with a player of this name
    std::vector<std::string> addresses; // as given, a.b.c.d or a.b.c.d:port
    std::vector<std::string> masters;   // as given, host or host:port
    std::vector<std::string> qwMasters; // QuakeWorld masters, the same way
    std::string games;                  // blank-separated game names for the masters
    std::vector<std::string> urls;      // list sources: user@host[:port], http://, https://
    std::vector<std::string> hubs;      // the QuakeWorld hub's JSON lists, http:// or https://
};

// Fills args from argv; false with a one-line reason in error for anything
// that is not a valid option, value or address.
bool ParseQueryArgs(int argc, const char* const* argv, QueryArgs& args, std::string& error);

// "a.b.c.d" or "a.b.c.d:port" (port 1 to 65535) into an address; the text
// part must be a strict dotted quad.
bool ParseAddressAndPort(const std::string& text, std::string& dotted, ServerAddress& address);

const char* QueryUsage();
// The one line that follows the reason of a usage error.
const char* QueryHelpHint();
