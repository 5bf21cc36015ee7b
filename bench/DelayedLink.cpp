#include "bench/DelayedLink.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {
constexpr const char* kClientTag = "dlc";
constexpr const char* kServerTag = "dls";
constexpr const char* kDevice = "vlink0";

bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Namespaces are named "varn-<tag>-<pid>"; those of a process that is gone
// are left over from a run that was killed.
bool SweepStale() {
    DIR* dir = opendir("/run/netns");
    if (!dir)
        return true;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        for (const char* tag : {kClientTag, kServerTag}) {
            const std::string prefix = std::string("varn-") + tag + "-";
            if (name.compare(0, prefix.size(), prefix) != 0)
                continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                stale.push_back(name);
        }
    }
    closedir(dir);
    for (const std::string& name : stale)
        Shell("ip netns delete " + name);
    return true;
}

// The namespaces of the link now up, as their mount points, for the signal
// handler: a run stopped by a signal or a crash still takes them away. What
// "ip netns delete" does is two calls that are safe in a handler.
constexpr int kSlots = 2;
constexpr std::size_t kPathSize = 96;
char g_mounts[kSlots][kPathSize];
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS};

extern "C" void RemoveOnSignal(int signal) {
    for (char* path : g_mounts) {
        if (path[0]) {
            umount2(path, MNT_DETACH);
            unlink(path);
        }
    }
    // Then what the signal would have done.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void Register(const std::string& ns, int slot) {
    static const bool bInstalled = [] {
        for (int s : kCleanupSignals)
            std::signal(s, RemoveOnSignal);
        return true;
    }();
    (void)bInstalled;
    std::snprintf(g_mounts[slot], kPathSize, "/run/netns/%s", ns.c_str());
}

void Unregister(int slot) {
    g_mounts[slot][0] = 0;
}

// A tun device without packet information, made inside the namespace, its
// descriptor non-blocking; -1 on failure.
int OpenTun(const fixtures::NetNamespace& ns) {
    int fd = -1;
    ns.RunInside([&fd] {
        fd = open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        ifreq request{};
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        std::snprintf(request.ifr_name, sizeof request.ifr_name, "%s", kDevice);
        if (ioctl(fd, TUNSETIFF, &request) != 0) {
            close(fd);
            fd = -1;
        }
    });
    return fd;
}

// Runs the lines as one batch of ip commands inside the namespace.
bool IpBatch(const fixtures::NetNamespace& ns, const std::vector<std::string>& lines) {
    FILE* pipe = popen(("ip -n " + ns.Name() + " -batch - >/dev/null 2>&1").c_str(), "w");
    if (!pipe)
        return false;
    for (const std::string& line : lines)
        std::fprintf(pipe, "%s\n", line.c_str());
    return pclose(pipe) == 0;
}
} // namespace

DelayedLink::DelayedLink(int oneWayDelayUs, int lifetimeMs)
    : m_bSwept(SweepStale()), m_client(kClientTag), m_server(kServerTag) {
    Register(m_client.Name(), 0);
    Register(m_server.Name(), 1);
    if (!m_client.Ok() || !m_server.Ok()) {
        m_error = "could not make the network namespaces";
        return;
    }
    const int fdClient = OpenTun(m_client);
    const int fdServer = OpenTun(m_server);
    if (fdClient < 0 || fdServer < 0) {
        m_error = "could not make the tun devices";
        if (fdClient >= 0)
            close(fdClient);
        if (fdServer >= 0)
            close(fdServer);
        return;
    }
    const std::string dev = kDevice;
    // A namespace may inherit IPv6 switched off; the tun device has no
    // neighbour discovery, so its addresses skip the duplicate check.
    m_client.SetSysctl("net/ipv6/conf/all/disable_ipv6", "0");
    m_server.SetSysctl("net/ipv6/conf/all/disable_ipv6", "0");
    const bool bClient = IpBatch(
        m_client, {
                      "link set dev " + dev + " up",
                      "addr add " + std::string(kClientAddress) + "/32 dev " + dev,
                      "route add 10.77.0.0/16 dev " + dev + " src " + kClientAddress,
                      "addr add " + std::string(kClientAddress6) + "/128 dev " + dev + " nodad",
                      "route add fd77::/64 dev " + dev + " src " + kClientAddress6,
                  });
    const bool bServer =
        IpBatch(m_server, {
                              "link set dev " + dev + " up",
                              "addr add " + std::string(kServerEnd) + "/32 dev " + dev,
                              "route add " + std::string(kClientAddress) + "/32 dev " + dev,
                              "addr add " + std::string(kServerEnd6) + "/128 dev " + dev + " nodad",
                              "route add " + std::string(kClientAddress6) + "/128 dev " + dev,
                          });
    if (!bClient || !bServer) {
        m_error = "could not set the addresses and routes of the link";
        close(fdClient);
        close(fdServer);
        return;
    }
    m_line = std::make_unique<DelayLine>(fdClient, fdServer, oneWayDelayUs, lifetimeMs);
}

DelayedLink::~DelayedLink() {
    // The line closes the devices; the namespaces go after it.
    m_line.reset();
    Unregister(0);
    Unregister(1);
}

bool DelayedLink::AddServerAddresses(const std::vector<std::string>& addresses) {
    std::vector<std::string> lines;
    lines.reserve(addresses.size());
    for (const std::string& a : addresses)
        lines.push_back("addr add " + a + (a.find(':') != std::string::npos ? "/128" : "/32") +
                        " dev lo");
    return Ok() && IpBatch(m_server, lines);
}

DelayedLink::PingFigures DelayedLink::Ping(const std::string& address, int count,
                                           double intervalS) const {
    char interval[32];
    std::snprintf(interval, sizeof interval, "%.4f", intervalS);
    const std::string command = "ip netns exec " + m_client.Name() + " ping -n -q -c " +
                                std::to_string(count) + " -i " + interval + " -W 2 " + address +
                                " 2>/dev/null";
    PingFigures figures;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return figures;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        // "rtt min/avg/max/mdev = 50.1/50.2/50.4/0.1 ms"
        const char* values = std::strstr(line, "= ");
        double low = 0;
        double mean = 0;
        double high = 0;
        if (std::strncmp(line, "rtt ", 4) == 0 && values &&
            std::sscanf(values + 2, "%lf/%lf/%lf", &low, &mean, &high) == 3) {
            figures.averageMs = mean;
            figures.maxMs = high;
        }
    }
    pclose(pipe);
    return figures;
}

} // namespace bench
