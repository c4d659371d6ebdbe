// Pages per second of the command-line render path on the larger real documents at size 1024:
// loading (package, model, page chrome) and projection timed apart from rendering and PNG
// encoding; beside it, clearing and PNG-encoding a surface of the same size, the floor no
// renderer beats.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "gfx/surface.h"
#include "io/export/raster_page.h"
#include "io/export/render_cli.h"
#include "io/export/render_link_probe.h"
#include "svgscene/core/xml_reader.h"

namespace {

const char* const kDocuments[] = {"transpect__idml2xml__testdokument.idml",
                                  "PhilippePerret__IDML-APGenerator__C01_04.idml",
                                  "dimelords__idmllib__tripple.idml"};

std::string path_of(int index) { return std::string(QV_FIXTURE_DIR) + "/idml/" + kDocuments[index]; }

void BM_LoadDocument(benchmark::State& state) {
    for (auto _ : state) {
        qv::render_cli::LoadedDocument doc;
        std::string error;
        if (!qv::render_cli::load_document(path_of(int(state.range(0))), doc, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(doc.pages.size());
    }
}

void BM_ProjectDocument(benchmark::State& state) {
    qv::render_cli::LoadedDocument doc;
    std::string error;
    if (!qv::render_cli::load_document(path_of(int(state.range(0))), doc, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto probe = std::make_shared<qv::render_cli::QvRenderLinkProbe>();
    for (auto _ : state) {
        auto projection = qv::render_cli::project_for_render(*doc.model, probe);
        benchmark::DoNotOptimize(svgscene::parse_document(projection.svg).elements);
    }
}

// Every page of the document rendered to PNG per iteration; reported as pages per second.
void BM_RenderPagesPng(benchmark::State& state) {
    qv::render_cli::LoadedDocument doc;
    std::string error;
    if (!qv::render_cli::load_document(path_of(int(state.range(0))), doc, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto probe = std::make_shared<qv::render_cli::QvRenderLinkProbe>();
    const auto scene = svgscene::parse_document(qv::render_cli::project_for_render(*doc.model, probe).svg);
    std::int64_t pages = 0;
    for (auto _ : state) {
        for (const auto& page : doc.pages) {
            if (!(page.w > 0) || !(page.h > 0)) continue;
            svgexport::PdfPageRect rect;
            rect.x = page.x, rect.y = page.y, rect.w = page.w, rect.h = page.h;
            svgexport::RasterOptions options;
            options.dpi = 1024 * 72.0 / std::max(page.w, page.h);
            std::string png;
            if (!svgexport::render_page_png(scene, rect, options, ".", png, nullptr, nullptr, nullptr,
                                            nullptr, nullptr))
                state.SkipWithError("render failed");
            ++pages;
        }
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

// The floor: a 1024 x 724 surface cleared to white and PNG-encoded with a resolution.
void BM_ClearAndEncodeFloor(benchmark::State& state) {
    auto surface = gfx::Surface::create(1024, 724);
    for (auto _ : state) {
        surface->clear(0xFFFFFFFFu);
        std::string png;
        benchmark::DoNotOptimize(svgexport::encode_png(*surface, png, nullptr, 150));
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LoadDocument)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectDocument)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPagesPng)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearAndEncodeFloor)->Unit(benchmark::kMillisecond);

}  // namespace
