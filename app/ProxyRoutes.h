// Routes through the qwfwd proxies after a pass: which records to ask for
// their ping tables, and each QuakeWorld server's best route from them.
#pragma once

#include "probe/ProxyPingRun.h"
#include "probe/ProxyRoute.h"

#include <functional>
#include <vector>

class CServerInfo;
class CServerList;
class CPacedClock;
class CRunDriver;

// The proxies of the list that answered the pass, each with the player's
// ping to it.
std::vector<ProxyAsk> ProxiesToAsk(const CServerList& list);

// Gives each QuakeWorld game server its best route where it beats the
// direct ping (probe/ProxyRoute.h) and takes it from the rest; changed is
// called for each record whose route is not what it was.
void ApplyProxyRoutes(const std::vector<ProxyTable>& tables, CServerList& list,
                      const std::function<void(CServerInfo&)>& changed);

// Both around one run of the driver: asks the list's proxies, each once
// within the clock's pace and the query's wait, then applies their tables.
// Nothing is asked, and no route changes, when the list has no proxy.
void FindProxyRoutes(CRunDriver& driver, CPacedClock& clock, int nWaitMs, CServerList& list,
                     const std::function<void(CServerInfo&)>& changed);
