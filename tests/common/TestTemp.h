// One temporary directory per test process: TMPDIR points into it, so that
// whatever the test, Qt and the fixtures' children make lands there, and it
// goes at the process's end. A process that was killed (a test that ran out
// of time) cannot remove its own: the next test process removes it, and the
// suite's last step too.
#pragma once

#include <string>

// Makes base/varn-tests.<pid> afresh (a directory of that name was left by
// a process that has ended, since this one holds the id now) and returns it;
// empty when it cannot be made.
std::string MakeProcessTempRoot(const std::string& base);

// Removes every base/varn-tests.<pid> whose process has ended; those of
// running processes, this one's included, stay.
void RemoveEndedProcessRoots(const std::string& base);

// The base for both: TMPDIR when set, else /tmp.
std::string TempBase();
