// Two contexts side by side share nothing: the store, the settings, Stop,
// the running command and the status line each stay with the context that a
// command was given.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "servers/ServerInfo.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CServerInfo* AnsweredRecord(CVarnContext& ctx, int host) {
    CServerInfo* info = ctx.servers.AddServer(TestHost(host).c_str());
    if (info) {
        info->m_bNoResponse = 0;
        info->m_nPing = 20;
        info->m_strHostName = "server " + std::to_string(host);
    }
    return info;
}

TEST(Context, TwoContextsShareNothing) {
    CVarnContext first;
    CVarnContext second;
    ResetProgramState(first);
    ResetProgramState(second);
    CFakeViews firstViews(first);
    CFakeViews secondViews(second);
    ASSERT_NE(AnsweredRecord(first, 1), nullptr);
    ASSERT_NE(AnsweredRecord(first, 2), nullptr);
    EXPECT_EQ(second.servers.GetCount(), 0);

    RefilterList(first);
    RefilterList(second);
    EXPECT_EQ(firstViews.LineCount(), 2);
    EXPECT_EQ(secondViews.LineCount(), 0);
    // Each command tells its own window, whichever view was attached last.
    using Texts = std::vector<std::string>;
    EXPECT_EQ(firstViews.m_statuses, Texts{"2 servers, 2 pass the filters."});
    EXPECT_EQ(secondViews.m_statuses, Texts{"0 servers, 0 pass the filters."});
    ShowStatus(first, "first only");
    EXPECT_EQ(firstViews.Status(), "first only");
    EXPECT_EQ(secondViews.m_statuses.size(), 1u);

    // A setting of one filters only its own list.
    first.settings.ServPing = 1;
    first.settings.PingTime = 10;
    RefilterList(first);
    EXPECT_EQ(firstViews.LineCount(), 0);
    ASSERT_NE(AnsweredRecord(second, 3), nullptr);
    RefilterList(second);
    EXPECT_EQ(secondViews.LineCount(), 1);

    // A command under way in one refuses another there, not in the other.
    {
        CCommandScope running(first.commands);
        EXPECT_TRUE(CommandRunning(first.commands));
        EXPECT_FALSE(CommandRunning(second.commands));
        first.settings.ServPing = 0;
        RefilterList(first);
        EXPECT_EQ(firstViews.LineCount(), 0) << "refused while the first command runs";
        ASSERT_NE(AnsweredRecord(second, 4), nullptr);
        RefilterList(second);
        EXPECT_EQ(secondViews.LineCount(), 2);
    }
    RefilterList(first);
    EXPECT_EQ(firstViews.LineCount(), 2);

    RequestStop(first);
    EXPECT_EQ(first.bStop, 1);
    EXPECT_EQ(second.bStop, 0);
}

} // namespace
