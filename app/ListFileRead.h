// Reading a server list file into the store.
#pragma once

#include <cstdio>

class IProgressView;

// Adds every server text of the file ("a.b.c.d" or "a.b.c.d:port", parts
// with leading zeros read as decimal) to the store, in file order, and
// returns how many tokens were servers. The progress counts kilobytes; the
// reading pumps events now and then and ends early when the run is to stop.
int ReadServerList(std::FILE* file, IProgressView& progress);
