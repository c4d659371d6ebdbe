// Text through the renderer on a page of 300 text elements (about 20,000 words): the first full
// pass (layout and recording), the second (picture replay), an incremental pass after one
// adopted edit, a greeked pass at 10 % zoom, and panning with culling over a 100-page scene;
// against drawing the same laid-out runs with the text engine directly.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "render/ancestor_index.h"
#include "render/scene_renderer.h"
#include "render/text_bounds_measure.h"
#include "render/text_layout.h"
#include "svgscene/core/xml_reader.h"
#include "text/shaping/text_engine.h"

namespace {

constexpr int kWidth = 600, kHeight = 800, kTexts = 300, kLines = 6, kWordsPerLine = 11;

std::string words(std::mt19937& rng, int n) {
    static const char* const pool[] = {"layout", "page", "type", "kerning", "story", "frame",
                                       "glyph", "spread", "column", "hyphen", "Quorvel", "proof",
                                       "leading", "baseline", "tracking", "margin"};
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += pool[rng() % 16];
    }
    return out;
}

// `pages` pages stacked vertically, each with `per_page` text elements of six lines.
std::string scene(int pages, int per_page) {
    std::mt19937 rng(41);
    std::string body;
    for (int p = 0; p < pages; ++p) {
        body += "<g transform=\"translate(0 " + std::to_string(p * kHeight) + ")\">";
        for (int t = 0; t < per_page; ++t) {
            const int x = 10 + (t % 3) * 195, y = 12 + (t / 3) * (kHeight / (per_page / 3 + 1));
            body += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                    "\" font-family=\"DejaVu Sans\" font-size=\"2.2\">";
            for (int l = 0; l < kLines; ++l) {
                body += "<tspan x=\"" + std::to_string(x) + "\" dy=\"2.6\">" +
                        words(rng, kWordsPerLine) + "</tspan>";
            }
            body += "</text>";
        }
        body += "</g>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(kHeight * pages) + "\">" + body + "</svg>";
}

struct Page {
    svgscene::Document doc = svgscene::parse_document(scene(1, kTexts));
    std::unique_ptr<gfx::Surface> surface = gfx::Surface::create(kWidth, kHeight);
};

svgscene::RenderStats pass(svgscene::SceneRenderer& r, gfx::Surface& s, bool incremental,
                           const svgscene::Rect* visible = nullptr) {
    s.clear(0xFFFFFFFF);
    gfx::Canvas canvas(s);
    svgscene::Rect none;
    return r.render_simple(&canvas, visible ? visible : &none, incremental);
}

void BM_FirstPass(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        svgscene::SceneRenderer renderer(&page.doc);
        benchmark::DoNotOptimize(pass(renderer, *page.surface, false));
    }
}
BENCHMARK(BM_FirstPass)->Unit(benchmark::kMillisecond);

void BM_SecondPass(benchmark::State& state) {
    Page page;
    svgscene::SceneRenderer renderer(&page.doc);
    pass(renderer, *page.surface, false);
    for (auto _ : state) benchmark::DoNotOptimize(pass(renderer, *page.surface, false));
}
BENCHMARK(BM_SecondPass)->Unit(benchmark::kMillisecond);

void BM_IncrementalAfterOneEdit(benchmark::State& state) {
    Page page;
    svgscene::SceneRenderer renderer(&page.doc);
    pass(renderer, *page.surface, false);
    svgscene::Node& svg = page.doc.root.children.back();
    svgscene::Node& text = svg.children[0].children[kTexts / 2];
    svgscene::Node& data = text.children[0].children[0];
    svgscene::AncestorIndex index;
    index.root = &page.doc.root;
    std::vector<const svgscene::Node*> chain;
    index.chain(text, chain);
    for (auto _ : state) {
        data.raw.push_back('x');
        if (!renderer.adopt_text_delta({chain})) state.SkipWithError("adoption refused");
        benchmark::DoNotOptimize(pass(renderer, *page.surface, true));
    }
}
BENCHMARK(BM_IncrementalAfterOneEdit)->Unit(benchmark::kMillisecond);

void BM_GreekedAtTenPercent(benchmark::State& state) {
    Page page;
    svgscene::SceneRenderer renderer(&page.doc);
    renderer.display.greek_below = 7;
    renderer.pixel_size = 10;
    for (auto _ : state) {
        page.surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*page.surface);
        canvas.scale(0.1, 0.1);
        svgscene::Rect none;
        benchmark::DoNotOptimize(renderer.render_simple(&canvas, &none, false));
    }
}
BENCHMARK(BM_GreekedAtTenPercent)->Unit(benchmark::kMillisecond);

void BM_PanWithCullingOver100Pages(benchmark::State& state) {
    svgscene::install_text_bounds_hooks();  // text boxes from the renderer's own layout
    const svgscene::Document doc = svgscene::parse_document(scene(100, 30));
    auto surface = gfx::Surface::create(kWidth, kHeight);
    svgscene::SceneRenderer renderer(&doc);
    int page = 0;
    for (auto _ : state) {
        surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*surface);
        const double top = (page % 100) * kHeight + 200.0;
        canvas.translate(0, -top);
        const svgscene::Rect visible{0, top, double(kWidth), top + kHeight};
        benchmark::DoNotOptimize(renderer.render_simple(&canvas, &visible, false));
        ++page;
    }
}
BENCHMARK(BM_PanWithCullingOver100Pages)->Unit(benchmark::kMillisecond);

// The floor: the same runs laid out once, drawn by the text engine straight onto the canvas.
void BM_DrawRunsDirectly(benchmark::State& state) {
    Page page;
    svgscene::Ctx ctx;
    svgscene::RenderStats stats;
    ctx.stats = &stats;
    std::vector<svgscene::TextChunk> chunks;
    svgscene::Style root;
    svgscene::cascade_style(root, svgscene::Style{}, page.doc.root.children.back());
    for (const svgscene::Node& t : page.doc.root.children.back().children[0].children) {
        svgscene::Style style;
        svgscene::cascade_style(style, root, t);
        svgscene::layout_text_element(ctx, t, style, chunks);
    }
    const svgscene::TextEngine& engine = svgscene::shared_text_engine();
    for (auto _ : state) {
        page.surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*page.surface);
        benchmark::DoNotOptimize(engine.draw_runs(&canvas, chunks));
    }
}
BENCHMARK(BM_DrawRunsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
