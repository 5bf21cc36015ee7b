// The masters of the profile asked all at once by Start: a silent master
// does not hold back the others, yet their servers join the list and their
// results show in the masters' order.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/FetchMasters.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using fixtures::FakeMaster;

std::vector<std::string> ListFromTail(const CServerList& servers) {
    std::vector<std::string> order;
    for (CServerList::POSITION pos = servers.GetHeadPosition(); pos;)
        order.insert(order.begin(), ServerText(servers.GetNext(pos)->m_addr));
    return order;
}

class MasterFetch : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_views.m_onStatus = [this](const std::string&) {
            m_answeringAsked.push_back(m_pAnswering && !m_pAnswering->Requests().empty());
        };
    }
    // What the status line told of the masters alone, in its order.
    std::vector<std::string> MasterStatuses(const std::vector<std::string>& hosts) const {
        std::vector<std::string> told;
        for (const std::string& status : m_views.m_statuses)
            for (const std::string& host : hosts)
                if (status.rfind(host + ": ", 0) == 0)
                    told.push_back(status);
        return told;
    }

    // When each status text came, whether the answering master had been
    // asked by then.
    std::vector<bool> m_answeringAsked;
    const FakeMaster* m_pAnswering = nullptr;
};
} // namespace

TEST_F(MasterFetch, AllMastersAreAskedAtOnceAndReportedInTheirOrder) {
    FakeMaster silent("127.0.6.60");
    FakeMaster first("127.0.6.61");
    FakeMaster second("127.0.6.62");
    ASSERT_TRUE(silent.Ok() && first.Ok() && second.Ok());
    silent.SetMode(FakeMaster::Mode::Silent);
    first.SetList("DarkPlaces-Quake", {{"127.0.6.70", 26000}, {"127.0.6.71", 26000}});
    second.SetList("DarkPlaces-Quake", {{"127.0.6.71", 26000}, {"127.0.6.72", 26001}});
    m_pAnswering = &second;
    m_ctx.settings.QueryResp = 500;
    CopyText(m_ctx.settings.MasterGames, "DarkPlaces-Quake");
    m_ctx.settings.Master1 = 1;
    CopyText(m_ctx.settings.MasterHost1, silent.HostText().c_str());
    m_ctx.settings.Master2 = 1;
    CopyText(m_ctx.settings.MasterHost2, first.HostText().c_str());
    m_ctx.settings.Master3 = 1;
    CopyText(m_ctx.settings.MasterHost3, second.HostText().c_str());

    StartUpdateRun(m_ctx);
    const std::vector<std::string>& statuses = m_views.m_statuses;
    ASSERT_FALSE(statuses.empty());
    EXPECT_NE(statuses.back(), "Aborted!");
    const std::string s = silent.HostText().substr(0, silent.HostText().find(':'));
    const std::string f = first.HostText().substr(0, first.HostText().find(':'));
    const std::string t = second.HostText().substr(0, second.HostText().find(':'));
    EXPECT_EQ(MasterStatuses({s, f, t}),
              (std::vector<std::string>{s + ": waiting for response ...", s + ": no response",
                                        f + ": waiting for response ...", f + ": 2 servers",
                                        t + ": waiting for response ...", t + ": 2 servers"}));
    // The last master had its request before the first one's silence ended.
    ASSERT_EQ(m_answeringAsked.size(), statuses.size());
    const auto silence = std::find(statuses.begin(), statuses.end(), s + ": no response");
    ASSERT_NE(silence, statuses.end());
    EXPECT_TRUE(m_answeringAsked[static_cast<std::size_t>(silence - statuses.begin())]);
    EXPECT_EQ(ListFromTail(m_ctx.servers),
              (std::vector<std::string>{"127.0.6.70", "127.0.6.71", "127.0.6.72:26001"}));
}
