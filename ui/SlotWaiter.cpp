/*
 * Asks a full server again and again beside the window until a slot frees. Start builds a run and
 * hands it to the runner with AfterTurn as its callback; once the run has finished, AfterTurn
 * queues End, which drops it. For a free slot End emits slotFree, or parks the id in m_joinDue
 * until CommandEnded. A non-null m_run is what marks a wait as under way.
 */
#include "ui/SlotWaiter.h"

#include "app/Context.h"
#include "app/ProbeLoop.h"
#include "app/ProbedCopy.h"
#include "app/SlotWait.h"
#include "app/Views.h"
#include "servers/ServerList.h"

CSlotWaiter::CSlotWaiter(QObject* parent, CVarnContext& ctx, CPacedClock& clock)
    : QObject(parent), m_ctx(ctx), m_clock(clock), m_runner(this, clock) {
    AddCommandListener(m_ctx.commands, this);
}

CSlotWaiter::~CSlotWaiter() {
    RemoveCommandListener(m_ctx.commands, this);
    m_runner.Release();
}

void CSlotWaiter::Tell(const char* text) {
    // A running command's words stay.
    if (m_ctx.pView && !CommandRunning(m_ctx.commands))
        m_ctx.pView->SetStatusText(text);
}

void CSlotWaiter::Start(ServerId id) {
    // Looked up before anything is touched: an unknown id leaves a wait on another server running.
    const CServerInfo* record = m_ctx.servers.GetServer(id);
    if (!record)
        return;
    // Has to come before m_address is overwritten, since the closing text of the old wait names
    // the old address.
    Stop();
    m_id = id;
    m_joinDue = kNoServer;
    m_address = ServerText(record->m_addr);
    m_run = std::make_unique<CSlotWaitRun>(
        m_ctx, id, ProbeOptionsFromSettings(m_ctx.settings, false), m_clock);
    char text[256];
    FormatSlotWaiting(*record, text, sizeof text);
    Tell(text);
    m_runner.Drive(m_run.get(), [this] { AfterTurn(); });
    emit changed();
}

bool CSlotWaiter::Stop() {
    // Cleared even when no run exists, so that a join parked behind a command is dropped too.
    m_joinDue = kNoServer;
    if (!m_run)
        return false;
    // The runner was given a bare pointer to the run, so it lets go before the run is destroyed.
    m_runner.Release();
    m_run->Stop();
    m_run.reset();
    char text[192];
    FormatSlotWaitEnd(m_address.c_str(), false, text, sizeof text);
    Tell(text);
    emit changed();
    return true;
}

void CSlotWaiter::AfterTurn() {
    if (!m_run)
        return;
    if (m_run->TakeAnswered()) {
        if (const CServerInfo* answered = m_ctx.servers.GetServer(m_id)) {
            if (m_ctx.pView)
                FollowRecordLine(m_ctx, *m_ctx.pView, *answered);
            if (!m_run->Finished()) {
                char text[256];
                FormatSlotWaiting(*answered, text, sizeof text);
                Tell(text);
            }
        }
    }
    if (m_run->Finished())
        // Out of the adapter's turn: the end may start the game.
        QMetaObject::invokeMethod(
            this, [this] { End(); }, Qt::QueuedConnection);
}

void CSlotWaiter::End() {
    // The call was queued, so Stop may have dropped the run meanwhile, or Start replaced it with
    // an unfinished one.
    if (!m_run || !m_run->Finished())
        return;
    const bool bFree = m_run->Ended() == CSlotWaitRun::End::SlotFree;
    // Copied because a slot connected to changed() could begin another wait and overwrite m_id
    // before the id is used below.
    const ServerId id = m_id;
    m_runner.Release();
    m_run.reset();
    char text[192];
    FormatSlotWaitEnd(m_address.c_str(), bFree, text, sizeof text);
    Tell(text);
    emit changed();
    if (!bFree)
        return;
    if (CommandRunning(m_ctx.commands)) {
        m_joinDue = id;
        return;
    }
    emit slotFree(id);
}

void CSlotWaiter::CommandEnded() {
    if (m_joinDue == kNoServer)
        return;
    // Taken and cleared first, so one freed slot is announced once however many commands end
    // later.
    const ServerId id = m_joinDue;
    m_joinDue = kNoServer;
    // After the command's own end, as a click would come.
    QMetaObject::invokeMethod(
        this, [this, id] { emit slotFree(id); }, Qt::QueuedConnection);
}
