// Address extraction over a full 64 KB list page: typical pages with one
// address a line, and lines of digits and dots that hold no address at all.
#include "app/Context.h"
#include "bench/BenchSupport.h"
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// A fetched text holds at most 65,534 characters.
constexpr std::size_t kPageSize = 65534;

std::string Fill(const std::function<std::string(int)>& line) {
    std::string text;
    for (int i = 0;; ++i) {
        const std::string next = line(i);
        if (text.size() + next.size() > kPageSize)
            break;
        text += next;
    }
    return text;
}

std::string Address(int i) {
    char a[24];
    std::snprintf(a, sizeof a, "10.%d.%d.%d", 1 + i / 65536, (i / 256) % 256, i % 256);
    return a;
}

std::string HtmlPage() {
    return Fill([](int i) {
        return "<tr><td>Server " + std::to_string(i) + "</td><td>" + Address(i) +
               ":26000</td><td>e1m1</td><td>" + std::to_string(i % 17) + "/16</td></tr>\r\n";
    });
}

std::string FingerPage() {
    return Fill([](int i) {
        char line[96];
        std::snprintf(line, sizeof line, "%-15s %-20s %-8s %2d/%2d\n", Address(i).c_str(),
                      ("Quake server " + std::to_string(i)).c_str(), "dm4", i % 17, 16);
        return std::string(line);
    });
}

// Lines of 1,023 characters, the longest the scan reads, from a repeated piece.
std::string Adversarial(const std::string& piece) {
    std::string line;
    while (line.size() < 1023)
        line += piece;
    line.resize(1023);
    return Fill([&](int) { return line + "\n"; });
}

void Extract(benchmark::State& state, const std::string& text, bool bExpectAddresses) {
    CVarnContext ctx;
    bench::ClearServers(ctx.servers);
    ExtractAddresses(ctx.servers, text.c_str());
    const int nFound = ctx.servers.GetCount();
    if ((nFound > 0) != bExpectAddresses) {
        state.SkipWithError("the page does not hold what it should");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench::ClearServers(ctx.servers);
        state.ResumeTiming();
        ExtractAddresses(ctx.servers, text.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["addresses"] = nFound;
    bench::ClearServers(ctx.servers);
}

void BM_ExtractAddresses_Html(benchmark::State& state) {
    Extract(state, HtmlPage(), true);
}
void BM_ExtractAddresses_Finger(benchmark::State& state) {
    Extract(state, FingerPage(), true);
}
// Every candidate has 16 or more characters.
void BM_ExtractAddresses_LongGroups(benchmark::State& state) {
    Extract(state, Adversarial("12345."), false);
}
// Every candidate is a 15-character dotted quad that the conversion refuses.
void BM_ExtractAddresses_BadQuads(benchmark::State& state) {
    Extract(state, Adversarial("999."), false);
}
// Three dots a line, far apart: every digit starts a candidate far too long.
void BM_ExtractAddresses_SparseDots(benchmark::State& state) {
    std::string line(1023, '7');
    line[300] = line[600] = line[900] = '.';
    Extract(state, Adversarial(line), false);
}

} // namespace

BENCHMARK(BM_ExtractAddresses_Html)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractAddresses_Finger)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractAddresses_LongGroups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractAddresses_BadQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractAddresses_SparseDots)->Unit(benchmark::kMicrosecond);
