// The list rebuilt from memory through the filter, and the probe pass over
// an empty list.
#include "app/Commands.h"
#include "platform/os/BoundedText.h"
#include "tests/common/ViewsTest.h"

namespace {

// Records are put straight into the store, then RefilterList or ProbeAll runs over them and the
// shown lines and status text are compared. Two cases set bStop before the call, and there the
// status written beforehand has to survive.
class RefilterTest : public ViewsTest {};

TEST_F(RefilterTest, TighterFilterRemovesLinesWithoutProbing) {
    // Twelve measured records with pings 0, 10, ... 110.
    for (int i = 0; i < 12; ++i) {
        const std::string address = TestHost(100 + i);
        m_ctx.servers.AddServer(address.c_str());
        CServerInfo* info = m_ctx.servers.FindServer(address.c_str());
        info->m_nPing = i * 10;
        info->m_nMaxPlayers = 8;
    }
    RefilterList(m_ctx);
    EXPECT_EQ(Lines().size(), 12u);
    EXPECT_EQ(Status(), "12 servers, 12 pass the filters.");

    m_ctx.settings.ServPing = 1;
    m_ctx.settings.PingTime = 50;
    RefilterList(m_ctx);
    const std::vector<std::string> lines = Lines();
    // The ping limit is exclusive: with 50, the records at 0, 10, 20, 30 and 40 stay and the one
    // at exactly 50 goes. With 10 below, only ping 0 is left.
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(std::stoi(lines[i].substr(0, 4)), static_cast<int>(i) * 10) << lines[i];
    EXPECT_EQ(Status(), "12 servers, 5 pass the filters.");
    // Nothing was probed: every record keeps what it had.
    EXPECT_EQ(m_ctx.servers.FindServer(TestHost(111).c_str())->m_nPing, 110);
    m_ctx.settings.PingTime = 10;
    RefilterList(m_ctx);
    EXPECT_EQ(Status(), "12 servers, 1 passes the filters.");
    EXPECT_FALSE(m_ctx.servers.FindServer(TestHost(111).c_str())->m_bNoResponse);
    ExpectIdle();
}

TEST_F(RefilterTest, AbortedRefilterWritesNoCounts) {
    m_ctx.servers.AddServer(TestHost(120).c_str());
    ShowStatus(m_ctx, "before");
    m_ctx.bStop = 1;
    RefilterList(m_ctx);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Status(), "before");
}

TEST_F(RefilterTest, ProbePassOverAnEmptyList) {
    ProbeAll(m_ctx, 1);
    EXPECT_EQ(Status(), "No servers were found!");
    EXPECT_FALSE(m_views.m_bProgressShown);
    ShowStatus(m_ctx, "before");
    // A stop already pending when the pass starts must suppress even the message about an empty
    // list, so neither command may clear bStop on entry.
    m_ctx.bStop = 1;
    ProbeAll(m_ctx, 1);
    EXPECT_EQ(Status(), "before");
}

} // namespace
