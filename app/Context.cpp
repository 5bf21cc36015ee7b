/*
 * Keeps the context's pointer to the current view.
 */
#include "app/Context.h"

void AttachView(CVarnContext& ctx, IBrowserView* view) {
    ctx.pView = view;
}

// A view already replaced leaves its successor attached.
void DetachView(CVarnContext& ctx, IBrowserView* view) {
    if (ctx.pView == view)
        AttachView(ctx, nullptr);
}

void ShowStatus(const CVarnContext& ctx, const std::string& text) {
    if (ctx.pView)
        ctx.pView->SetStatusText(text.c_str());
}
