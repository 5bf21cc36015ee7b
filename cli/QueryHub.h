// varn-query --hub: the hub's JSON list read before the pass, its servers
// added as QuakeWorld ones with the hub's country and stream.
#pragma once

#include "cli/QueryServers.h"
#include "platform/os/Clock.h"

#include <string>

// Fetches the list (the names it holds looked up) and adds its servers;
// what came of it goes to stderr in one line.
void FetchHub(const std::string& url, int nWaitMs, QueryServers& servers, IClock& clock);
