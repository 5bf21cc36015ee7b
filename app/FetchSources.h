// The list sources of an update run: which are enabled, the run that reads
// each, and what the user sees of it.
#pragma once

#include "sources/SourceRun.h"

#include <memory>
#include <vector>

class CRunDriver;

struct ListSource {
    enum class Kind { Finger, Http };
    Kind kind;
    const char* pszAddress;
};

// Every enabled source, in the fixed order of the "Server Source" page.
std::vector<ListSource> EnabledListSources();

// The run that reads one source; it begins at once.
std::unique_ptr<CSourceRun> MakeSourceRun(const ListSource& source);

// Shows in the status line what the run has said since the last call and,
// once it has ended, its failure as the user always saw it (the status line,
// or a box for a fault of this machine). True once it ended fetched.
bool ShowSourceRun(CSourceRun& run);

// Takes the runs, all on the one driver, to their end or a stop, showing each
// after every turn. False when stopped.
bool RunSources(CRunDriver& driver, const std::vector<CSourceRun*>& runs);

// Fetches every enabled source in its fixed order, one after another, and
// scans each text fetched. Returns 1 when at least one source was fetched
// and no stop was requested, else 0.
int FetchSources();
