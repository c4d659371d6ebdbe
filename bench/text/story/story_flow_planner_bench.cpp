// Planning the autoflow of a generated 1 MB story that needs about 200 cells (time, and the
// number of probes as compositions counted through the measurer), beside one composition of the
// same story into 200 cells.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/text/story/generated_package.h"
#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "text/story/story_flow_planner.h"

namespace {

constexpr double kCellWidth = 400;
constexpr double kCellHeight = 640;

struct FlowDoc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    idml::StoryModel story;

    FlowDoc() {
        // The first word is the story's own, so that measuring it marks a composition's start.
        std::string body =
            "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\"><Content>Prologue"
            "</Content><Br/></CharacterStyleRange></ParagraphStyleRange>";
        while (body.size() < 1024u * 1024) {
            body += "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\"><Content>";
            for (int w = 0; w < 12; ++w) body += "Lorem ipsum dolor sit amet consectetur ";
            body += "</Content><Br/></CharacterStyleRange></ParagraphStyleRange>";
        }
        const std::string point = "<PathPointType Anchor=\"%\" LeftDirection=\"%\" RightDirection=\"%\"/>";
        auto pt = [&](const std::string& xy) {
            std::string p = point;
            for (std::size_t at; (at = p.find('%')) != std::string::npos;) p.replace(at, 1, xy);
            return p;
        };
        const std::string frame =
            "<TextFrame Self=\"f\" ParentStory=\"u1\" ItemTransform=\"1 0 0 1 0 0\"><Properties>"
            "<PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>" +
            pt("0 0") + pt("0 640") + pt("400 640") + pt("400 0") +
            "</PathPointArray></GeometryPathType></PathGeometry></Properties></TextFrame>";
        if (!package.load(qv::bench::one_story_idml(frame, body)).ok)
            return;
        model = std::make_unique<idml::DocModel>(&package);
        for (const idml::StoryModel& s : model->stories()) story = s;
    }
};

FlowDoc& flow_doc() {
    static FlowDoc d;
    return d;
}

// Half an em per byte; counts how often the story's first word is measured, once per
// composition that starts at the story's beginning.
struct CountingMeasure {
    std::shared_ptr<std::int64_t> starts = std::make_shared<std::int64_t>(0);
    double operator()(const std::string& text, const svgscene::AreaFont& font) const {
        if (text == "Prologue") ++*starts;
        return static_cast<double>(text.size()) * font.size * 0.5;
    }
};

void BM_PlanStoryFlow(benchmark::State& state) {
    FlowDoc& d = flow_doc();
    if (!d.model) {
        state.SkipWithError("the generated package did not load");
        return;
    }
    CountingMeasure measure;
    std::int32_t cells = 0;
    for (auto _ : state) {
        *measure.starts = 0;
        const auto plan =
            idml::proxy::plan_story_flow(*d.model, d.story, measure, kCellWidth, kCellHeight, 1000);
        cells = plan.added_cells;
    }
    state.counters["added_cells"] = cells;
    state.counters["probes"] = static_cast<double>(*measure.starts);
}
BENCHMARK(BM_PlanStoryFlow)->Unit(benchmark::kMillisecond);

void BM_OneCompositionInto200Cells(benchmark::State& state) {
    FlowDoc& d = flow_doc();
    if (!d.model) {
        state.SkipWithError("the generated package did not load");
        return;
    }
    const auto setup = idml::proxy::prepare_story_flow(*d.model, d.story, CountingMeasure{},
                                                       kCellWidth, kCellHeight);
    if (setup.final) {
        state.SkipWithError(setup.plan.message.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(setup.probe->overset_with(200, kCellHeight, nullptr));
}
BENCHMARK(BM_OneCompositionInto200Cells)->Unit(benchmark::kMillisecond);

}  // namespace
