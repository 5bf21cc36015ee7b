// Name lookups on the command's loop: what is never asked, what resolves,
// and that an abandoned lookup never holds its caller.
#include "platform/os/HostLookup.h"
#include "platform/os/Resolver.h"
#include "platform/os/RunControl.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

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

TEST(Resolver, LocalhostResolvesOnTheLoop) {
    SKIP_UNLESS_LOCALHOST_RESOLVES();
    const GuardOn guard;
    CHostLookup lookup;
    CHostLookup::State state = lookup.Start("localhost");
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (state == CHostLookup::State::Pending && Clock::now() < end)
        state = lookup.Poll(10);
    ASSERT_EQ(state, CHostLookup::State::Done) << lookup.Reason();
    EXPECT_EQ(lookup.Address(), htonl(INADDR_LOOPBACK));
    // The object serves a second lookup.
    EXPECT_EQ(lookup.Start("master.invalid"), CHostLookup::State::Failed);
}

// In a child with a mount namespace of its own, the resolver's only name
// server is a loopback socket that never answers: the lookup stays in
// flight, and abandoning it must return at once.
// 0, or the step that failed, with the silent name server bound to *pServer.
int SilentNameServer() {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
        return 10;
    char path[] = "/tmp/varn-resolv-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 11;
    const char conf[] = "nameserver 127.0.7.53\noptions timeout:30 attempts:1\n";
    if (write(fd, conf, sizeof conf - 1) != static_cast<ssize_t>(sizeof conf - 1))
        return 12;
    close(fd);
    if (mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        return 13;
    unlink(path);
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(53);
    inet_pton(AF_INET, "127.0.7.53", &at.sin_addr);
    if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return 14;
    // Nothing leaves the machine: the one name server is the socket above,
    // which stays open (and silent) until the child ends.
    unsetenv("VARN_TEST_NETWORK_GUARD");
    return 0;
}

int CancelInChild() {
    if (const int step = SilentNameServer())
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

// The list sources' lookup, with the run already to stop: it gives up the
// name server at once instead of waiting for it.
int StoppedSourceLookupInChild() {
    if (const int step = SilentNameServer())
        return step;
    g_bAbort = 1;
    const auto start = Clock::now();
    std::uint32_t ip = 0;
    if (LookupHost("slow.varn.test", &ip))
        return 20;
    if (errno != ECANCELED)
        return 21;
    return SecondsSince(start) < 0.5 ? 0 : 22;
}

void ExpectChildSucceeds(int (*fn)()) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(fn());
    int status = -1;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child did not end";
        }
        usleep(10000);
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // Steps 10 to 14 make the child's world; a root without mounts of its
    // own (a chroot, say) cannot, which says nothing of the program.
    if (WEXITSTATUS(status) >= 10 && WEXITSTATUS(status) <= 14)
        GTEST_SKIP() << "no mount namespace with a resolv.conf of its own (step "
                     << WEXITSTATUS(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed (see the child's function)";
}

TEST(Resolver, AbandoningALookupInFlightReturnsAtOnce) {
    // Needs root: a mount namespace to give the child its own resolv.conf.
    SKIP_UNLESS_ROOT("a mount namespace with a resolv.conf of its own");
    ExpectChildSucceeds(CancelInChild);
}

TEST(Resolver, AListSourceLookupGivesWayToStop) {
    SKIP_UNLESS_ROOT("a mount namespace with a resolv.conf of its own");
    ExpectChildSucceeds(StoppedSourceLookupInChild);
}

} // namespace
