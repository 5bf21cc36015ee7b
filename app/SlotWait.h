// "Join when a slot frees" as a command: the window is busy and Start reads
// Stop; the full server is queried again (app/SlotWaitRun.h) until a player
// slot is free, then joined as a double click would. Stop, Escape or closing
// the window ends the wait and joins nothing.
#pragma once

#include "probe/QueryPace.h"
#include "servers/ServerId.h"

// True when the window should close now, as for ConnectToCaret.
bool JoinWhenSlotFrees(ServerId id, CPacedClock& clock);

// While the wait runs: Escape ends it rather than the window.
bool WaitingForSlot();

// Whether the record is full, so that a wait for a slot makes sense.
bool SlotWaitFits(ServerId id);
