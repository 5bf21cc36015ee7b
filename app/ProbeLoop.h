// A probe run on the command's driver: turns of at most 10 ms, the window's
// events pumped between turns, so Stop is seen within a turn.
#pragma once

#include "probe/ProbeRun.h"

#include <functional>
#include <string>

class CRunDriver;
class CServerInfo;
class IStatusView;

// The probe settings of the profile; with bPing the echo series runs too.
struct Settings;

ProbeOptions ProbeOptionsFromSettings(const Settings& settings, bool bPing);

// How many are done and in flight, in the status line, no more often than
// every 100 ms so a fast run does not spend its time repainting a counter.
class CProbeStatus {
public:
    explicit CProbeStatus(IStatusView& status) : m_status(status) {}
    // Nothing is shown once the run is stopped.
    void Update(const CProbeRun& run, TimePoint now, bool bStopped);

private:
    IStatusView& m_status;
    TimePoint m_last{};
    int m_nShownDone = -1;
};

// Runs until every server finished or the run's stop state is set; each
// finished record goes to onDone as it finishes. Given a status line,
// pCountIn, it tells how many are done and in flight. On the command's
// driver when one is given (the run leaves it at the end), else on a driver
// of its own that heeds pStop.
void RunProbes(CProbeRun& run, const std::function<void(CServerInfo*)>& onDone,
               IStatusView* pCountIn, CRunDriver* pDriver = nullptr, const int* pStop = nullptr);

// What the status text of an ended run gets appended to tell that nLeftOut
// of its IPv6 servers were left out because this machine has no IPv6; ""
// for none.
std::string Ipv6LeftOutNote(int nLeftOut);
