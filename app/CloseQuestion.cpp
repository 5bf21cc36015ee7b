/*
 * Decides whether the window may close, with a box only when the first check leaves something to
 * ask.
 */
#include "app/CloseQuestion.h"

#include "app/Commands.h"
#include "app/Context.h"
#include "app/ListChanges.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"

bool ConfirmClose(CVarnContext& ctx) {
    if (ctx.settings.AutoSave || !ListHasUnsavedChanges(ctx))
        return true;
    switch (ProgramBox("Save the server list before quitting?", BoxButtons::SaveDiscardCancel,
                       BoxIcon::Warning)) {
    case Answer::Save:
        SaveList(ctx);
        // SaveList returns no result, so a failed save shows as changes still pending.
        return !ListHasUnsavedChanges(ctx);
    case Answer::Discard:
        return true;
    default:
        return false;
    }
}
