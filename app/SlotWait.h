// "Join when a slot frees": the full server is queried again
// (app/SlotWaitRun.h) beside the window, which stays usable meanwhile, until
// a player slot is free; then it is joined as a double click would. The
// window drives the run (IBrowserView::WaitForSlot); these are the words it
// shows and the test of whether a wait makes sense.
#pragma once

#include "servers/ServerId.h"

#include <cstddef>

class CServerInfo;
class CServerList;

// Whether the record is full, so that a wait for a slot makes sense.
bool SlotWaitFits(const CServerList& servers, ServerId id);

// The status line while the wait runs: the server and its last answer.
void FormatSlotWaiting(const CServerInfo& record, char* text, std::size_t size);
// The status line once it ended: joining, or the wait's end.
void FormatSlotWaitEnd(const char* address, bool bSlotFree, char* text, std::size_t size);
