// Helpers shared by the tests.
#pragma once

#include "app/Context.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The loopback range of the running test, 127.x.y.0/24, so tests that run at
// the same time never share a fixture's address. It is taken from the test's
// name and claimed for as long as the test runs; a range that another
// running test holds is passed over for the next one.
std::string TestHost(int n); // "127.x.y.n", n in 1..254
// The same as a C string that lasts as long as the test.
const char* TestHostText(int n);
// Claims the range of the test that starts and frees the one before;
// TestMain calls it for every test.
void ClaimTestRange(const std::string& testName);

// Whether the test runs as root; tests that need root print one line and skip.
bool RunningAsRoot();

// Points the program's profile at a fresh file in its own temporary
// directory for as long as the object lives, and restores the test default.
class ScopedProfile {
public:
    ScopedProfile();
    ~ScopedProfile();
    std::string Path() const;
    // Writes the whole profile file.
    void Write(const std::string& content) const;

private:
    QTemporaryDir m_dir;
};

// Resets the shared state that tests change: the scripted message boxes
// and password prompts.
void ResetProgramState();
// The same, and the context's settings to their defaults from an empty
// profile, with the QuakeWorld masters (real hosts) off.
void ResetProgramState(CVarnContext& ctx);

// A fresh context in the place of the test's own, for each case of a table:
// whatever names the old one names the new one, with no view attached.
void RenewContext(CVarnContext& ctx);

// Skips unless root; why names what the test needs root for (a port below
// 1024, a network namespace, a raw ICMP socket).
// Whether this machine resolves "localhost" (a line in /etc/hosts); a
// minimal root without one cannot, and tests of name lookups skip there.
bool LocalhostResolves();

#define SKIP_UNLESS_LOCALHOST_RESOLVES()                                                           \
    do {                                                                                           \
        if (!LocalhostResolves())                                                                  \
            GTEST_SKIP() << "this machine does not resolve localhost (no localhost line in "       \
                            "/etc/hosts)";                                                         \
    } while (0)

#define SKIP_UNLESS_ROOT(why)                                                                      \
    do {                                                                                           \
        if (!RunningAsRoot())                                                                      \
            GTEST_SKIP() << "needs root: " << (why);                                               \
    } while (0)

// Whether a UDP socket can be bound to ::1 and reach itself there; a machine
// without IPv6 on loopback (disable_ipv6, or no kernel support) cannot.
bool Ipv6LoopbackWorks();

#define SKIP_UNLESS_IPV6_LOOPBACK()                                                                \
    do {                                                                                           \
        if (!Ipv6LoopbackWorks())                                                                  \
            GTEST_SKIP() << "this machine has no IPv6 on loopback (::1 does not bind)";            \
    } while (0)

// Runs action once, at the first event pump at which condition holds.
std::unique_ptr<QTimer> WhenThen(std::function<bool()> condition, std::function<void()> action);

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
