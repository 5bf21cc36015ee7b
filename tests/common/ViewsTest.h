// The commands driven through the fake views, with short probe waits and
// every list source and master off.
#pragma once

#include "app/Commands.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> Lines() const;
    // Index of the one line that shows this address, or -1.
    int LineOf(const std::string& address) const;
    static std::string Padded(const std::string& address) {
        return address + std::string(21 - address.size(), ' ');
    }
    std::string Status() const { return m_views.Status(); }
    bool HasStatus(const std::string& text) const;
    // The commands left the views idle: not busy, no bar, no bulk change
    // open, input taken.
    void ExpectIdle() const;
    // Records and their lines as a probe pass leaves them.
    void ShowProbed(const std::vector<std::string>& addresses);
    // A line for each address as the list shows a server that never answered.
    void ShowUnprobed(const std::vector<std::string>& addresses);
    void Select(const std::string& address) { m_views.SetSelected(LineOf(address), true); }

    std::optional<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    CFakeViews m_views{m_ctx};
};
