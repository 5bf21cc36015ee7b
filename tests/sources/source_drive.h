// A list source taken to its end the way the update run takes it: on a
// driver, its statuses and its failure shown as the user sees them.
#pragma once

#include "app/FetchSources.h"
#include "app/RunDriver.h"
#include "sources/SourceRun.h"

#include <memory>

// True when the run ended fetched.
// Stop, when given, stops it as the command's Stop would.
inline bool DriveSource(CSourceRun& run, const int* pStop = nullptr) {
    CRunDriver driver(RealClock(), pStop);
    RunSources(driver, {&run});
    return run.Fetched();
}

inline bool DriveSource(const std::unique_ptr<CSourceRun>& run, const int* pStop = nullptr) {
    return DriveSource(*run, pStop);
}
