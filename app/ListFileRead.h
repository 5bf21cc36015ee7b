// Reading a server list file into the store.
#pragma once

#include <cstdio>

class IClock;
class IProgressView;
struct CVarnContext;

// A list file larger than this is no list of this program's.
constexpr long long kMaxListFileBytes = 64LL * 1024 * 1024;
// The most servers a list file may hold, as the README states: beyond it the
// file is no list of this program's either, and the rest of it is refused
// before it can take the memory of millions of records.
constexpr int kMaxListServers = 100000;

// Adds every server text of the file ("a.b.c.d" or "a.b.c.d:port", parts
// with leading zeros read as decimal) to the store, in file order, and
// returns how many tokens were servers. The progress counts kilobytes; the
// reading is a run of a driver on clock, a slice of the file each turn, and
// ends early when the run is to stop.
// The reading also ends once the store holds kMaxListServers records and the
// file names one more; *pbCut tells so.
int ReadServerList(CVarnContext& ctx, std::FILE* file, IProgressView& progress, IClock& clock,
                   bool* pbCut = nullptr);
