// Whether the server list holds work that the list file does not: servers
// found, added or deleted since the list was last loaded or saved.
#pragma once

struct CVarnContext;

bool ListHasUnsavedChanges(const CVarnContext& ctx);
// The list now matches the list file (after a Save, or a Load's reading).
void MarkListSaved(CVarnContext& ctx);
