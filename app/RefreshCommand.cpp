#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/Strings.h"
#include "app/Views.h"
#include "platform/os/MessageBox.h"
#include "platform/os/RunControl.h"

#include <vector>

void RefreshSelected() {
    CCommandScope scope;
    if (!scope || !g_pView)
        return;
    IBrowserView& view = *g_pView;
    g_bAbort = 0;
    const std::vector<int> selected = view.SelectedLines();
    if (selected.empty()) {
        AfxMessageBox(LoadString(IDS_NO_SELECTION), MB_OK);
        return;
    }
    view.EnterBusy();
    const ServerId caretId = view.ServerOfLine(view.CaretLine());
    view.ShowProgress(static_cast<int>(selected.size()));

    // Bottom up, so the indices still to come stay valid; records are
    // gathered in list order, top line first.
    std::vector<CServerInfo*> records;
    view.BeginBulkChange();
    for (auto it = selected.rbegin(); it != selected.rend() && !g_bAbort; ++it) {
        if (CServerInfo* pInfo = RecordOfLine(view, *it)) {
            records.insert(records.begin(), pInfo);
            view.RemoveLine(*it);
        }
        PumpMessages();
    }
    view.EndBulkChange();

    bool bCaretShown = false;
    CProbeRun run(ProbeOptionsFromSettings(true));
    for (CServerInfo* pInfo : records)
        run.Add(pInfo);
    RunProbes(
        run,
        [&](CServerInfo* pInfo) {
            if (ShowIfPasses(view, pInfo) && pInfo->m_id == caretId)
                bCaretShown = true;
            view.StepProgress();
        },
        true);
    // The caret's server is found by its record, wherever later lines moved it.
    if (bCaretShown)
        for (int i = 0; i < view.LineCount(); ++i)
            if (view.ServerOfLine(i) == caretId) {
                view.SelectLine(i);
                break;
            }

    view.HideProgress();
    view.LeaveBusy();
    SetStatus(g_bAbort ? "Refresh aborted!" : "Refresh complete!");
    const bool bSelection = !view.SelectedLines().empty();
    view.EnableCommand(CommandButton::Refresh, bSelection);
    view.EnableCommand(CommandButton::Del, bSelection);
}
