// Rebuilding a text session's line map and answering caret hit tests, as typing and pointer
// moves do.
#include <benchmark/benchmark.h>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_session_metrics.h"

namespace {

struct Session {
    Session() {
        scene = std::make_unique<svgscene::Scene>(svgscene::parse_document(
            "<svg><text id='t' x='10' y='40'>The quick brown fox jumps over the lazy dog, "
            "twice: the quick brown fox jumps over the lazy dog.</text></svg>"));
        const svgscene::Node* svg = svgscene::Node::first_element_child(&scene->document.root);
        in.scene = scene.get();
        in.nid = svg->children[0].nid;
        font.family = "DejaVu Sans";
        font.size = 16;
        in.font = &font;
        in.x = 10;
        in.y = 40;
        in.engine_slot = &engine;
        in.editor = &editor;
        editor.load(svg->children[0].children[0].raw);
    }
    std::unique_ptr<svgscene::Scene> scene;
    svgscene::TextSessionInputs in;
    svgscene::TextFont font;
    std::unique_ptr<svgscene::TextEngine> engine;
    svgscene::TextEditor editor;
    svgscene::TextSessionMetrics metrics;
};

void BM_BuildSingleLineMetrics(benchmark::State& state) {
    Session s;
    for (auto _ : state) svgscene::build_text_metrics(s.metrics, s.in);
}
BENCHMARK(BM_BuildSingleLineMetrics);

void BM_IndexAtPoint(benchmark::State& state) {
    Session s;
    svgscene::build_text_metrics(s.metrics, s.in);
    double x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.metrics.index_at_point(s.in, {x, 35}, nullptr));
        x = x > 800 ? 0 : x + 7.5;
    }
}
BENCHMARK(BM_IndexAtPoint);

}  // namespace
