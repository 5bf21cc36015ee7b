#include "app/ListChanges.h"

#include "servers/ServerList.h"

namespace {
// The store's change count when the list last matched the file; a fresh
// program has nothing unsaved.
unsigned long g_nSavedAt = 0;
} // namespace

bool ListHasUnsavedChanges() {
    return g_ServerList.GetChangeCount() != g_nSavedAt;
}

void MarkListSaved() {
    g_nSavedAt = g_ServerList.GetChangeCount();
}
