/*
 * Keeps the current view and the status sink in step.
 */
#include "app/Views.h"

#include "platform/os/RunControl.h"

IBrowserView* g_pView = nullptr;

namespace {
void ShowStatus(const char* text) {
    if (g_pView)
        g_pView->SetStatusText(text);
}
} // namespace

void AttachView(IBrowserView* view) {
    g_pView = view;
    SetStatusSink(view ? ShowStatus : nullptr);
}

void DetachView(IBrowserView* view) {
    // When another view has been attached meanwhile, that one stays.
    if (g_pView == view)
        AttachView(nullptr);
}
