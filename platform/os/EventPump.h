#pragma once

// Dispatches every event that is waiting and returns without waiting.
void PumpWaitingEvents();
