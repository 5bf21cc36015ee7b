// The run behind the details pane: which server it asks, and when a server
// shown again starts over or keeps what was gathered so far.
#pragma once

#include "probe/DetailsRun.h"

#include <functional>
#include <memory>
#include <utility>

class CDetailsPaneRun {
public:
    // beforeReplace is called before a run goes, so that whoever drives
    // it lets go of it first.
    CDetailsPaneRun(CPacedClock& clock, std::function<void()> beforeReplace)
        : m_clock(clock), m_beforeReplace(std::move(beforeReplace)) {}

    // Asks this server from now on; the same server again keeps what was
    // gathered, unless its family is now known to be another than the one
    // the run asks by. True when a new run began.
    bool Show(const CServerInfo& info);
    // The list learnt more of a record: true when it is the server asked
    // and the run began again to ask it as what it is now.
    bool Follow(const CServerInfo& info);
    // Asks the server on show again from the start; false with none.
    bool Refresh();

    // Null before a server is given.
    CDetailsRun* Run() const { return m_run.get(); }
    const ServerDetails* Details() const { return m_run ? &m_run->Details() : nullptr; }
    // Taken by the next run that begins.
    void SetRequestWait(int nMs) { m_options.nRequestWaitMs = nMs; }

private:
    void Begin(const CServerInfo& info);

    CPacedClock& m_clock;
    std::function<void()> m_beforeReplace;
    DetailsOptions m_options;
    std::unique_ptr<CDetailsRun> m_run;
};
