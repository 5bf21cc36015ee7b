// Name lookups on the command's loop: what is never asked, what resolves,
// and that an abandoned lookup never holds its caller.
#include "platform/os/Resolver.h"
#include "tests/common/NameServerChild.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The network guard of the test runner, on for the test's length.
class GuardOn {
public:
    GuardOn() {
        const char* was = std::getenv("VARN_TEST_NETWORK_GUARD");
        m_bWasSet = was != nullptr;
        if (was)
            m_was = was;
        setenv("VARN_TEST_NETWORK_GUARD", "1", 1);
    }
    ~GuardOn() {
        if (m_bWasSet)
            setenv("VARN_TEST_NETWORK_GUARD", m_was.c_str(), 1);
        else
            unsetenv("VARN_TEST_NETWORK_GUARD");
    }

private:
    bool m_bWasSet = false;
    std::string m_was;
};

TEST(Resolver, NamesThatNeedNoLookupEndAtOnce) {
    const GuardOn guard;
    struct Case {
        const char* host;
        CHostLookup::State state;
        const char* address; // when Done
    };
    const Case cases[] = {
        {"127.0.0.1", CHostLookup::State::Done, "127.0.0.1"},
        {"10.20.30.40", CHostLookup::State::Done, "10.20.30.40"},
        {"master.invalid", CHostLookup::State::Failed, nullptr},
        {"DPMASTER.Example.INVALID.", CHostLookup::State::Failed, nullptr},
        {"invalid", CHostLookup::State::Failed, nullptr},
        // Under the guard nothing but localhost is looked up.
        {"master.frag-net.com", CHostLookup::State::Failed, nullptr},
        {"", CHostLookup::State::Failed, nullptr},
    };
    for (const Case& c : cases) {
        CHostLookup lookup;
        EXPECT_EQ(lookup.Start(c.host), c.state) << c.host;
        if (c.address) {
            in_addr expected{};
            inet_pton(AF_INET, c.address, &expected);
            EXPECT_EQ(lookup.Address(), expected.s_addr) << c.host;
        }
    }
    CHostLookup guarded;
    guarded.Start("master.frag-net.com");
    EXPECT_NE(std::string(guarded.Reason()).find("guard"), std::string::npos) << guarded.Reason();
}

TEST(Resolver, TheReservedDomainIsToldApartFromLookalikes) {
    for (const char* name : {"a.invalid", "A.INVALID", "a.b.invalid.", "invalid"})
        EXPECT_TRUE(IsReservedInvalidName(name)) << name;
    for (const char* name : {"a.invalidx", "ainvalid", "invalid.com", "a.invali", ""})
        EXPECT_FALSE(IsReservedInvalidName(name)) << name;
}

TEST(Resolver, LocalhostResolvesOnTheLoopAndTellsItsEndOnItsDescriptor) {
    SKIP_UNLESS_LOCALHOST_RESOLVES();
    const GuardOn guard;
    CHostLookup lookup;
    CHostLookup::State state = lookup.Start("localhost");
    if (state == CHostLookup::State::Pending) {
        // The loop waits on the descriptor with its sockets: nothing polls.
        ASSERT_GE(lookup.Fd(), 0);
        pollfd item{lookup.Fd(), POLLIN, 0};
        ASSERT_EQ(poll(&item, 1, 10000), 1) << "the end is told";
        state = lookup.Poll(0);
    }
    ASSERT_EQ(state, CHostLookup::State::Done) << lookup.Reason();
    EXPECT_EQ(lookup.Fd(), -1) << "nothing to wait on once it ended";
    EXPECT_EQ(lookup.Address(), htonl(INADDR_LOOPBACK));
    // The object serves a second lookup.
    EXPECT_EQ(lookup.Start("master.invalid"), CHostLookup::State::Failed);
}

// In a child whose only name server never answers, the lookup stays in
// flight, and abandoning it must return at once.
int CancelInChild() {
    if (const int step = SilentNameServer(TestHost(53)))
        return step;
    CHostLookup lookup;
    if (lookup.Start("slow.varn.test") != CHostLookup::State::Pending)
        return 15;
    if (lookup.Poll(300) != CHostLookup::State::Pending)
        return 16;
    const auto start = Clock::now();
    lookup.Cancel();
    const bool bQuick = SecondsSince(start) < 0.5;
    if (lookup.GetState() != CHostLookup::State::Failed)
        return 17;
    // A new lookup on the same object is not held by the abandoned one.
    if (lookup.Start("10.0.0.1") != CHostLookup::State::Done)
        return 18;
    return bQuick && SecondsSince(start) < 0.5 ? 0 : 19;
}

// Lookups abandoned at every stage: before they ran, while they ran, after
// their answer came and before its word did; each request is freed only
// once the C library is done with it (the sanitizers watch), and the lookups
// after them are not held.
TEST(Resolver, LookupsAbandonedAtAnyStageNeverHoldTheNext) {
    SKIP_UNLESS_LOCALHOST_RESOLVES();
    const GuardOn guard;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<CHostLookup>> lookups;
        for (int i = 0; i < 40; ++i) {
            lookups.push_back(std::make_unique<CHostLookup>());
            lookups.back()->Start("localhost");
            if (i % 3 == 1)
                lookups.back()->Poll(1);
            if (i % 2 == 0)
                lookups.back()->Cancel();
        }
        lookups.clear();
        CHostLookup last;
        CHostLookup::State state = last.Start("localhost");
        if (state == CHostLookup::State::Pending) {
            pollfd item{last.Fd(), POLLIN, 0};
            ASSERT_EQ(poll(&item, 1, 10000), 1);
            state = last.Poll(0);
        }
        EXPECT_EQ(state, CHostLookup::State::Done) << last.Reason();
    }
}

TEST(Resolver, AbandoningALookupInFlightReturnsAtOnce) {
    // Needs root: a mount namespace to give the child its own resolv.conf.
    SKIP_UNLESS_ROOT("a mount namespace with a resolv.conf of its own");
    ExpectChildSucceeds(CancelInChild);
}

} // namespace
