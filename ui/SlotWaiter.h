// "Join when a slot frees" beside the window: the full server is asked again
// (app/SlotWaitRun.h), driven as the watch is by the idle adapter (socket
// notifiers and one single-shot timer), while every button keeps its work.
// The status line tells of each answer (but while a command runs, whose
// words it leaves alone); Stop() ends the wait; a free slot is announced by
// slotFree, out of the adapter's turn, once no command runs.
#pragma once

#include "app/CommandGuard.h"
#include "app/SlotWaitRun.h"
#include "ui/IdleRunner.h"

#include <QObject>

#include <memory>
#include <string>

struct CVarnContext;

class CSlotWaiter final : public QObject, private ICommandListener {
    Q_OBJECT

public:
    CSlotWaiter(QObject* parent, CVarnContext& ctx, CPacedClock& clock);
    ~CSlotWaiter() override;

    // Waits for a slot on the server, ending a wait on another one.
    void Start(ServerId id);
    // Ends the wait and joins nothing; false when none was under way.
    bool Stop();
    // The server waited on, or kNoServer.
    ServerId Waited() const { return m_run ? m_id : kNoServer; }
    const CIdleRunner& Runner() const { return m_runner; }

signals:
    // A slot is free on the server: join it now.
    void slotFree(ServerId id);
    // A wait began or ended: the row's mark follows.
    void changed();

private:
    void AfterTurn();
    void End();
    void CommandEnded() override;
    void Tell(const char* text);

    CVarnContext& m_ctx;
    CPacedClock& m_clock;
    std::unique_ptr<CSlotWaitRun> m_run;
    CIdleRunner m_runner;
    ServerId m_id = kNoServer;
    std::string m_address;
    // A slot freed while a command ran: joined once it has ended.
    ServerId m_joinDue = kNoServer;
};
