// Reading a big server list file into the store: the index keeps each new
// record constant-time, so the most a list may hold takes a fraction of a
// second; and the heap that the store takes per record.
#include "app/Context.h"
#include "app/ListFileRead.h"
#include "app/Views.h"
#include "bench/BenchSupport.h"
#include "platform/os/Clock.h"
#include "servers/ServerList.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>

#include <cstdint>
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
    CVarnContext ctx;
    const int n = static_cast<int>(state.range(0));
    std::FILE* file = std::tmpfile();
    for (int i = 0; i < n; ++i)
        std::fprintf(file, "10.%d.%d.%d%s\n", (i >> 16) & 255, (i >> 8) & 255, i & 255,
                     i % 7 == 0 ? ":26001" : "");
    std::fflush(file);
    int nRead = 0;
    CNoProgress progress;
    for (auto _ : state) {
        bench::ClearServers(ctx.servers);
        std::rewind(file);
        nRead = ReadServerList(ctx, file, progress, RealClock());
    }
    std::fclose(file);
    state.counters["records"] = ctx.servers.GetCount();
    state.counters["read"] = nRead;
    state.SetItemsProcessed(state.iterations() * n);
    bench::ClearServers(ctx.servers);
}
// A list file holds at most kMaxListServers; a longer one is read up to them.
BENCHMARK(BM_ReadServerList)->Arg(kMaxListServers)->Unit(benchmark::kMillisecond);

// The heap that the store takes per record (the record, its list node and
// its index entry), from the allocator's own count before and after adding
// the servers. Argument: the number of servers.
void BM_StoreBytesPerRecord(benchmark::State& state) {
    CVarnContext ctx;
    const int n = static_cast<int>(state.range(0));
    double bytesPerRecord = 0;
    for (auto _ : state) {
        bench::ClearServers(ctx.servers);
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < n; ++i) {
            ctx.servers.AddServer(
                ServerAddress::FromIpv4(htonl(0x0A000000u | static_cast<std::uint32_t>(i)),
                                        static_cast<std::uint16_t>(i % 7 == 0 ? 26001 : 26000)));
        }
        const std::size_t after = mallinfo2().uordblks;
        bytesPerRecord = static_cast<double>(after - before) / n;
    }
    state.counters["bytes_per_record"] = bytesPerRecord;
    state.counters["records"] = ctx.servers.GetCount();
    bench::ClearServers(ctx.servers);
}
BENCHMARK(BM_StoreBytesPerRecord)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
