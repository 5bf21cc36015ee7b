// One server under every kind of run that asks it at once, as the window
// has them: the details pane's rounds, the watch's pass and Refresh pressed
// every 0.3 s, all on one clock the test moves. What the server receives is
// timed on that clock: never two exchanges within a second, never thirteen
// within thirty seconds, whatever its family.
#include "probe/DetailsRun.h"
#include "probe/ProbeRun.h"
#include "probe/QueryPace.h"
#include "probe/QwStatus.h"
#include "probe/ServerReply.h"
#include "probe/StatusResponse.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeClockRig.h"
#include "tests/probe/ProbeRunSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {
using namespace std::chrono_literals;
using probetest::Bytes;
using probetest::CSink;

// Whether the datagram opens a query exchange: getstatus, the 12-byte
// request or status 183 (an exchange of unknown family holds all three).
bool IsQuery(const Bytes& d) {
    const auto starts = [&](const char* text, std::size_t size) {
        return d.size() >= size && std::memcmp(d.data(), text, size) == 0;
    };
    return starts("\xFF\xFF\xFF\xFFgetstatus", 13) ||
           starts(kQwStatusRequest, kQwStatusRequestSize) ||
           (d.size() == kServerInfoRequestSize &&
            std::memcmp(d.data(), kServerInfoRequest, kServerInfoRequestSize) == 0);
}

// A probe run of one copy of the record, as Refresh and the watch make them.
struct OneProbe {
    OneProbe(const CServerInfo& record, CPacedClock& clock)
        : copy(std::make_unique<CServerInfo>(record)), run(Options(), clock) {
        run.Add(copy.get());
    }
    static ProbeOptions Options() {
        ProbeOptions options;
        options.bPing = false;
        options.nQueryWaitMs = 100;
        return options;
    }
    std::unique_ptr<CServerInfo> copy;
    CProbeRun run;
};
} // namespace

TEST(QueryPaceShared, TheWatchThePaneAndRefreshTogetherKeepThePace) {
    for (const ProtocolFamily family :
         {ProtocolFamily::Unknown, ProtocolFamily::NetQuake, ProtocolFamily::DarkPlacesText,
          ProtocolFamily::QuakeWorld}) {
        SCOPED_TRACE(static_cast<int>(family));
        CManualPacedClock clock;
        CSink server(TestHost(1));
        ASSERT_TRUE(server.Ok());
        auto record = probetest::Record(TestHost(1), server.Port());
        record->m_family = family;
        DetailsOptions paneOptions;
        paneOptions.nRequestWaitMs = 100;
        CDetailsRun pane(*record, paneOptions, clock);
        std::unique_ptr<OneProbe> refresh;
        std::unique_ptr<OneProbe> watch;
        std::vector<TimePoint> exchanges;
        const TimePoint start = clock.Now();
        // Two minutes in 50 ms steps; the watch every 2 s, Refresh every 0.3 s,
        // each as soon as its last run has ended.
        for (int step = 0; step < 2400; ++step) {
            const TimePoint now = clock.Now();
            if (step % 6 == 0 && (!refresh || refresh->run.Finished()))
                refresh = std::make_unique<OneProbe>(*record, clock);
            if (step % 40 == 0 && (!watch || watch->run.Finished()))
                watch = std::make_unique<OneProbe>(*record, clock);
            pane.Process(Ready{}, now);
            for (OneProbe* probe : {refresh.get(), watch.get()})
                if (probe && !probe->run.Finished())
                    probe->run.Process(Ready{}, now);
            // Sent on loopback before Process returned: all there, at once.
            bool bExchange = false;
            for (const Bytes& datagram : server.Take(0))
                bExchange = bExchange || IsQuery(datagram);
            if (bExchange)
                exchanges.push_back(now);
            clock.Advance(50ms);
        }
        ASSERT_GE(exchanges.size(), 40u) << "the runs asked as often as the pace allows";
        for (std::size_t i = 1; i < exchanges.size(); ++i)
            EXPECT_GE(exchanges[i] - exchanges[i - 1], 1s)
                << "at " << (exchanges[i] - start) / 1ms << " ms";
        for (std::size_t i = 12; i < exchanges.size(); ++i)
            EXPECT_GT(exchanges[i] - exchanges[i - 12], 30s)
                << "thirteen by " << (exchanges[i] - start) / 1ms << " ms";
    }
}
