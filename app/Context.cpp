#include "app/Context.h"

#include "platform/os/RunControl.h"

namespace {
void ShowStatus(void* pContext, const char* text) {
    const CVarnContext& ctx = *static_cast<const CVarnContext*>(pContext);
    if (ctx.pView)
        ctx.pView->SetStatusText(text);
}
} // namespace

void AttachView(CVarnContext& ctx, IBrowserView* view) {
    ctx.pView = view;
    SetStatusSink(view ? ShowStatus : nullptr, &ctx);
}

void DetachView(CVarnContext& ctx, IBrowserView* view) {
    if (ctx.pView == view)
        AttachView(ctx, nullptr);
}
