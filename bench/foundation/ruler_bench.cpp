// Ruler repaint cost: a full-width horizontal band with page spans, as drawn on every scroll
// frame, and the command lookups that key presses make.

#include <benchmark/benchmark.h>

#include "foundation/menu_table.h"
#include "foundation/ruler.h"

static void BM_RulerBand(benchmark::State& state) {
    auto surface = gfx::Surface::create(2560, 16);
    gfx::Canvas canvas(*surface);
    const std::vector<qv::RulerSpan> spans{{0, 612, 0}, {612, 1224, 612}, {1300, 1912, 1300}};
    for (auto _ : state) {
        qv::draw_ruler_band(&canvas, 0, 0, 2560, 1, true, 40, state.range(0) / 100.0, 1, 0, spans);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RulerBand)->Arg(25)->Arg(100)->Arg(800);

static void BM_CommandByShortcut(benchmark::State& state) {
    const qv::KeyChord chord{'Z', true, true, true};  // near the end of the table
    for (auto _ : state) benchmark::DoNotOptimize(qv::command_index_by_shortcut(chord, nullptr));
}
BENCHMARK(BM_CommandByShortcut);
