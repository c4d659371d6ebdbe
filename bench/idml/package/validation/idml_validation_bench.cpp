// Validation speed on the generated 2,000-story package: one full run (index walk, style index
// and every check) as loading and saving make it.
#include <benchmark/benchmark.h>

#include "bench/idml/package/idml_bench_package.h"
#include "idml/package/package_scene.h"

namespace {

void BM_ValidatePackage(benchmark::State& state) {
    idml::PackageScene package;
    if (!package.load(qv::bench::generated_package(2000, 100)).ok) {
        state.SkipWithError("load failed");
        return;
    }
    std::size_t findings = 0;
    for (auto _ : state) {
        auto result = idml::validate_package(package);
        findings = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_ValidatePackage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
