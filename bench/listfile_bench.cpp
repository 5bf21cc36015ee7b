// Reading a big server list file into the store: the index keeps each new
// record constant-time, so a million addresses take seconds, not hours.
#include "app/ListFileRead.h"
#include "app/Views.h"
#include "bench/BenchSupport.h"
#include "servers/ServerList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {
class CNoProgress : public IProgressView {
public:
    void ShowProgress(int) override {}
    void StepProgress() override { ++nSteps; }
    void HideProgress() override {}
    int nSteps = 0;
};

// Argument: the number of addresses in the file.
void BM_ReadServerList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::FILE* file = std::tmpfile();
    for (int i = 0; i < n; ++i)
        std::fprintf(file, "10.%d.%d.%d%s\n", (i >> 16) & 255, (i >> 8) & 255, i & 255,
                     i % 7 == 0 ? ":26001" : "");
    std::fflush(file);
    int nRead = 0;
    CNoProgress progress;
    for (auto _ : state) {
        bench::ClearServers();
        std::rewind(file);
        nRead = ReadServerList(file, progress);
    }
    std::fclose(file);
    state.counters["records"] = g_ServerList.GetCount();
    state.counters["read"] = nRead;
    state.SetItemsProcessed(state.iterations() * n);
    bench::ClearServers();
}
BENCHMARK(BM_ReadServerList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
