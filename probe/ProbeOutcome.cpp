#include "probe/ProbeOutcome.h"

int AveragePing(const EchoTally& tally) {
    if (tally.nAnswered <= 0)
        return kNoEchoReply;
    return static_cast<int>(tally.nSum / static_cast<std::uint32_t>(tally.nAnswered));
}

bool NoResponseMarkDue(const ProbeOutcome& outcome) {
    // A series of no requests counts too: its 0 timeouts equal the 0 asked for.
    const bool bEchoSilent = outcome.bEchoRan && outcome.echo.nTimeouts == outcome.echo.nRequested;
    const bool bQuerySilent = outcome.bQueryRan && !outcome.bQueryAnswered;
    return bEchoSilent || bQuerySilent;
}

void StoreOutcome(const ProbeOutcome& outcome, CServerInfo* info) {
    if (outcome.bEchoRan) {
        info->m_nPing = AveragePing(outcome.echo);
        info->m_nTimeouts = outcome.echo.nTimeouts;
    }
    if (NoResponseMarkDue(outcome))
        info->m_bNoResponse = 1;
}
