// Package store speed on a generated 2,000-story package of about 100 MB: loading (inflate and
// XML round trip) per uncompressed MB, saving unedited and saving after a one-attribute edit.
#include <benchmark/benchmark.h>

#include "bench/idml/package/idml_bench_package.h"
#include "idml/package/package_scene.h"

namespace {

const std::string& package_bytes() {
    static const std::string bytes = qv::bench::generated_package(2000, 100);
    return bytes;
}


void BM_LoadPackage(benchmark::State& state) {
    const std::string& bytes = package_bytes();
    const std::int64_t total = qv::bench::uncompressed_size(bytes);
    for (auto _ : state) {
        idml::PackageScene package;
        auto r = package.load(bytes);
        if (!r.ok) state.SkipWithError(r.error.c_str());
    }
    state.SetBytesProcessed(state.iterations() * total);
    // Seconds per uncompressed MB.
    state.counters["s_per_MB"] = benchmark::Counter(
        static_cast<double>(total) / 1e6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadPackage)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveUnedited(benchmark::State& state) {
    idml::PackageScene package;
    if (!package.load(package_bytes()).ok) state.SkipWithError("load failed");
    for (auto _ : state) {
        auto saved = package.serialize_checked(nullptr);
        benchmark::DoNotOptimize(saved.bytes.data());
    }
}
BENCHMARK(BM_SaveUnedited)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAfterOneAttributeEdit(benchmark::State& state) {
    idml::PackageScene package;
    if (!package.load(package_bytes()).ok) state.SkipWithError("load failed");
    idml::PackagePart* story = package.part(package.part_index("Stories/Story_s1000.xml"));
    for (auto& node : story->document.root.children) {
        if (!node.is_element()) continue;
        for (auto& child : node.children) {
            if (!child.is_element()) continue;
            svgscene::Attribute a = *child.find_attr("AppliedTOCStyle");
            a.value = "TOCStyle/$ID/DefaultTOCStyleName";
            a.raw.clear();
            a.dirty = true;
            child.put_attr("AppliedTOCStyle", a, -1);
            break;
        }
    }
    story->changed = true;
    for (auto _ : state) {
        auto saved = package.serialize_checked(nullptr);
        if (!saved.ok) state.SkipWithError(saved.error.c_str());
        benchmark::DoNotOptimize(saved.bytes.data());
    }
}
BENCHMARK(BM_SaveAfterOneAttributeEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
