#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/Strings.h"
#include "app/Views.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"

#include <string>
#include <vector>

void DeleteSelected(CVarnContext& ctx) {
    CCommandScope scope(ctx.commands);
    if (!scope || !ctx.pView)
        return;
    IBrowserView& view = *ctx.pView;
    const std::vector<int> selected = view.SelectedLines();
    if (selected.empty()) {
        ProgramBox(kNoSelectionText, BoxButtons::Ok);
        return;
    }
    // Removing selected lines tells the window the selection changed, which
    // would set Refresh; Del leaves Refresh as it was.
    const bool bRefreshEnabled = view.IsCommandEnabled(CommandButton::Refresh);
    view.BeginBulkChange();
    // Bottom up, so the indices still to come stay valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const CServerInfo* pInfo = RecordOfLine(ctx.servers, view, *it);
        view.RemoveLine(*it);
        if (pInfo)
            ctx.servers.RemoveServer(pInfo->m_addr);
    }
    view.EndBulkChange();
    ShowStatus(ctx, std::to_string(selected.size()) +
                        (selected.size() == 1 ? " server deleted" : " servers deleted"));
    view.EnableCommand(CommandButton::Refresh, bRefreshEnabled);
    view.EnableCommand(CommandButton::Del, false);
    view.EnableCommand(CommandButton::Save, view.LineCount() > 0);
}
