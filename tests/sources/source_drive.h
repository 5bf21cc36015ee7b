// A list source taken to its end the way the update run takes it: on a
// driver, its statuses and its failure shown as the user sees them, a box
// once the run has ended.
#pragma once

#include "app/FetchSources.h"
#include "app/RunDriver.h"
#include "app/Views.h"
#include "sources/SourceRun.h"

#include <memory>
#include <string>
#include <vector>

// True when the run ended fetched.
// Stop, when given, stops it as the command's Stop would.
inline bool DriveSource(IStatusView& status, CSourceRun& run, const int* pStop = nullptr) {
    CRunDriver driver(RealClock(), pStop);
    std::vector<std::string> held;
    bool bShown = false;
    // A failure is shown once, when its run ends.
    const auto show = [&] {
        if (!bShown)
            ShowSourceRun(status, run, held);
        bShown = run.Finished();
    };
    driver.Add(run);
    show();
    driver.RunToEnd(show);
    show();
    driver.Remove(run);
    ShowHeldBoxes(held);
    return run.Fetched();
}

inline bool DriveSource(IStatusView& status, const std::unique_ptr<CSourceRun>& run,
                        const int* pStop = nullptr) {
    return DriveSource(status, *run, pStop);
}
