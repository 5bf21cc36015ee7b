// A probe run on the command's driver: turns of at most 10 ms, the window's
// events pumped between turns, so Stop is seen within a turn.
#pragma once

#include "probe/ProbeRun.h"

#include <functional>

class CServerInfo;

// The probe settings of the profile; with bPing the echo series runs too.
ProbeOptions ProbeOptionsFromSettings(bool bPing);

// Runs until every server finished or the run's stop state is set; each
// finished record goes to onDone as it finishes. With bCountInStatus the
// status line tells how many are done and in flight.
void RunProbes(CProbeRun& run, const std::function<void(CServerInfo*)>& onDone,
               bool bCountInStatus);
