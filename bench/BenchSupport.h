// What the benchmarks share: the real main window offscreen and server
// records with measured values.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CBrowserDlg;
class CServerList;
struct Settings;
struct CVarnContext;

namespace bench {

// A main window on the benchmark's own context, initialised and shown.
std::unique_ptr<CBrowserDlg> OpenWindow(CVarnContext& ctx);

// Deletes every record of the store.
void ClearServers(CServerList& servers);

// Adds n records with distinct addresses and random measurements (fixed
// seed): pings 0 to 999, a few timeouts, names, maps and player counts.
void AddMeasuredServers(CServerList& servers, int n, unsigned seed);

// The profile's settings as shipped, with every list source and master off
// and no filter: a Start asks only the masters a benchmark then turns on.
void UseNoSources(Settings& settings);

// The display lines of the records now in the store.
std::vector<std::string> DisplayLines(const CServerList& servers);

} // namespace bench
