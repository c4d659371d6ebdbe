// Hit index on a 5,000-item spread: point and marquee query latency, and the in-place refresh
// after moving one item against a full build.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "svgscene/index/hit_index.h"
#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"

namespace {

// 5,000 page items over a 5,000 × 3,000 spread in 10 layers: rects, ellipses, stroked paths and
// a group every so often.
std::string spread_svg() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, 4900), y(0, 2900), s(10, 100);
    std::string text = "<svg>";
    for (int layer = 0; layer < 10; ++layer) {
        text += "<g class='ovra-idml-layer'>";
        for (int i = 0; i < 500; ++i) {
            const std::string px = std::to_string(x(rng)), py = std::to_string(y(rng));
            switch (i % 4) {
                case 0:
                    text += "<rect x='" + px + "' y='" + py + "' width='" + std::to_string(s(rng)) +
                            "' height='" + std::to_string(s(rng)) + "' data-idml-self='u" +
                            std::to_string(layer * 1000 + i) + "'/>";
                    break;
                case 1:
                    text += "<ellipse cx='" + px + "' cy='" + py + "' rx='30' ry='20' fill='none' "
                            "stroke='black' stroke-width='2'/>";
                    break;
                case 2:
                    text += "<path d='M" + px + " " + py + " c 20 -30 40 30 60 0 l 0 40 z'/>";
                    break;
                default:
                    text += "<g transform='rotate(15 " + px + " " + py + ")'><rect x='" + px +
                            "' y='" + py + "' width='40' height='40'/></g>";
                    break;
            }
        }
        text += "</g>";
    }
    return text + "</svg>";
}

svgscene::HitQuery canvas_query() {
    svgscene::HitQuery q;
    q.scale = 1;
    q.tolerance = 3;
    q.strokes = true;
    q.area = true;
    return q;
}

void BM_HitTest(benchmark::State& state) {
    svgscene::Scene scene(svgscene::parse_document(spread_svg()));
    svgscene::HitIndex index(scene.document.root);
    (void)index.hit_test({0, 0}, canvas_query());
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(0, 5000), y(0, 3000);
    for (auto _ : state) benchmark::DoNotOptimize(index.hit_test({x(rng), y(rng)}, canvas_query()));
}
BENCHMARK(BM_HitTest);

void BM_MarqueeQuery(benchmark::State& state) {
    svgscene::Scene scene(svgscene::parse_document(spread_svg()));
    svgscene::HitIndex index(scene.document.root);
    (void)index.hit_test({0, 0}, canvas_query());
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> x(0, 4600), y(0, 2600);
    for (auto _ : state) {
        const double l = x(rng), t = y(rng);
        benchmark::DoNotOptimize(index.leaves_in_rect({l, t, l + 400, t + 400}, 0, true));
    }
}
BENCHMARK(BM_MarqueeQuery);

// One item moved and the next query answered: in-place refresh plus refit.
void BM_RefreshAfterOneMove(benchmark::State& state) {
    svgscene::Scene scene(svgscene::parse_document(spread_svg()));
    svgscene::HitIndex index(scene.document.root);
    scene.observers.push_back(&index);
    (void)index.hit_test({0, 0}, canvas_query());
    std::uint64_t moved = 0;
    scene.document.root.for_each_element([&](const svgscene::Node& n) {
        if (moved == 0 && n.element_kind == svgscene::ElementKind::rect) moved = n.nid;
    });
    int step = 0;
    for (auto _ : state) {
        svgscene::Transaction tx = scene.begin("Move");
        tx.set_attr(moved, "x", std::to_string(100 + (step++ % 50)));
        scene.commit(tx);
        benchmark::DoNotOptimize(index.hit_test({120, 120}, canvas_query()));
    }
    state.counters["builds"] = static_cast<double>(index.builds);
    scene.remove_observer(&index);
}
BENCHMARK(BM_RefreshAfterOneMove);

void BM_FullBuild(benchmark::State& state) {
    svgscene::Scene scene(svgscene::parse_document(spread_svg()));
    svgscene::HitIndex index(scene.document.root);
    for (auto _ : state) {
        index.build();
        benchmark::DoNotOptimize(index.leaves.size());
    }
}
BENCHMARK(BM_FullBuild);

}  // namespace
