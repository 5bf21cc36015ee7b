/*
 * Turns one server's probe tallies into its record's ping, timeouts and no-response mark, leaving
 * ping and timeouts as they were when no series ran and no query answer stands in.
 */
#include "probe/ProbeOutcome.h"

int AveragePing(const EchoTally& tally) {
    // Also keeps a series of zero pings from dividing by zero.
    if (tally.nAnswered <= 0)
        return kNoEchoReply;
    // 31 ms over 2 replies gives 15.
    return static_cast<int>(tally.nSum / static_cast<std::uint32_t>(tally.nAnswered));
}

bool NoResponseMarkDue(const ProbeOutcome& outcome) {
    return outcome.bQueryRan && !outcome.bQueryAnswered;
}

void StoreOutcome(const ProbeOutcome& outcome, CServerInfo* info) {
    if (outcome.bEchoRan) {
        info->m_nPing = AveragePing(outcome.echo);
        info->m_nTimeouts = outcome.echo.nTimeouts;
        // Replaces the 9999 just stored, while the timeouts still count the lost echoes.
        if (outcome.echo.nAnswered == 0 && outcome.bQueryAnswered)
            info->m_nPing = outcome.nQueryRoundTrip;
    } else if (outcome.bUdpPingRan) {
        info->m_nPing = AveragePing(outcome.udpPing);
        info->m_nTimeouts = outcome.udpPing.nTimeouts;
        if (outcome.udpPing.nAnswered == 0 && outcome.bQueryAnswered)
            info->m_nPing = outcome.nQueryRoundTrip;
    } else if (outcome.bEchoUnavailable && outcome.bQueryAnswered) {
        info->m_nPing = outcome.nQueryRoundTrip;
        info->m_nTimeouts = 0;
    }
    if (NoResponseMarkDue(outcome))
        info->m_bNoResponse = 1;
}
