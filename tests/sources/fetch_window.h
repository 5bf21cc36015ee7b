// What a text fetch reports to and what stops it: the status line and the
// stop state of the run, without any window.
#pragma once

#include "app/Context.h"
#include "platform/os/RunControl.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

class FetchWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        s_statuses.clear();
        SetStatusSink([](void*, const char* text) { s_statuses.emplace_back(text); }, nullptr);
    }
    void TearDown() override { SetStatusSink(nullptr, nullptr); }

    CVarnContext m_ctx;
    void BeginRun() { m_ctx.bStop = 0; }
    void PressStop() { m_ctx.bStop = 1; }

    std::string Status() const { return s_statuses.empty() ? "" : s_statuses.back(); }
    bool Shown(const std::string& text) const {
        for (const std::string& s : s_statuses)
            if (s == text)
                return true;
        return false;
    }

    static long long MsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }

    static inline std::vector<std::string> s_statuses;
};
