// varn-query's pass: the list sources and the masters asked at once, as the
// window's Start asks them, each server probed as soon as its address
// arrives, beside those the list file and the arguments named.
#pragma once

#include "cli/QueryArgs.h"
#include "cli/QueryServers.h"
#include "probe/ProbeRun.h"

#include <functional>

// Probes the servers already in servers and every one the masters and the
// sources of args bring; onDone gets each record once its probe is done.
// A master's result and a source's failure go to stderr as each ends.
void GatherAndProbe(const QueryArgs& args, const ProbeOptions& options, QueryServers& servers,
                    CPacedClock& clock, const std::function<void(CServerInfo*)>& onDone);
