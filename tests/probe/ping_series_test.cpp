// The echo series and what it leaves in the record, over an echo library
// whose round trips the test scripts.
#include "app/Globals.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/Net.h"
#include "app/OneServerProbes.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Runs PingServer against a scripted echo library and checks the ping, timeout count and
// no-response mark it leaves in a server record. The fixture puts its own library into g_hIcmp and
// catches the status text, so a series runs through CreateHandle and SendEcho without touching the
// network. Each SendEcho logs its request in the library, and the length of that log picks the
// next script entry. The abort flag, library pointer and status sink are global, so TearDown
// resets them after each test.
constexpr int kNoReply = -1;

// Answers request i with script[i] ms, or not at all for kNoReply.
class CScriptedIcmpLibrary : public CIcmpLibrary {
public:
    std::vector<int> script;
    bool bRefuseHandles = false;
    int nAbortAfter = -1; // sets the abort flag once this many requests went out
    int nHandles = 0;
    // Doubles as the request counter: clearing it starts the script again from entry 0.
    std::vector<std::uint32_t> addresses;
    std::vector<int> waits;

    std::unique_ptr<CIcmpEchoHandle> CreateHandle() override {
        if (bRefuseHandles)
            return nullptr;
        ++nHandles;
        // The handle keeps a reference to the library, so the library has to outlive it.
        return std::make_unique<Handle>(*this);
    }

private:
    class Handle : public CIcmpEchoHandle {
    public:
        explicit Handle(CScriptedIcmpLibrary& library) : m_library(library) {}
        int SendEcho(std::uint32_t address, int nTimeoutMs, std::uint32_t* pRoundTrip) override {
            // Taken before the push, so it is the zero-based index of this request.
            const std::size_t i = m_library.addresses.size();
            m_library.addresses.push_back(address);
            m_library.waits.push_back(nTimeoutMs);
            // With nAbortAfter 2 the flag goes up during the second request (i = 1), whose
            // scripted reply is still delivered. The default -1 matches no request, since i + 1 is
            // at least 1.
            if (static_cast<int>(i) + 1 == m_library.nAbortAfter)
                g_bAbort = 1;
            // A script that has run out counts as no reply; the size test must come first to keep
            // the index in range.
            if (i >= m_library.script.size() || m_library.script[i] == kNoReply)
                return 0;
            *pRoundTrip = static_cast<std::uint32_t>(m_library.script[i]);
            return 1;
        }

    private:
        CScriptedIcmpLibrary& m_library;
    };
};

class PingSeriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        m_pSaved = g_hIcmp;
        g_hIcmp = &m_library;
        // A status line to watch, as the main window provides it.
        s_status.clear();
        // The lambda captures nothing, which is why s_status is static; being static it outlives a
        // test and is cleared in SetUp.
        SetStatusSink([](const char* text) { s_status = text; });
    }
    void TearDown() override {
        g_hIcmp = m_pSaved;
        SetStatusSink(nullptr);
        g_bAbort = 0;
    }

    CServerInfo* Record(const char* address) {
        g_ServerList.AddServer(address);
        return g_ServerList.FindServer(address);
    }

    CScriptedIcmpLibrary m_library;
    CIcmpLibrary* m_pSaved = nullptr;
    static inline std::string s_status;
};
} // namespace

