// Start-up: the time from process start to the welcome text on screen, and
// the resident memory then, as the median of several fresh processes.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 9;

struct StartupFigures {
    double ms = 0;
    long rssKb = 0;
};

// Runs the probe once with its output in a file; false when it failed.
bool RunOnce(const std::string& configDir, StartupFigures& figures) {
    const std::string out = configDir + "/probe.out";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("VARN_BENCH_SPAWN_NS=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + configDir);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Qt's notes about the missing runtime directory would only clutter the figures.
    const std::string err = configDir + "/probe.err";
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char path[] = VARN_STARTUP_PROBE;
    char* args[] = {path, nullptr};
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    env.push_back("VARN_BENCH_SPAWN_NS=" +
                  std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path, &actions, nullptr, args, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    std::FILE* f = std::fopen(out.c_str(), "r");
    if (!f)
        return false;
    const bool ok = std::fscanf(f, "startup_ms=%lf rss_kb=%ld", &figures.ms, &figures.rssKb) == 2;
    std::fclose(f);
    return ok;
}

template <typename T> T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_Startup(benchmark::State& state) {
    // A profile of its own, so no user setting loads or starts anything.
    QTemporaryDir config;
    std::vector<double> ms;
    std::vector<long> rss;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            StartupFigures f;
            if (!RunOnce(config.path().toStdString(), f)) {
                state.SkipWithError("the start-up probe failed");
                return;
            }
            ms.push_back(f.ms);
            rss.push_back(f.rssKb);
        }
        state.SetIterationTime(Median(ms) / 1e3);
    }
    state.counters["startup_ms_median"] = Median(ms);
    state.counters["startup_ms_min"] = *std::min_element(ms.begin(), ms.end());
    state.counters["startup_ms_max"] = *std::max_element(ms.begin(), ms.end());
    state.counters["rss_MB_median"] = static_cast<double>(Median(rss)) / 1024.0;
    state.counters["runs"] = static_cast<double>(ms.size());
}

} // namespace

BENCHMARK(BM_Startup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
