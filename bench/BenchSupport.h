// What the benchmarks share: the real main window offscreen and server
// records with measured values.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CBrowserDlg;
struct CVarnContext;

namespace bench {

// A main window on the benchmark's own context, initialised and shown.
std::unique_ptr<CBrowserDlg> OpenWindow(CVarnContext& ctx);

// Deletes every record of g_ServerList.
void ClearServers();

// Adds n records with distinct addresses and random measurements (fixed
// seed): pings 0 to 999, a few timeouts, names, maps and player counts.
void AddMeasuredServers(int n, unsigned seed);

// The profile's settings as shipped, with every list source and master off
// and no filter: a Start asks only the masters a benchmark then turns on.
void UseNoSources();

// The display lines of the records now in g_ServerList.
std::vector<std::string> DisplayLines();

} // namespace bench