TEST_F(PingSeriesTest, AverageTimeoutsAndMarkFollowTheReplies) {
    struct Case {
        const char* what;
        std::vector<int> script;
        int nCount;
        bool bAbortFirst;
        int nEarlierPing;
        int bEarlierMark;
        int nPing;
        int nTimeouts;
        int bMark;
        std::size_t nRequests;
    };
    // The mean is cut to whole milliseconds over the answered requests alone: 166 / 4 gives 41,
    // and 50 + 51 over two replies gives 50. The mark is set when timeouts equal the requested
    // count, so zero requests set it (0 == 0) while an early abort does not (0 against 4). A 0 ms
    // reply is still a reply, not a 9999.
    const Case cases[] = {
        {"all answered, remainder dropped", {40, 42, 41, 43}, 4, false, 9999, 0, 41, 0, 0, 4},
        {"all answered keeps an earlier mark", {40, 42, 41, 43}, 4, false, 9999, 1, 41, 0, 1, 4},
        {"two of four", {50, kNoReply, 51, kNoReply}, 4, false, 9999, 0, 50, 2, 0, 4},
        {"none answered",
         {kNoReply, kNoReply, kNoReply, kNoReply},
         4,
         false,
         9999,
         0,
         9999,
         4,
         1,
         4},
        {"answered before, none now",
         {kNoReply, kNoReply, kNoReply},
         3,
         false,
         35,
         0,
         9999,
         3,
         1,
         3},
        {"abort before the first", {40, 42, 41, 43}, 4, true, 9999, 0, 9999, 0, 0, 0},
        {"none requested", {40}, 0, false, 9999, 0, 9999, 0, 1, 0},
        {"one answered in 0 ms", {0}, 1, false, 9999, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_library.script = c.script;
        m_library.addresses.clear();
        m_library.waits.clear();
        CServerInfo* info = Record("127.0.2.20");
        info->m_nPing = c.nEarlierPing;
        // No case expects 7, so a count left over from before the series would show.
        info->m_nTimeouts = 7;
        info->m_bNoResponse = c.bEarlierMark;
        g_bAbort = c.bAbortFirst ? 1 : 0;
        PingServer(info, c.nCount, 250);
        EXPECT_EQ(info->m_nPing, c.nPing);
        EXPECT_EQ(info->m_nTimeouts, c.nTimeouts);
        EXPECT_EQ(info->m_bNoResponse, c.bMark);
        // Stops here on a mismatch, because the loop below indexes both logs up to nRequests.
        ASSERT_EQ(m_library.addresses.size(), c.nRequests);
        for (std::size_t i = 0; i < c.nRequests; ++i) {
            EXPECT_EQ(m_library.addresses[i], InetAddr("127.0.2.20"));
            EXPECT_EQ(m_library.waits[i], 250);
        }
    }
}

TEST_F(PingSeriesTest, AbortDuringTheSeriesStopsBeforeTheNextRequest) {
    m_library.script = {30, 33, 40, 40};
    m_library.nAbortAfter = 2;
    CServerInfo* info = Record("127.0.2.21");
    PingServer(info, 4, 100);
    EXPECT_EQ(m_library.addresses.size(), 2u);
    // Only the two replies before the stop count: 63 / 2 gives 31.
    EXPECT_EQ(info->m_nPing, 31);
    EXPECT_EQ(info->m_nTimeouts, 0);
    EXPECT_FALSE(info->m_bNoResponse) << "timeouts did not reach the requested number";
}

TEST_F(PingSeriesTest, ShowsWhichServerIsPingedAndOpensOneHandlePerSeries) {
    m_library.script = {20, 20, 20, 20};
    CServerInfo* info = Record("127.0.2.22");
    PingServer(info, 2, 100);
    PingServer(info, 2, 100);
    EXPECT_EQ(s_status, "Pinging 127.0.2.22");
    // Four requests went out, yet each series of two opened a single handle.
    EXPECT_EQ(m_library.nHandles, 2);
}

TEST_F(PingSeriesTest, WithoutAnEchoFacilityTheRecordStaysAsItWas) {
    for (bool bNoLibrary : {true, false}) {
        SCOPED_TRACE(bNoLibrary ? "no library" : "no handle");
        m_library.bRefuseHandles = true;
        // The first pass has no library at all; the second has one whose CreateHandle returns
        // null.
        g_hIcmp = bNoLibrary ? nullptr : &m_library;
        s_status = "before";
        CServerInfo* info = Record("127.0.2.23");
        info->m_nPing = 123;
        info->m_nTimeouts = 2;
        info->m_bNoResponse = 0;
        PingServer(info, 4, 100);
        EXPECT_EQ(info->m_nPing, 123);
        EXPECT_EQ(info->m_nTimeouts, 2);
        EXPECT_FALSE(info->m_bNoResponse);
        // The status text is untouched too, so nothing is announced when no echo can be sent.
        EXPECT_EQ(s_status, "before");
        EXPECT_TRUE(m_library.addresses.empty());
    }
}
