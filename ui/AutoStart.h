// The automatic load and start as the window opens, and the automatic save
// as it closes, as the settings ask.
#pragma once

#include <functional>

class QObject;
struct CVarnContext;

// Posts the load and the start to the window's event loop, to run in order
// once it runs; after each, the window is given its turn.
void QueueOpeningWork(CVarnContext& ctx, QObject* window, std::function<void()> afterEach);

// Saves the list on closing when the settings ask for it.
void SaveListOnClose(CVarnContext& ctx);
