// Tables and type on a path as the projection writes them: a generated table of 5,000 cells
// (250 rows of 20) in 20 chunks, one per frame, projected chunk by chunk beside the parse of its
// output; and the fit of a 10,000-character story along a path, counting the measurements it
// costs (a few per run, not one per character).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/projection/bench_package.h"
#include "projection/text/text_path.h"
#include "text/layout/story_layout.h"

namespace {

std::string palette_package(const std::string& spread_body) {
    qv::bench::PackageBuilder b;
    b.add("designmap.xml", std::string(qv::bench::kDecl) + "<Document " + qv::bench::kNs +
                               " DOMVersion=\"19.0\" Self=\"d\"><idPkg:Graphic src=\"Resources/Graphic.xml\"/>"
                               "<idPkg:Spread src=\"Spreads/Spread_s.xml\"/></Document>\n");
    b.add("Resources/Graphic.xml",
          std::string(qv::bench::kDecl) + "<idPkg:Graphic " + qv::bench::kNs + " DOMVersion=\"19.0\">"
          "<Color Self=\"Color/Black\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 0\"/>"
          "<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/></idPkg:Graphic>\n");
    b.add("Spreads/Spread_s.xml", qv::bench::part("Spread", "s", "1 0 0 1 0 0", spread_body));
    return b.bytes();
}

idml::proxy::CellStroke black(double weight) {
    idml::proxy::CellStroke s;
    s.weight = weight;
    s.color = "Color/Black";
    return s;
}

// 250 rows of 20 cells 30 x 14, a chunk of 12 or 13 rows per frame, each cell with one line.
idml::proxy::StoryLayout generated_table() {
    idml::proxy::StoryLayout story;
    story.composed = true;
    story.story_self = "u1";
    idml::proxy::TableLayout t;
    t.table_self = "t1";
    t.column_widths.assign(20, 30);
    t.row_heights.assign(250, 14);
    idml::proxy::StoryRun run;
    run.text = "cell";
    for (int f = 0; f < 20; ++f) {
        story.frames.emplace_back().frame_self = "f" + std::to_string(f);
        idml::proxy::TableChunk chunk;
        chunk.frame = f;
        chunk.cells_begin = t.cells.size();
        chunk.strokes_begin = t.strokes.size();
        const int first = f * 250 / 20, end = (f + 1) * 250 / 20;
        for (int r = first; r < end; ++r) {
            const double y = 14.0 * (r - first);
            for (int c = 0; c < 20; ++c) {
                idml::proxy::TableCellLayout cell;
                cell.self = "c" + std::to_string(r) + "_" + std::to_string(c);
                cell.row = r;
                cell.column = c;
                cell.x = 30.0 * c;
                cell.y = y;
                cell.width = 30;
                cell.height = 14;
                cell.content_x = cell.x + 2;
                cell.content_y = y + 2;
                cell.content_width = 26;
                cell.content_height = 10;
                cell.fill_color = r % 2 ? "Color/Red" : "";
                cell.fill_tint = 20;
                cell.text = "cell " + std::to_string(r * 20 + c);
                cell.runs = {run};
                idml::proxy::LayoutLine line;
                line.x = cell.content_x;
                line.baseline = y + 11;
                line.end = cell.text.size();
                line.text = cell.text;
                line.style_runs.push_back({0, 0, cell.text.size()});
                cell.lines = {line};
                t.cells.push_back(std::move(cell));
                idml::proxy::TableStrokeSegment v;
                v.first = v.last = r;
                v.x1 = v.x2 = 30.0 * c;
                v.y1 = y;
                v.y2 = y + 14;
                v.stroke = black(0.5);
                t.strokes.push_back(v);
            }
            idml::proxy::TableStrokeSegment h;
            h.row_edge = true;
            h.last = 19;
            h.x2 = 600;
            h.y1 = h.y2 = y;
            h.stroke = black(r == 0 ? 1 : 0.5);
            t.strokes.push_back(h);
        }
        chunk.cells_end = t.cells.size();
        chunk.strokes_end = t.strokes.size();
        t.chunks.push_back(chunk);
    }
    story.tables.push_back(std::move(t));
    return story;
}

void BM_TableProjection(benchmark::State& state) {
    qv::bench::ModelFixture fx(palette_package(""));
    const idml::proxy::StoryLayout story = generated_table();
    std::size_t bytes = 0;
    for (auto _ : state) {
        idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
        std::string out;
        for (const idml::proxy::FrameLayout& frame : story.frames)
            projector.project_frame_tables(frame, story, *fx.model, idml::Mat2x3{}, "  ", out);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["cells"] = 5000;
}
BENCHMARK(BM_TableProjection)->Unit(benchmark::kMillisecond);

// The scene parse of the same output, for comparison with the writing.
void BM_TableProjectionParse(benchmark::State& state) {
    qv::bench::ModelFixture fx(palette_package(""));
    const idml::proxy::StoryLayout story = generated_table();
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    std::string out = "<svg>";
    for (const idml::proxy::FrameLayout& frame : story.frames)
        projector.project_frame_tables(frame, story, *fx.model, idml::Mat2x3{}, "  ", out);
    out += "</svg>";
    for (auto _ : state) benchmark::DoNotOptimize(svgscene::parse_document(out));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_TableProjectionParse)->Unit(benchmark::kMillisecond);

void BM_FitTextOnPath(benchmark::State& state) {
    qv::bench::ModelFixture fx(palette_package(
        "<GraphicLine Self=\"p\" ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry>"
        "<GeometryPathType PathOpen=\"true\"><PathPointArray>"
        "<PathPointType Anchor=\"0 0\" LeftDirection=\"0 0\" RightDirection=\"0 0\"/>"
        "<PathPointType Anchor=\"5000 0\" LeftDirection=\"5000 0\" RightDirection=\"5000 0\"/>"
        "</PathPointArray></GeometryPathType></PathGeometry></Properties>"
        "<TextPath Self=\"tp\" ParentStory=\"u1\"/></GraphicLine>"));
    const idml::PageItemModel item = fx.model->item_by_self("p");
    const idml::TextPathInfo info = idml::proxy::read_text_path_info(item);
    idml::proxy::StoryLayout story;
    for (int r = 0; r < 10; ++r) {  // ten runs of 1,000 characters
        story.run_starts.push_back(story.text.size());
        idml::proxy::StoryRun run;
        run.text = std::string(1000, static_cast<char>('a' + r));
        story.text += run.text;
        story.runs.push_back(run);
    }
    story.run_starts.push_back(story.text.size());
    std::int64_t calls = 0;
    const svgscene::AreaMeasureFn measure = [&calls](const std::string& text, const svgscene::AreaFont&) {
        ++calls;
        return 6.0 * static_cast<double>(text.size());
    };
    for (auto _ : state) benchmark::DoNotOptimize(idml::proxy::fit_text_on_path(item, info, story, measure));
    state.counters["measure_calls_per_fit"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FitTextOnPath)->Unit(benchmark::kMicrosecond);

}  // namespace
