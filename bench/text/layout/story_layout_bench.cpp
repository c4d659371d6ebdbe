// Laying out a generated 1 MB story threaded through 200 two-column frames, with the shaping
// measure and with a constant-width one, beside the composer alone over the same runs, cells and
// attributes: the difference is the layout driver's own cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/text/story/generated_package.h"
#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "text/composer/run_list_composer.h"
#include "text/layout/story_layout_driver.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"

namespace {

constexpr int kFrames = 200;

struct LayoutDoc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    idml::StoryModel story;

    LayoutDoc() {
        std::string body;
        while (body.size() < 1024u * 1024) {
            body +=
                "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\" "
                "AppliedFont=\"DejaVu Sans\"><Content>";
            for (int w = 0; w < 12; ++w) body += "Lorem ipsum dolor sit amet consectetur ";
            body += "</Content><Br/></CharacterStyleRange></ParagraphStyleRange>";
        }
        auto pt = [](const std::string& xy) {
            return "<PathPointType Anchor=\"" + xy + "\" LeftDirection=\"" + xy +
                   "\" RightDirection=\"" + xy + "\"/>";
        };
        std::string frames;
        for (int i = 0; i < kFrames; ++i) {
            const std::string self = "f" + std::to_string(i);
            const std::string prev = i == 0 ? "n" : "f" + std::to_string(i - 1);
            const std::string next = i + 1 == kFrames ? "n" : "f" + std::to_string(i + 1);
            frames += "<TextFrame Self=\"" + self + "\" ParentStory=\"u1\" PreviousTextFrame=\"" +
                      prev + "\" NextTextFrame=\"" + next + "\" ItemTransform=\"1 0 0 1 0 " +
                      std::to_string(i * 700) +
                      "\"><Properties><PathGeometry><GeometryPathType "
                      "PathOpen=\"false\"><PathPointArray>" +
                      pt("0 0") + pt("0 640") + pt("400 640") + pt("400 0") +
                      "</PathPointArray></GeometryPathType></PathGeometry></Properties>"
                      "<TextFramePreference TextColumnCount=\"2\" TextColumnGutter=\"12\"/>"
                      "</TextFrame>";
        }
        if (!package.load(qv::bench::one_story_idml(frames, body)).ok)
            return;
        model = std::make_unique<idml::DocModel>(&package);
        for (const idml::StoryModel& s : model->stories()) story = s;
    }
};

LayoutDoc& layout_doc() {
    static LayoutDoc d;
    return d;
}

svgscene::TextEngine& engine() {
    static svgscene::TextEngine e;
    return e;
}

double constant_width(const std::string& text, const svgscene::AreaFont& font) {
    return static_cast<double>(text.size()) * font.size * 0.5;
}

void lay_out(benchmark::State& state, const svgscene::AreaMeasureFn& measure) {
    LayoutDoc& doc = layout_doc();
    if (!doc.model) {
        state.SkipWithError("the generated package did not load");
        return;
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        const idml::proxy::StoryLayout layout =
            idml::proxy::layout_story(*doc.model, doc.story, measure, true, nullptr);
        lines = 0;
        for (const auto& frame : layout.frames) lines += frame.lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// The composer alone over what one layout handed it: its runs, cells and attributes.
void compose_only(benchmark::State& state, const svgscene::AreaMeasureFn& measure) {
    LayoutDoc& doc = layout_doc();
    if (!doc.model) {
        state.SkipWithError("the generated package did not load");
        return;
    }
    const idml::proxy::StoryLayout layout =
        idml::proxy::layout_story(*doc.model, doc.story, measure, true, nullptr);
    if (!layout.shared_runs || !layout.cell_attrs_memo) {
        state.SkipWithError("the layout kept no run list or cell attributes");
        return;
    }
    std::vector<svgscene::AreaFrame> frames;
    for (const auto& cell : layout.cells)
        frames.push_back({cell.x, cell.y, cell.width, cell.height});
    std::vector<svgscene::AreaAttrs> attrs = layout.cell_attrs_memo->attrs;
    for (auto& a : attrs) a.para_override_base = 0;
    for (auto _ : state) {
        const svgscene::AreaRunsReflow reflow =
            svgscene::reflow_area_runs(*layout.shared_runs, frames, attrs, measure, nullptr, {});
        benchmark::DoNotOptimize(reflow.areas.size());
    }
}

void BM_LayoutStoryConstantWidth(benchmark::State& state) { lay_out(state, constant_width); }
void BM_ComposerAloneConstantWidth(benchmark::State& state) { compose_only(state, constant_width); }
void BM_LayoutStoryShaping(benchmark::State& state) {
    lay_out(state, svgscene::area_measure_with(&engine()));
}
void BM_ComposerAloneShaping(benchmark::State& state) {
    compose_only(state, svgscene::area_measure_with(&engine()));
}

BENCHMARK(BM_LayoutStoryConstantWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposerAloneConstantWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutStoryShaping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposerAloneShaping)->Unit(benchmark::kMillisecond);

}  // namespace
