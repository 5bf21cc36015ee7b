/*
 * Runs the wait for a slot as one command: JoinWhenSlotFrees drives a CSlotWaitRun, shows each
 * answer in the list and on the status line, and connects if a slot was found. The flag behind
 * WaitingForSlot is set only around that drive. Busy state, flag and command scope are all given
 * up before the connect.
 */
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/ProbeLoop.h"
#include "app/ProbedCopy.h"
#include "app/RunDriver.h"
#include "app/SlotWait.h"
#include "app/SlotWaitRun.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"

#include <string>

namespace {
bool g_bWaitingForSlot = false;

void TellWaiting(const CServerInfo& record) {
    char text[256];
    if (record.m_bNoResponse)
        FormatText(text, sizeof text,
                   "Waiting for a free slot on %s: no answer. Stop or Escape ends the wait.",
                   ServerText(record.m_addr).c_str());
    else
        FormatText(text, sizeof text,
                   "Waiting for a free slot on %s: %d of %d players. Stop or Escape ends the "
                   "wait.",
                   ServerText(record.m_addr).c_str(), record.m_nPlayers, record.m_nMaxPlayers);
    SetStatus(text);
}
} // namespace

bool WaitingForSlot() {
    return g_bWaitingForSlot;
}

bool SlotWaitFits(ServerId id) {
    const CServerInfo* record = g_ServerList.GetServer(id);
    // HasFreeSlot is also false for a silent server or one without a known maximum, so both are
    // ruled out first. 16 of 16 players fits a wait; 15 of 16 does not.
    return record && !record->m_bNoResponse && record->m_nMaxPlayers > 0 &&
           !CSlotWaitRun::HasFreeSlot(*record);
}

bool JoinWhenSlotFrees(ServerId id, CPacedClock& clock) {
    CSlotWaitRun::End end = CSlotWaitRun::End::None;
    std::string address;
    {
        CCommandScope scope;
        const CServerInfo* record = g_ServerList.GetServer(id);
        // Tested before anything is changed, so this return has nothing to undo.
        if (!scope || !g_pView || !record)
            return false;
        IBrowserView& view = *g_pView;
        g_bAbort = 0;
        // Copied now, because the closing text needs it even if the record has gone by then.
        address = ServerText(record->m_addr);
        view.EnterBusy();
        g_bWaitingForSlot = true;
        TellWaiting(*record);
        CSlotWaitRun run(id, ProbeOptionsFromSettings(false), clock);
        CRunDriver driver(clock);
        driver.Add(run);
        driver.RunToEnd([&] {
            // Taking the answer clears it, so turns without a new one leave the list and status
            // alone.
            if (!run.TakeAnswered())
                return;
            if (const CServerInfo* answered = g_ServerList.GetServer(id)) {
                FollowRecordLine(view, *answered);
                // After the last answer the closing text below is shown instead.
                if (!run.Finished())
                    TellWaiting(*answered);
            }
        });
        g_bWaitingForSlot = false;
        end = run.Ended();
        view.LeaveBusy();
        const bool bSelection = !view.SelectedLines().empty();
        view.EnableCommand(CommandButton::Refresh, bSelection);
        view.EnableCommand(CommandButton::Del, bSelection);
        char text[192];
        if (end == CSlotWaitRun::End::SlotFree && !g_bAbort)
            FormatText(text, sizeof text, "A slot is free on %s: joining.", address.c_str());
        else
            FormatText(text, sizeof text, "The wait for a slot on %s ended.", address.c_str());
        SetStatus(text);
    }
    // The scope has closed above, so the connect starts outside this command's guard.
    if (end != CSlotWaitRun::End::SlotFree || g_bAbort)
        return false;
    return ConnectToServer(id);
}
