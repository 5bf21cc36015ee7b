// Starting the game and waiting for it.
#pragma once

// Starts the program named by the first word of the command line (split by
// SplitCommandWords) with the other words as its arguments, in directory as
// its current directory, in a session of its own, with its standard input
// from /dev/null and no descriptor of this program but standard output and
// error. Returns 0 and stores the process id, or returns the errno of the
// failed start (EINVAL for a line without words or with a quote left open).
int StartProcess(const char* commandLine, const char* directory, long* pProcessId);

// Blocks until the process has ended and reaps it. Dispatches no events.
void WaitForProcess(long processId);
