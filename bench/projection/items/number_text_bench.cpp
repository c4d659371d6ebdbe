// The number text of the proxy SVG runs for every coordinate a projection writes: the shortest
// round-trip "%.*g" form beside plain shortest std::to_chars over the same random doubles.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <vector>

#include "projection/items/number_text.h"

namespace {

const std::vector<double>& random_doubles() {
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(23);
        std::uniform_real_distribution<double> coord(-5000, 5000);
        std::vector<double> v(1000000);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = i % 4 == 0 ? static_cast<double>(static_cast<int>(coord(rng))) : coord(rng);
        return v;
    }();
    return values;
}

void BM_NumberText(benchmark::State& state) {
    const std::vector<double>& values = random_doubles();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (double v : values) bytes += idml::number_text(v).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_NumberText)->Unit(benchmark::kMillisecond);

void BM_ToCharsShortest(benchmark::State& state) {
    const std::vector<double>& values = random_doubles();
    char buf[64];
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (double v : values) bytes += std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ToCharsShortest)->Unit(benchmark::kMillisecond);

}  // namespace
