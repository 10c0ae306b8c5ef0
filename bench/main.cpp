// The benchmarks' entry point. Before the first benchmark the process works for a second and throws
// the work away: a core that sat idle runs its first second or so slower, which made the first
// benchmark of the first of several back-to-back runs read up to twice its usual time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kWarmUpSeconds = 1.0;

void WarmUp() {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWarmUpSeconds);
    uint64_t x = 0x9e3779b97f4a7c15ull;
    while (std::chrono::steady_clock::now() < end)
        for (int i = 0; i < 100000; ++i) x ^= (x << 7) ^ (x >> 9) ^ static_cast<uint64_t>(i);
    benchmark::DoNotOptimize(x);
}

// Listing the benchmarks runs none of them: no warm-up then.
bool OnlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--benchmark_list_tests") == 0 ||
            std::strcmp(argv[i], "--benchmark_list_tests=true") == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool listing = OnlyListing(argc, argv);  // before the library takes its flags out of argv
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!listing) WarmUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
