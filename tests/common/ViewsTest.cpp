/*
 * Keeps the state of tests that run the commands against fake views. The context and the fake
 * views belong to the test object, while the profile exists from SetUp to TearDown. A test fills
 * the list with ShowProbed or ShowUnprobed, runs a command, then reads back lines, statuses and
 * the idle flags.
 */
#include "tests/common/ViewsTest.h"

#include <algorithm>

void ViewsTest::SetUp() {
    ResetProgramState(m_ctx);
    m_profile.emplace();
    for (int Settings::*source :
         {&Settings::Vornak, &Settings::Ebrisk, &Settings::Oskrel, &Settings::Tepik,
          &Settings::Finger1, &Settings::Http1, &Settings::Http2, &Settings::Http3,
          &Settings::Master1, &Settings::Master2, &Settings::Master3, &Settings::QWMaster1,
          &Settings::QWMaster2, &Settings::QWMaster3})
        m_ctx.settings.*source = 0;
    m_ctx.settings.NbrPings = 1;
    m_ctx.settings.PingResp = 150;
    m_ctx.settings.QueryResp = 150;
}

void ViewsTest::TearDown() {
    ResetProgramState(m_ctx);
    m_profile.reset();
}

std::vector<std::string> ViewsTest::Lines() const {
    std::vector<std::string> lines;
    for (const CFakeViews::Line& line : m_views.m_lines)
        lines.push_back(line.text);
    return lines;
}

int ViewsTest::LineOf(const std::string& address) const {
    const std::vector<std::string> lines = Lines();
    // Skips nine characters, the width of the "9999   0 " that ShowUnprobed writes, and compares
    // the next 21. The padding keeps an address from matching a longer one that merely begins with
    // it. A line shorter than nine characters makes compare throw.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(9, 21, Padded(address)) == 0)
            return static_cast<int>(i);
    return -1;
}

bool ViewsTest::HasStatus(const std::string& text) const {
    const std::vector<std::string>& all = m_views.m_statuses;
    return std::find(all.begin(), all.end(), text) != all.end();
}

void ViewsTest::ExpectIdle() const {
    EXPECT_FALSE(m_views.m_bBusy);
    EXPECT_FALSE(m_views.m_bProgressShown);
    EXPECT_EQ(m_views.m_nBulk, 0);
    EXPECT_FALSE(m_views.m_bInputBlocked);
}

void ViewsTest::ShowProbed(const std::vector<std::string>& addresses) {
    for (const std::string& a : addresses)
        m_ctx.servers.AddServer(a.c_str());
    // Adding the servers makes records; the probe pass then gives them their lines.
    ProbeAll(m_ctx, 1);
}

void ViewsTest::ShowUnprobed(const std::vector<std::string>& addresses) {
    for (const std::string& a : addresses) {
        m_ctx.servers.AddServer(a.c_str());
        m_views.ShowLine(m_ctx.servers.FindServer(a.c_str())->m_id,
                         ("9999   0 " + Padded(a) + " No response").c_str());
    }
}
