// Starting the game and waiting for it.
#pragma once

// Starts the program named by the first word of the command line (split by
// SplitCommandWords) with the other words as its arguments, in directory as
// its current directory, in a session of its own, with its standard input
// from /dev/null and no descriptor of this program but standard output and
// error. Returns 0 and stores the process id, or returns the errno of the
// failed start (EINVAL for a line without words or with a quote left open).
int StartProcess(const char* commandLine, const char* directory, long* pProcessId);

// The same, with the program's standard output and error on outFd and
// errFd (the write ends of pipes that this program reads) instead of this
// program's own. The program starts with SIGPIPE ignored, so that it goes
// on should this program end before it.
int StartProcessWithOutput(const char* commandLine, const char* directory, int outFd, int errFd,
                           long* pProcessId);

// Waits at most nTimeoutMs for the process to end. True once it has ended
// and is reaped (or is no child of this program any more); false when it
// still runs. Dispatches no events.
bool WaitForProcessEnd(long processId, int nTimeoutMs);

// Reaps the process if it has ended, without waiting: true then, with the
// status of waitpid in *pStatus (-1 when it was no child of this program).
bool ReapProcess(long processId, int* pStatus);
