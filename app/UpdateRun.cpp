#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/FetchMasters.h"
#include "app/FetchSources.h"
#include "app/ListSources.h"
#include "app/RunFailures.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"

void RequestStop() {
    g_bAbort = 1;
}

void StartUpdateRun() {
    CCommandScope scope;
    if (!scope || !g_pView)
        return;
    // Without a source the run could only empty the list and find nothing.
    if (!AnySourceEnabled()) {
        SetStatus("No list source is enabled. Choose one in Configure.");
        return;
    }
    g_bAbort = 0;
    ClearRunFailures();
    g_pView->EnterBusy();
    g_pView->ClearLines();
    // The masters come after the list sources; either one read is enough
    // for a probe pass.
    const int bListed = FetchSources();
    const int bMastered = g_bAbort ? 0 : FetchMasters();
    if ((bListed || bMastered) && !g_bAbort)
        ProbeAll(1);
    char szText[256];
    if (g_bAbort) {
        SetStatus("Aborted!");
    } else {
        FormatText(szText, sizeof szText, "%d total servers, %d servers matched filter criteria.",
                   g_ServerList.GetCount(), g_pView->LineCount());
        // What failed stays in view: the counts alone would hide why they are low.
        SetStatus((RunFailureSummary() + szText).c_str());
    }
    g_pView->LeaveBusy();
    g_pView->EnableCommand(CommandButton::Save, g_pView->LineCount() > 0);
}
