// Echo requests at a steady pace from inside a namespace, over a raw socket
// (root only), each reply timed to the microsecond: what a link adds to the
// round trip when it carries the probe pass's rate.
#pragma once

#include <string>
#include <vector>

namespace fixtures {
class NetNamespace;
}

namespace bench {

struct PacedEchoFigures {
    int nSent = 0;
    int nReplies = 0;
    double averageMs = -1;
    double maxMs = -1;
};

// Sends count requests, ratePerSecond of them a second, to the targets in
// turn, and waits for the last replies at most waitMs more.
PacedEchoFigures PacedEcho(const fixtures::NetNamespace& ns,
                           const std::vector<std::string>& targets, int count, int ratePerSecond,
                           int waitMs);

} // namespace bench
