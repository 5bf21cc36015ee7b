// A child process whose only name server is a loopback socket that never
// answers, so that a lookup stays in flight for as long as a test needs.
// Making it needs root: a mount namespace with a resolv.conf of its own.
#pragma once

#include <functional>
#include <string>

// Called in the child: its resolv.conf names only a silent server bound to
// address, port 53, and the test runner's network guard is lifted, since no
// name can be asked of anyone else now. 0, or the step (10 to 14) that
// failed.
int SilentNameServer(const std::string& address);

// Runs fn in a child, which must end with 0 within 20 seconds; the child's
// result is the step that failed otherwise. A child that could not make its
// world (steps 10 to 14) skips the test.
void ExpectChildSucceeds(const std::function<int()>& fn);
