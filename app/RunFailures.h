// What went wrong with the masters and list sources of one update run, kept
// so that the run's last status still tells it after the probe pass. The
// context holds the program's (app/Context.h).
#pragma once

#include <string>
#include <vector>

struct RunFailures {
    struct Tally {
        int nAsked = 0;
        std::vector<std::string> failures;
    };
    Tally masters;
    Tally sources;
};

// Forgets the last run's failures; an update run begins with it.
void ClearRunFailures(RunFailures& failures);
// One master asked: whether it answered, and the status text of its outcome.
void NoteMasterOutcome(RunFailures& failures, bool bAnswered, const char* pszText);
// One list source read: whether it was fetched, and what names its failure.
void NoteSourceOutcome(RunFailures& failures, bool bFetched, const std::string& failure);
// "2 of 3 masters did not answer: a: host name not found; b: no response. "
// and the same for the list sources; empty when nothing failed.
std::string RunFailureSummary(const RunFailures& failures);
