// The test runner's network guard: which names and addresses it lets
// through, and that every socket that sends refuses loudly what it does not.
#include "platform/os/DatagramSocket.h"
#include "platform/os/EchoSocket.h"
#include "platform/os/Net.h"
#include "platform/os/NetGuard.h"
#include "platform/os/Resolver.h"
#include "platform/os/StreamSocket.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/NetNamespace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable (nullptr: removes it) for the object's life.
class ScopedEnv {
public:
    // The old value is copied into m_old before Set runs, because the pointer from getenv may not
    // outlive a change to the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    // An absent variable is removed again rather than set to an empty string. Nested objects
    // unwind in reverse order, so an inner one restores what the outer one had set.
    ~ScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value)
            setenv(m_name.c_str(), value, 1);
        else
            unsetenv(m_name.c_str());
    }
    std::string m_name;
    // Empty when the variable did not exist, which differs from a variable holding "".
    std::optional<std::string> m_old;
};

// The start of the guard's line on stderr. The tests look for it to tell a refusal by the guard
// from a failure of another kind.
constexpr const char kRefused[] = "varn: test network guard refused";

TEST(NetGuard, LetsThroughLoopbackLocalhostAndTheDeclaredNetsOnly) {
    ScopedEnv guard("VARN_TEST_NETWORK_GUARD", "1");
    struct AddressCase {
        const char* allowedNets; // VARN_TEST_ALLOWED_NETS, nullptr: unset
        const char* address;
        bool allowed;
    };
    const AddressCase cases[] = {
        {nullptr, "127.0.0.1", true},         {nullptr, "127.255.255.254", true},
        {nullptr, "128.0.0.1", false},        {nullptr, "10.77.0.1", false},
        {nullptr, "0.0.0.0", false},          {"10.77.0.0/16", "10.77.200.9", true},
        {"10.77.0.0/16", "10.78.0.1", false}, {"garbage,10.78.1.0/24", "10.78.1.200", true},
        {"10.78.1.0/24", "10.78.2.1", false}, {"10.78.1.0/33,10.78.1.0/x", "10.78.1.1", false},
        {"10.79.0.5", "10.79.0.5", true},     {"10.79.0.5", "10.79.0.6", false},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " with " + (c.allowedNets ? c.allowedNets : "none"));
        // Changes with every case in the same process, so the guard has to follow the variable's
        // current value; a list remembered from the first call would fail the later cases.
        ScopedEnv nets("VARN_TEST_ALLOWED_NETS", c.allowedNets);
        testing::internal::CaptureStderr();
        EXPECT_EQ(NetGuardAllowsAddress(InetAddr(c.address), "connect"), c.allowed);
        const std::string said = testing::internal::GetCapturedStderr();
        // Checked both ways: a refusal must be reported, and an allowed address must leave no such
        // line.
        EXPECT_EQ(said.find(kRefused) != std::string::npos, !c.allowed) << said;
        if (!c.allowed) {
            EXPECT_NE(said.find(std::string("connect to ") + c.address), std::string::npos) << said;
        }
    }

    struct NameCase {
        const char* name;
        bool allowed;
    };
    for (const NameCase& c :
         {NameCase{"localhost", true}, NameCase{"LocalHost", true}, NameCase{"127.0.9.9", true},
          NameCase{"10.1.2.3", true}, NameCase{"master.frag-net.com", false},
          NameCase{"localhost.example", false}}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(NetGuardAllowsLookup(c.name), c.allowed) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find(kRefused) != std::string::npos, !c.allowed) << said;
    }
}

TEST(NetGuard, IsOffWithoutTheVariable) {
    // Unset, "0" and the empty string all leave the guard off. The cast gives the list's elements
    // one common type, without which it would not compile.
    for (const char* value : {static_cast<const char*>(nullptr), "0", ""}) {
        ScopedEnv guard("VARN_TEST_NETWORK_GUARD", value);
        // Decisions only: nothing is sent here.
        EXPECT_TRUE(NetGuardAllowsAddress(InetAddr("192.0.2.1"), "connect"));
        EXPECT_TRUE(NetGuardAllowsLookup("master.frag-net.com"));
    }
}

TEST(NetGuard, EverySocketThatSendsRefusesWhatTheGuardRefuses) {
    // Inside a namespace of its own a guard that failed would still reach
    // nothing; making one needs root.
    SKIP_UNLESS_ROOT("a network namespace, so that a failed guard reaches nothing");
    fixtures::NetNamespace ns("net-guard");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    ScopedEnv guard("VARN_TEST_NETWORK_GUARD", "1");
    ScopedEnv nets("VARN_TEST_ALLOWED_NETS", nullptr);
    // This address is from a block reserved for documentation, and with no nets declared the guard
    // has to refuse it.
    const std::uint32_t outside = InetAddr("192.0.2.1");
    struct Said {
        bool result;
        int error;
        std::string text;
    };
    // Runs one call inside the namespace and collects its result together with what it wrote to
    // stderr. If the call is not run, result stays false and the text lacks the refusal, so the
    // checks below fail too.
    const auto Run = [&](const std::function<bool()>& call) {
        Said said{};
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ns.RunInside([&] {
            errno = 0;
            said.result = call();
            said.error = errno;
        }));
        said.text = testing::internal::GetCapturedStderr();
        return said;
    };
    struct SocketCase {
        const char* name;
        std::function<bool()> call;
        const char* refusal;
    };
    // Sockets are created inside the calls, not beforehand, because a socket belongs to the
    // network namespace in which it was made. One opened outside would keep using the host's
    // network.
    const SocketCase cases[] = {
        {"name lookup",
         [] {
             CHostLookup lookup;
             return lookup.Start("master.frag-net.com") != CHostLookup::State::Failed;
         },
         "to look up \"master.frag-net.com\""},
        {"datagram",
         [&] {
             CDatagramSocket s;
             return s.Open(0) && s.SendTo(outside, 27500, "x", 1, nullptr);
         },
         "sendto to 192.0.2.1"},
        {"echo request",
         [&] {
             CEchoSocket s;
             return s.Open() && s.Send(outside, 1, nullptr);
         },
         "echo request to 192.0.2.1"},
        {"non-blocking stream connect, as the list sources make it",
         [&] {
             CStreamSocket s;
             // A non-blocking connect may still be under way when Begin returns, so anything but
             // Failed counts as having got past the guard.
             return s.Open() && s.Begin(outside, 443) != CStreamSocket::Connect::Failed;
         },
         "connect to 192.0.2.1"},
    };
    for (const SocketCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Said said = Run(c.call);
        EXPECT_FALSE(said.result);
        // A false result could also come from a socket that did not open. The refusal text, with
        // the operation and its target, shows that the guard stopped the call.
        EXPECT_NE(said.text.find(std::string(kRefused) + " " + c.refusal), std::string::npos)
            << said.text;
    }
}

} // namespace
