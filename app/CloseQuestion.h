// What the window asks before it closes over unsaved work.
#pragma once

struct CVarnContext;

// Asks "Save the server list before quitting?" when the list has unsaved
// changes and AutoSave is off. True when the window may close: nothing to
// ask, Discard, or Save that reached the disk. False for Cancel, and for a
// Save that failed (its error was shown), so no work is lost unseen.
bool ConfirmClose(CVarnContext& ctx);
