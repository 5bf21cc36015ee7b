// The views of a command in a benchmark: nothing painted, but the time the
// first line showed is kept, and the last status text.
#pragma once

#include "app/Context.h"
#include "app/Views.h"

#include <chrono>
#include <string>

namespace bench {

class TimedView final : public IBrowserView {
public:
    using Steady = std::chrono::steady_clock;

    // Current while it lives; the view before it is current again after.
    explicit TimedView(CVarnContext& ctx) : m_ctx(ctx), m_pBefore(ctx.pView) {
        AttachView(ctx, this);
    }
    ~TimedView() override { AttachView(m_ctx, m_pBefore); }
    TimedView(const TimedView&) = delete;
    TimedView& operator=(const TimedView&) = delete;

    CPacedClock& Clock() override { return m_paced; }
    Steady::time_point FirstLine() const { return m_firstLine; }
    const std::string& Status() const { return m_status; }

    int ShowLine(ServerId, const char*) override;
    void RemoveLine(int) override { --m_nLines; }
    int UpdateLine(int index, const char*) override { return index; }
    void ClearLines() override { m_nLines = 0; }
    void ReplaceLines(std::vector<std::pair<std::string, ServerId>> lines) override {
        m_nLines = static_cast<int>(lines.size());
    }
    int LineCount() const override { return m_nLines; }
    ServerId ServerOfLine(int) const override { return kNoServer; }
    std::vector<int> SelectedLines() const override { return {}; }
    int CaretLine() const override { return m_nLines > 0 ? 0 : -1; }
    void SelectLine(int) override {}
    void BeginBulkChange() override {}
    void EndBulkChange() override {}
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void HideProgress() override {}
    void SetStatusText(const char* text) override { m_status = text; }
    void EnterBusy() override {}
    void LeaveBusy() override {}
    void EnableCommand(CommandButton, bool) override {}
    bool IsCommandEnabled(CommandButton) const override { return false; }
    void SetInputBlocked(bool) override {}
    bool IsWindowOpen() const override { return true; }
    // A bench never waits for a slot.
    void WaitForSlot(ServerId) override {}

private:
    CVarnContext& m_ctx;
    IBrowserView* m_pBefore;
    CPacedClock m_paced{RealClock()};
    int m_nLines = 0;
    Steady::time_point m_firstLine{};
    std::string m_status;
};

} // namespace bench
