// The views of the commands in a few lines: what the commands show is kept
// where a test reads it, the lines in the order the window keeps them.
#pragma once

#include "app/Context.h"
#include "app/Views.h"
#include "servers/ServerOrder.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CFakeViews : public IBrowserView {
public:
    explicit CFakeViews(CVarnContext& ctx, const IClock& clock = RealClock())
        : m_ctx(ctx), m_clock(clock) {
        AttachView(ctx, this);
    }
    ~CFakeViews() override { DetachView(m_ctx, this); }
    CFakeViews(const CFakeViews&) = delete;
    CFakeViews& operator=(const CFakeViews&) = delete;

    struct Line {
        std::string text;
        ServerId id;
        bool bSelected;
    };
    // The order of the lines, as the window's sort column sets it.
    SortColumn m_column = SortColumn::Ping;
    bool m_bDescending = false;
    std::vector<Line> m_lines;
    const CServerInfo* m_pCaret = nullptr; // null: the first line
    bool m_bProgressShown = false;
    int m_nProgressTotal = 0;
    int m_nProgress = 0;
    std::vector<std::string> m_statuses; // every text, the last one shows
    // Called as each text comes, for what a test notes at that moment.
    std::function<void(const std::string&)> m_onStatus;
    bool m_bBusy = false;
    int m_nBulk = 0; // Begin without End
    bool m_bEnabled[3] = {false, false, false};
    bool m_bInputBlocked = false;
    bool m_bOpen = true;
    CVarnContext& m_ctx;
    // The test's own clock and pace: nothing of an earlier test's queries.
    CPacedClock m_clock;

    std::string Status() const { return m_statuses.empty() ? "" : m_statuses.back(); }
    void SetCaret(int index) { m_pCaret = RecordOfLine(index); }
    void SetSelected(int index, bool bSelected) {
        m_lines.at(std::size_t(index)).bSelected = bSelected;
    }

    CPacedClock& Clock() override { return m_clock; }
    void WaitForSlot(ServerId id) override { m_slotWaits.push_back(id); }
    std::vector<ServerId> m_slotWaits; // the servers a wait was asked for
    int ShowLine(ServerId id, const char* line) override;
    void RemoveLine(int index) override;
    int UpdateLine(int index, const char* line) override;
    void ClearLines() override { m_lines.clear(); }
    void ReplaceLines(std::vector<std::pair<std::string, ServerId>> lines) override;
    int LineCount() const override { return static_cast<int>(m_lines.size()); }
    ServerId ServerOfLine(int index) const override;
    // The record of a line from the store, as the window finds it: null once
    // the record is gone.
    CServerInfo* RecordOfLine(int index) const;
    std::vector<int> SelectedLines() const override;
    int CaretLine() const override;
    void SelectLine(int index) override { SetSelected(index, true); }
    void BeginBulkChange() override { ++m_nBulk; }
    void EndBulkChange() override { --m_nBulk; }

    void ShowProgress(int nTotal) override;
    void StepProgress() override { ++m_nProgress; }
    void HideProgress() override { m_bProgressShown = false; }

    void SetStatusText(const char* text) override {
        m_statuses.emplace_back(text);
        if (m_onStatus)
            m_onStatus(m_statuses.back());
    }

    void EnterBusy() override { m_bBusy = true; }
    void LeaveBusy() override { m_bBusy = false; }
    void EnableCommand(CommandButton button, bool bEnable) override {
        m_bEnabled[static_cast<int>(button)] = bEnable;
    }
    bool IsCommandEnabled(CommandButton button) const override {
        return m_bEnabled[static_cast<int>(button)];
    }
    void SetInputBlocked(bool bBlocked) override { m_bInputBlocked = bBlocked; }
    bool IsWindowOpen() const override { return m_bOpen; }

private:
    bool Before(const Line& a, const Line& b) const;
};
