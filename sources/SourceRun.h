// A list source as a run: one fetch (finger, HTTP or HTTPS) that never
// waits itself. It ends with the text to scan, or a failure to show; what it
// would say in the status line meanwhile is queued for its driver to show.
#pragma once

#include "platform/os/Run.h"
#include "sources/ListText.h"

#include <cstddef>

#include <string>
#include <vector>

// A fetch gives up when a wait brings nothing for this long...
constexpr int kSourceIdleLimitMs = 30000;
// ...and in any case this long after it began, so that a source that keeps
// sending a trickle ends too.
constexpr int kSourceTotalLimitMs = 60000;

struct SourceOptions {
    // Certificates (PEM) trusted besides the system's own for HTTPS; the
    // program passes none, tests pass the CA they make.
    const char* pszExtraCaFile = nullptr;
    int nIdleLimitMs = kSourceIdleLimitMs;
    int nTotalLimitMs = kSourceTotalLimitMs;
    // The text kept; a JSON list (the hub's) is read whole, so it needs more.
    std::size_t nMaxTextBytes = kListTextLimit;
};

class CSourceRun : public IRun {
public:
    std::vector<Wait> Fds() const override;
    TimePoint NextDue() const override;
    void Process(const Ready& ready, TimePoint now) override;
    bool Finished() const override { return m_bFinished; }
    void Stop() override;

    // The source was read to its end (or filled the text); Text() is what
    // to scan. After a stop or a failure it holds what had arrived.
    bool Fetched() const { return m_bFetched; }
    const std::string& Text() const { return m_text; }
    // Why it failed, for the status line ("host: no data for 30 s"), or ""
    // when there is nothing to say (a stop, a malformed address, a host
    // that did not answer).
    const std::string& Failure() const { return m_failure; }
    // The failure is this machine's, not the source's (no socket to be
    // had): worth a message box rather than the status line.
    bool FailedHere() const { return m_bFailedHere; }
    // The status texts said since the last call, oldest first.
    std::vector<std::string> TakeStatuses();

protected:
    explicit CSourceRun(const SourceOptions& options) : m_options(options) {}

    // What the fetch does with what became ready; true when anything moved.
    virtual bool Advance(const Ready& ready, int nBudget) = 0;
    virtual std::vector<Wait> Waits() const = 0;
    // Work that no descriptor announces, due at once.
    virtual bool DueAtOnce() const = 0;
    // The host the fetch talks to now, for the status line.
    virtual const char* Host() const = 0;
    // The connection's end, whenever the run ends.
    virtual void Release() = 0;
    // What has arrived so far, kept when the run ends unfetched.
    virtual std::string Gathered() const = 0;

    void Say(const std::string& text) { m_statuses.push_back(text); }
    void Succeed(std::string text);
    void Fail(std::string failure = {}, bool bHere = false);
    // The idle wait begins anew.
    void Restart() { m_bRestart = true; }

    SourceOptions m_options;

private:
    void Finish();

    bool m_bBegun = false;
    bool m_bFinished = false;
    bool m_bFetched = false;
    bool m_bFailedHere = false;
    bool m_bRestart = false;
    TimePoint m_now{};
    TimePoint m_idleEnd{};
    TimePoint m_totalEnd{};
    std::string m_text;
    std::string m_failure;
    std::vector<std::string> m_statuses;
};

// "host: no data for 30 s" (or "... for 250 ms" under a second).
std::string IdleStatus(const char* pszHost, int nIdleLimitMs);
// "host: not done after 60 s" (or "... 250 ms").
std::string OverdueStatus(const char* pszHost, int nTotalLimitMs);
