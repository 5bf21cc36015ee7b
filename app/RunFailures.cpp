/*
 * Keeps the outcomes of one update run, masters and list sources apart, and words them for the
 * status line. Each outcome raises its tally's count and only a failure leaves a text, so the
 * summary can say how many of those asked failed.
 */
#include "app/RunFailures.h"

#include <vector>

namespace {
using Tally = RunFailures::Tally;

void Note(Tally& tally, bool bOk, const std::string& text) {
    ++tally.nAsked;
    if (!bOk)
        tally.failures.push_back(text);
}

std::string Summary(const Tally& tally, const char* what, const char* verb) {
    if (tally.failures.empty())
        return {};
    // With two sources asked and one failing as "x", this gives "1 of 2 list sources failed: x. ";
    // the closing blank lets the two summaries be joined.
    std::string text = std::to_string(tally.failures.size()) + " of " +
                       std::to_string(tally.nAsked) + " " + what + " " + verb + ": ";
    for (std::size_t i = 0; i < tally.failures.size(); ++i)
        text += (i ? "; " : "") + tally.failures[i];
    return text + ". ";
}
} // namespace

void ClearRunFailures(RunFailures& failures) {
    failures = {};
}

void NoteMasterOutcome(RunFailures& failures, bool bAnswered, const char* pszText) {
    // A null text becomes an empty one, since a std::string must not be built from null.
    Note(failures.masters, bAnswered, pszText ? pszText : "");
}

void NoteSourceOutcome(RunFailures& failures, bool bFetched, const std::string& failure) {
    Note(failures.sources, bFetched, failure);
}

std::string RunFailureSummary(const RunFailures& failures) {
    return Summary(failures.sources, "list sources", "failed") +
           Summary(failures.masters, "masters", "did not answer");
}
