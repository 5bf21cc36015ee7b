#pragma once

class CMasterQuery;

// Asks every enabled master of the profile in turn, 1 to 3, after the list
// sources, and adds the servers each one lists to the list in the order
// received. Returns 1 when at least one master answered and no stop was
// requested, else 0.
int FetchMasters();

// True when a master switch is on and its host is set.
bool AnyMasterEnabled();

// Drives one master query on the command's loop, the window served between
// slices, until it ends or the run is stopped.
void RunMasterQuery(CMasterQuery& query);

// What came of a finished query, for the status line: "host: 120 servers".
void FormatMasterResult(const CMasterQuery& query, char* buffer, int size);
