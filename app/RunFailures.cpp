/*
 * Keeps two tallies for an update run, one for masters and one for list sources, and turns them
 * into one status text. The tallies are shared by the whole program and grow until
 * ClearRunFailures resets them.
 */
#include "app/RunFailures.h"

#include <vector>

namespace {
struct Tally {
    int nAsked = 0;
    std::vector<std::string> failures;
};
Tally g_masters;
Tally g_sources;

void Note(Tally& tally, bool bOk, const std::string& text) {
    ++tally.nAsked;
    if (!bOk)
        tally.failures.push_back(text);
}

std::string Summary(const Tally& tally, const char* what, const char* verb) {
    if (tally.failures.empty())
        return {};
    std::string text = std::to_string(tally.failures.size()) + " of " +
                       std::to_string(tally.nAsked) + " " + what + " " + verb + ": ";
    // Failures "a" and "b" out of 3 asked give "2 of 3 ...: a; b. "; the closing blank lets the
    // next summary follow directly.
    for (std::size_t i = 0; i < tally.failures.size(); ++i)
        text += (i ? "; " : "") + tally.failures[i];
    return text + ". ";
}
} // namespace

void ClearRunFailures() {
    g_masters = {};
    g_sources = {};
}

void NoteMasterOutcome(bool bAnswered, const char* pszText) {
    // A std::string must not be built from null.
    Note(g_masters, bAnswered, pszText ? pszText : "");
}

void NoteSourceOutcome(bool bFetched, const std::string& failure) {
    Note(g_sources, bFetched, failure);
}

std::string RunFailureSummary() {
    return Summary(g_sources, "list sources", "failed") +
           Summary(g_masters, "masters", "did not answer");
}
