/*
 * Queries one server repeatedly until it has a free slot, its record is gone or the run is
 * stopped. Process starts a probe once m_next is reached, feeds it until it finishes, then applies
 * the result and sets the next time. m_probe is set only while a query is under way, and m_end
 * keeps the first reason for ending.
 */
#include "app/SlotWaitRun.h"

#include "app/Context.h"
#include "app/ProbedCopy.h"
#include "servers/ServerList.h"

CSlotWaitRun::CSlotWaitRun(CVarnContext& ctx, ServerId id, const ProbeOptions& options,
                           CPacedClock& clock)
    : m_ctx(ctx), m_id(id), m_options(options), m_clock(clock), m_next(clock.Now()) {
    m_options.bPing = false;
}

CSlotWaitRun::~CSlotWaitRun() = default;

bool CSlotWaitRun::HasFreeSlot(const CServerInfo& record) {
    // A bot holds its slot whether or not the list counts it.
    return !record.m_bNoResponse && record.m_nMaxPlayers > 0 &&
           record.m_nPlayers < record.m_nMaxPlayers;
}

std::vector<Wait> CSlotWaitRun::Fds() const {
    return m_probe ? m_probe->Fds() : std::vector<Wait>{};
}

TimePoint CSlotWaitRun::NextDue() const {
    if (Finished())
        return kNeverDue;
    if (m_probe)
        return m_probe->NextDue();
    return m_next;
}

void CSlotWaitRun::Process(const Ready& ready, TimePoint now) {
    if (Finished())
        return;
    if (!m_probe) {
        if (now < m_next)
            return;
        StartQuery();
        // Without a record StartQuery ends the run and leaves m_probe empty, so it must not be
        // used below.
        if (Finished())
            return;
    }
    m_probe->Process(ready, now);
    if (m_probe->Finished())
        EndQuery(now);
}

void CSlotWaitRun::StartQuery() {
    const CServerInfo* record = m_ctx.servers.GetServer(m_id);
    if (!record) {
        m_end = End::Gone;
        return;
    }
    // The probe works on a copy; the list's record changes only when EndQuery applies it.
    m_copy = CopyForProbe(*record);
    m_probe = std::make_unique<CProbeRun>(m_options, m_clock);
    m_probe->Add(m_copy.get());
    ++m_nQueries;
}

void CSlotWaitRun::EndQuery(TimePoint now) {
    const bool bDone = !m_probe->TakeCompleted().empty();
    m_probe.reset();
    // Counted from the end of the query, so a slow answer delays the next one.
    m_next = now + kInterval;
    if (!bDone)
        return;
    const CServerInfo* record = ApplyProbedCopy(m_ctx, *m_copy);
    m_copy.reset();
    if (!record) {
        m_end = End::Gone;
        return;
    }
    m_bAnswered = true;
    if (HasFreeSlot(*record))
        m_end = End::SlotFree;
}

void CSlotWaitRun::Stop() {
    if (m_probe)
        m_probe->Stop();
    m_probe.reset();
    m_copy.reset();
    // A run that already ended keeps its reason, such as SlotFree.
    if (m_end == End::None)
        m_end = End::Stopped;
}

bool CSlotWaitRun::TakeAnswered() {
    const bool bAnswered = m_bAnswered;
    m_bAnswered = false;
    return bAnswered;
}
