// Cost of making a new document: assembling the part texts, writing the archive, and the whole
// factory with its self-checks and the final load, at the default settings and at the largest
// page count allowed.

#include <benchmark/benchmark.h>

#include "idml/package/new_document/new_document_archive.h"
#include "idml/package/new_document/new_document_assembly.h"
#include "idml/package/new_document/new_document_driver.h"

namespace {

idml::NewDocumentSettings with_pages(int pages) {
    idml::NewDocumentSettings s;
    s.page_count = pages;
    return s;
}

void BM_NewDocumentTexts(benchmark::State& state) {
    const idml::NewDocumentSettings s = with_pages(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(idml::assemble_new_document_texts(s));
}
BENCHMARK(BM_NewDocumentTexts)->Arg(1)->Arg(9999)->Unit(benchmark::kMillisecond);

void BM_NewDocumentArchive(benchmark::State& state) {
    const idml::NewDocumentSettings s = with_pages(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(idml::build_new_document_archive(s));
}
BENCHMARK(BM_NewDocumentArchive)->Arg(1)->Arg(9999)->Unit(benchmark::kMillisecond);

void BM_NewDocument(benchmark::State& state) {
    const idml::NewDocumentSettings s = with_pages(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        idml::PackageScene package;
        const idml::LoadResult result = idml::new_document(s, package);
        if (!result.ok) state.SkipWithError(result.error.c_str());
    }
}
BENCHMARK(BM_NewDocument)->Arg(1)->Arg(9999)->Unit(benchmark::kMillisecond);

}  // namespace
