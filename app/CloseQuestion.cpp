#include "app/CloseQuestion.h"

#include "app/Commands.h"
#include "app/Context.h"
#include "app/ListChanges.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"

bool ConfirmClose(CVarnContext& ctx) {
    if (ctx.settings.AutoSave || !ListHasUnsavedChanges(ctx))
        return true;
    switch (
        AfxMessageBox("Save the server list before quitting?", MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        SaveList(ctx);
        return !ListHasUnsavedChanges(ctx);
    case IDNO:
        return true;
    default:
        return false;
    }
}
