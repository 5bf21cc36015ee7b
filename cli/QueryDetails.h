// varn-query --details: one server probed, then one round of its details.
#pragma once

class CPacedClock;

struct QueryArgs;

// Prints the details; returns the program's exit code (1: no answer).
int RunDetailsQuery(const QueryArgs& args, CPacedClock& clock);
