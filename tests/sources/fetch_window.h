// What a text fetch reports to and what stops it: the status line of the
// fake views and the stop state of the run, without any window.
#pragma once

#include "app/Context.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

class FetchWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(m_ctx); }

    CVarnContext m_ctx;
    CFakeViews m_views{m_ctx};
    // Every text the status line was told, in order.
    std::vector<std::string>& m_statuses = m_views.m_statuses;
    void BeginRun() { m_ctx.bStop = 0; }
    void PressStop() { m_ctx.bStop = 1; }

    std::string Status() const { return m_views.Status(); }
    bool Shown(const std::string& text) const {
        for (const std::string& s : m_statuses)
            if (s == text)
                return true;
        return false;
    }

    static long long MsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }
};
