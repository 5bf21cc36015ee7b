#include "app/Views.h"

#include "platform/os/RunControl.h"

IBrowserView* g_pView = nullptr;

namespace {
void ShowStatus(const char* text) {
    if (g_pView)
        g_pView->SetStatusText(text);
}
} // namespace

void IListView::ShowJoinedLines(std::vector<JoinedLine> lines) {
    std::vector<std::pair<std::string, ServerId>> plain;
    plain.reserve(lines.size());
    for (JoinedLine& line : lines)
        plain.emplace_back(std::move(line.text), line.id);
    ReplaceLines(std::move(plain));
}

void AttachView(IBrowserView* view) {
    g_pView = view;
    SetStatusSink(view ? ShowStatus : nullptr);
}

void DetachView(IBrowserView* view) {
    if (g_pView == view)
        AttachView(nullptr);
}
