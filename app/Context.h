// The program's state in one object: the start-up makes it and hands it to
// the window, which hands it to every command; a test makes one of its own.
#pragma once

#include "app/Views.h"

struct CVarnContext {
    // The view the commands drive; null while no window is open. Its clock
    // and query pace are the window's (IBrowserView::Clock).
    IBrowserView* pView = nullptr;
};

// Makes the view current and routes the status line to it.
void AttachView(CVarnContext& ctx, IBrowserView* view);
void DetachView(CVarnContext& ctx, IBrowserView* view);
