// Document model speed on the largest real IDML fixture: building a model with every cache
// (Self index, node indexes, page table), and one find_self per Self of the document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"

namespace {

// The largest .idml of the shared fixtures, empty when they are not beside the checkout.
std::string largest_fixture_bytes() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(QV_FIXTURE_DIR) / "idml";
    fs::path best;
    std::uintmax_t best_size = 0;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".idml") continue;
        const std::uintmax_t size = e.file_size(ec);
        if (!ec && size > best_size) {
            best = e.path();
            best_size = size;
        }
    }
    if (best.empty()) return {};
    std::ifstream in(best, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

idml::PackageScene* loaded_package() {
    static idml::PackageScene package;
    static const bool ok = [] {
        const std::string bytes = largest_fixture_bytes();
        return !bytes.empty() && package.load(bytes).ok;
    }();
    return ok ? &package : nullptr;
}

std::vector<std::string> all_selfs(idml::PackageScene& package) {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < package.table.parts.size(); ++p) {
        const idml::PackagePart* part = package.part(static_cast<int>(p));
        if (!part || part->state != idml::PartState::Parsed) continue;
        part->document.root.for_each_element([&](const svgscene::Node& n) {
            std::string self = n.attr("Self");
            if (!self.empty()) out.push_back(std::move(self));
        });
    }
    return out;
}

void BM_ModelBuildWarm(benchmark::State& state) {
    idml::PackageScene* package = loaded_package();
    if (!package) {
        state.SkipWithError("no real IDML fixtures");
        return;
    }
    for (auto _ : state) {
        idml::DocModel model(package);
        model.warm_caches();
        benchmark::DoNotOptimize(model.page_table.pages.size());
    }
}
BENCHMARK(BM_ModelBuildWarm)->Unit(benchmark::kMicrosecond);

void BM_FindSelf(benchmark::State& state) {
    idml::PackageScene* package = loaded_package();
    if (!package) {
        state.SkipWithError("no real IDML fixtures");
        return;
    }
    const std::vector<std::string> selfs = all_selfs(*package);
    idml::DocModel model(package);
    model.warm_caches();
    for (auto _ : state) {
        for (const std::string& self : selfs) benchmark::DoNotOptimize(model.find_self(self));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(selfs.size()));
}
BENCHMARK(BM_FindSelf)->Unit(benchmark::kMicrosecond);

// The first lookup of a short-lived command model: the Self index is built on demand.
void BM_FirstFindSelfOfACommandModel(benchmark::State& state) {
    idml::PackageScene* package = loaded_package();
    if (!package) {
        state.SkipWithError("no real IDML fixtures");
        return;
    }
    const std::vector<std::string> selfs = all_selfs(*package);
    if (selfs.empty()) {
        state.SkipWithError("no Self values");
        return;
    }
    for (auto _ : state) {
        idml::DocModel model(package);
        benchmark::DoNotOptimize(model.find_self(selfs.back()));
    }
}
BENCHMARK(BM_FirstFindSelfOfACommandModel)->Unit(benchmark::kMicrosecond);

}  // namespace
