// Zip container speed on a generated 2,000-story package of about 100 MB: reading the archive
// (inflate and CRC, no XML parsing) in uncompressed MB/s, listing its central directory, and
// writing it back with its stored bytes.
#include <benchmark/benchmark.h>

#include "bench/idml/package/idml_bench_package.h"

namespace {

const std::string& package_bytes() {
    static const std::string bytes = qv::bench::generated_package(2000, 100);
    return bytes;
}

void BM_ReadArchive(benchmark::State& state) {
    const std::string& bytes = package_bytes();
    const std::int64_t total = qv::bench::uncompressed_size(bytes);
    for (auto _ : state) {
        auto r = ucf_zip::read_archive(bytes, true, nullptr);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.entries.data());
    }
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

// The central directory alone: what a probe or a listing costs.
void BM_ListArchive(benchmark::State& state) {
    const std::string& bytes = package_bytes();
    const std::vector<std::string> only{"mimetype"};
    for (auto _ : state) {
        auto r = ucf_zip::read_archive(bytes, true, &only);
        benchmark::DoNotOptimize(r.entries.data());
    }
}
BENCHMARK(BM_ListArchive)->Unit(benchmark::kMicrosecond);

void BM_WriteArchiveUnchanged(benchmark::State& state) {
    auto read = ucf_zip::read_archive(package_bytes(), true, nullptr);
    for (auto _ : state) {
        auto w = ucf_zip::write_idml_archive(read.entries);
        benchmark::DoNotOptimize(w.bytes.data());
    }
}
BENCHMARK(BM_WriteArchiveUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
