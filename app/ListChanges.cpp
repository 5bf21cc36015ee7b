/*
 * Tells unsaved work by comparing the store's change count with a remembered one.
 */
#include "app/ListChanges.h"

#include "app/Context.h"

bool ListHasUnsavedChanges(const CVarnContext& ctx) {
    return ctx.servers.GetChangeCount() != ctx.nListSavedAt;
}

void MarkListSaved(CVarnContext& ctx) {
    ctx.nListSavedAt = ctx.servers.GetChangeCount();
}
