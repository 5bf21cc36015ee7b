#include "app/CloseQuestion.h"

#include "app/Commands.h"
#include "app/ListChanges.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"

bool ConfirmClose() {
    if (g_Settings.AutoSave || !ListHasUnsavedChanges())
        return true;
    switch (AfxMessageBox("Save the server list before quitting?", BoxButtons::SaveDiscardCancel,
                          BoxIcon::Warning)) {
    case Answer::Save:
        SaveList();
        return !ListHasUnsavedChanges();
    case Answer::Discard:
        return true;
    default:
        return false;
    }
}
