/*
 * Gives each test its own loopback addresses, a resettable program state and probes for what the
 * machine offers. ClaimTestRange() turns the test's name into a range number and holds it through
 * an open socket; TestHost() and TestHostText() build addresses from that number. ScopedProfile
 * redirects the profile path, which ResetProgramState() uses to load settings from an empty
 * profile.
 */
#include "tests/common/TestSupport.h"

#include "app/People.h"
#include "app/PeopleAlerts.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"
#include "platform/os/PasswordPrompt.h"
#include "platform/os/Profile.h"
#include "servers/ServerList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// 127.16.0.0 to 127.199.255.0: clear of 127.0 (the shared fixtures), 127.1
// (a flooding master's servers) and the few fixed addresses above.
constexpr int kFirstRangeX = 16;
constexpr int kRangeXCount = 184;
// 47104 ranges, numbered from 0: the number divided by 256 gives the second octet's offset, the
// remainder the third octet.
constexpr int kRangeCount = kRangeXCount * 256;

int g_nRange = -1;
std::map<int, std::string> g_hostTexts; // of the range claimed
int g_claimFd = -1;

// Held by an abstract socket of the range's name: the kernel frees it when the
// process ends, however it ends.
int ClaimRange(int nRange) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The zeroed first byte of sun_path is what makes the name abstract; the text starts at the
    // second.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1,
                                "varn-test-range-%d", nRange);
    // Every counted byte belongs to an abstract name, so the length leaves out the terminator: for
    // range 7 it is the path's offset + 1 + 17.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(n));
    // The bind fails while another process holds the name, which is how a taken range is noticed.
    // The descriptor must stay open to keep the claim.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
} // namespace

void ClaimTestRange(const std::string& testName) {
    if (g_claimFd >= 0)
        close(g_claimFd);
    g_claimFd = -1;
    // Texts of the old range go here, so pointers from TestHostText() end with the test.
    g_hostTexts.clear();
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : testName)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // A taken range leads to the next, wrapping at the end: 47102, 47103, 0.
    for (int i = 0; i < kRangeCount && g_claimFd < 0; ++i) {
        g_nRange = static_cast<int>((hash + static_cast<std::uint32_t>(i)) % kRangeCount);
        g_claimFd = ClaimRange(g_nRange);
    }
}

std::string TestHost(int n) {
    if (g_nRange < 0) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        ClaimTestRange(test ? std::string(test->test_suite_name()) + "." + test->name() : "");
    }
    // Range 1000 gives 127.19.232.n, as 1000 is 3 * 256 + 232.
    return "127." + std::to_string(kFirstRangeX + g_nRange / 256) + "." +
           std::to_string(g_nRange % 256) + "." + std::to_string(n);
}

bool Ipv6LoopbackWorks() {
    const int fd = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in6 local{};
    local.sin6_family = AF_INET6;
    local.sin6_addr = in6addr_loopback;
    // The port stays 0, so the kernel picks a free one and only the address decides the result.
    const bool bBound = bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    close(fd);
    return bBound;
}

bool RunningAsRoot() {
    return geteuid() == 0;
}

ScopedProfile::ScopedProfile() {
    SetAppProfilePath(Path());
}

ScopedProfile::~ScopedProfile() {
    // Returns to the default path, not to the one set before, so nested objects don't restore each
    // other.
    SetAppProfilePath(CProfile::DefaultPath());
}

std::string ScopedProfile::Path() const {
    return m_dir.filePath(QStringLiteral("varn/varn.ini")).toStdString();
}

void ScopedProfile::Write(const std::string& content) const {
    QDir().mkpath(m_dir.filePath(QStringLiteral("varn")));
    std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
    out << content;
}

void ResetProgramState() {
    ScriptMessageBoxes(true);
    ScriptPasswordPrompts(true);
    ClearMessageBoxHistory();
}

void ResetProgramState(CVarnContext& ctx) {
    ResetProgramState();
    {
        // Must outlive Load(), which is to find no profile file; its end puts the default path
        // back.
        ScopedProfile empty;
        ctx.settings.Load();
    }
    // The QuakeWorld masters are real hosts and on by default; a test that
    // asks masters names its own.
    ctx.settings.QWMaster1 = ctx.settings.QWMaster2 = ctx.settings.QWMaster3 = 0;
}

void RenewContext(CVarnContext& ctx) {
    std::destroy_at(&ctx);
    std::construct_at(&ctx);
}

bool LocalhostResolves() {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    if (getaddrinfo("localhost", nullptr, &hints, &result) != 0 || !result)
        return false;
    freeaddrinfo(result);
    return true;
}

const char* TestHostText(int n) {
    // A map never moves its elements, so earlier pointers hold while other hosts are added.
    std::string& text = g_hostTexts[n];
    if (text.empty())
        text = TestHost(n);
    return text.c_str();
}

std::unique_ptr<QTimer> WhenThen(std::function<bool()> condition, std::function<void()> action) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(0);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, condition, action] {
        if (condition()) {
            // Stopped before the action, which may pump events itself and would otherwise be
            // entered again. The caller owns the timer, and destroying it early cancels the wait.
            t->stop();
            action();
        }
    });
    timer->start();
    return timer;
}
