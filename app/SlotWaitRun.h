// "Join when a slot frees" as a run: one full server queried again, one
// exchange at a time and kInterval after the last one ended, until the
// player count that the list shows is below the server's slots. The query
// goes to a copy of the record (app/ProbedCopy.h); each answer reaches the
// store's record, and a record gone from the store ends the wait.
//
// kInterval keeps the server's pace with room to spare: one exchange every
// three seconds is ten in thirty, where one a second and twelve in thirty
// are allowed; the probe run itself still keeps to the pace that every
// query of the program shares (probe/QueryPace.h).
#pragma once

#include "platform/os/Run.h"
#include "probe/ProbeRun.h"
#include "servers/ServerId.h"

#include <chrono>
#include <memory>

class CServerInfo;
struct CVarnContext;

class CSlotWaitRun final : public IRun {
public:
    static constexpr std::chrono::seconds kInterval{3};
    enum class End { None, SlotFree, Gone, Stopped };

    // The first query goes at the first Process, as the pace allows.
    CSlotWaitRun(CVarnContext& ctx, ServerId id, const ProbeOptions& options, CPacedClock& clock);
    ~CSlotWaitRun() override;
    CSlotWaitRun(const CSlotWaitRun&) = delete;
    CSlotWaitRun& operator=(const CSlotWaitRun&) = delete;

    std::vector<Wait> Fds() const override;
    TimePoint NextDue() const override;
    void Process(const Ready& ready, TimePoint now) override;
    bool Finished() const override { return m_end != End::None; }
    // The exchange under way is dropped; the record keeps its last answer.
    void Stop() override;

    End Ended() const { return m_end; }
    // Exchanges sent so far, and whether an answer reached the record since
    // the last call.
    int Queries() const { return m_nQueries; }
    bool TakeAnswered();

    // A player slot free: every client counts, bots too, since each holds a
    // slot (spectators of QuakeWorld hold none and are not among them).
    static bool HasFreeSlot(const CServerInfo& record);

private:
    void StartQuery();
    void EndQuery(TimePoint now);

    CVarnContext& m_ctx;
    ServerId m_id;
    ProbeOptions m_options;
    CPacedClock& m_clock;
    std::unique_ptr<CServerInfo> m_copy;
    std::unique_ptr<CProbeRun> m_probe;
    TimePoint m_next;
    int m_nQueries = 0;
    bool m_bAnswered = false;
    End m_end = End::None;
};
