// project_text of a 2 MB story threaded through 200 frames (its layout made once) beside
// svgscene::parse_document of what it writes; ensure_text_layouts over 300 generated stories
// with 1, 2 and 4 layout workers, the single worker being the baseline.
#include <cstdlib>
#include <string>

#include "bench/projection/bench_package.h"

namespace {

using qv::bench::kDecl;
using qv::bench::kNs;
using qv::bench::part;

constexpr int kFrames = 200;

std::string story_part(const std::string& self, const std::string& text) {
    return std::string(kDecl) + "<idPkg:Story " + kNs + " DOMVersion=\"19.0\"><Story Self=\"" + self +
           "\"><ParagraphStyleRange><CharacterStyleRange><Content>" + text +
           "</Content></CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n";
}

// One spread per frame; `stories` stories, frame i showing story i % stories.
std::string package_of(int frames, int stories, const std::string& text) {
    qv::bench::PackageBuilder package;
    std::string designmap = std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">"
                                                 "<Layer Self=\"l1\" Name=\"One\"/>";
    for (int i = 0; i < frames; ++i) {
        const std::string k = std::to_string(i);
        const std::string story = "u" + std::to_string(i % stories);
        std::string links;
        if (stories == 1) {
            if (i + 1 < frames) links += " NextTextFrame=\"f" + std::to_string(i + 1) + "\"";
            if (i > 0) links += " PreviousTextFrame=\"f" + std::to_string(i - 1) + "\"";
        }
        const std::string frame = "<TextFrame Self=\"f" + k + "\" ParentStory=\"" + story + "\" ItemLayer=\"l1\"" + links +
                                  " ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry><GeometryPathType "
                                  "PathOpen=\"false\"><PathPointArray>"
                                  "<PathPointType Anchor=\"0 0\" LeftDirection=\"0 0\" RightDirection=\"0 0\"/>"
                                  "<PathPointType Anchor=\"0 700\" LeftDirection=\"0 700\" RightDirection=\"0 700\"/>"
                                  "<PathPointType Anchor=\"500 700\" LeftDirection=\"500 700\" RightDirection=\"500 700\"/>"
                                  "<PathPointType Anchor=\"500 0\" LeftDirection=\"500 0\" RightDirection=\"500 0\"/>"
                                  "</PathPointArray></GeometryPathType></PathGeometry></Properties></TextFrame>";
        package.add("Spreads/Spread_s" + k + ".xml",
                    part("Spread", "s" + k, "1 0 0 1 0 " + std::to_string(i * 1000),
                         "<Page Self=\"p" + k + "\" GeometricBounds=\"0 0 800 600\" ItemTransform=\"1 0 0 1 0 0\"/>" + frame));
        designmap += "<idPkg:Spread src=\"Spreads/Spread_s" + k + ".xml\"/>";
    }
    for (int s = 0; s < stories; ++s) {
        package.add("Stories/Story_u" + std::to_string(s) + ".xml", story_part("u" + std::to_string(s), text));
        designmap += "<idPkg:Story src=\"Stories/Story_u" + std::to_string(s) + ".xml\"/>";
    }
    package.add("designmap.xml", designmap + "</Document>\n");
    return package.bytes();
}

// 2 MB of text in two runs per line, 80-byte lines, spread evenly over the frames.
idml::proxy::StoryLayout big_layout() {
    idml::proxy::StoryLayout layout;
    layout.story_self = "u0";
    const std::string line_text = "The quick brown fox jumps over the lazy dog and keeps running far away now.\n";
    const std::size_t lines = (2u << 20) / line_text.size();
    layout.text.reserve(lines * line_text.size());
    for (std::size_t i = 0; i < lines; ++i) layout.text += line_text;
    layout.runs.resize(2);
    layout.runs[0].text = layout.text.substr(0, 40);
    layout.runs[1].text = layout.text.substr(40);
    layout.runs[1].attrs.font_style = "Italic";
    layout.run_starts = {0, 40, layout.text.size()};
    layout.paragraphs.resize(1);
    layout.paragraph_starts = {0};
    const std::size_t per_frame = lines / kFrames;
    for (int f = 0; f < kFrames; ++f) {
        idml::proxy::FrameLayout& frame = layout.frames.emplace_back();
        frame.frame_self = "f" + std::to_string(f);
        frame.content = {0, 0, 500, 700};
        frame.text_start = f * per_frame * line_text.size();
        const std::size_t count = f + 1 == kFrames ? lines - f * per_frame : per_frame;
        frame.frame_text = layout.text.substr(frame.text_start, count * line_text.size());
        for (std::size_t l = 0; l < count; ++l) {
            idml::proxy::LayoutLine& line = frame.lines.emplace_back();
            line.start = frame.text_start + l * line_text.size();
            line.end = line.start + line_text.size();
            line.baseline = 12.0 * static_cast<double>(l + 1);
            line.text = line_text;
            line.style_runs = {{0, line.start, line.start + 40}, {1, line.start + 40, line.end}};
        }
    }
    layout.composed = true;
    return layout;
}

void BM_ProjectText(benchmark::State& state) {
    qv::bench::ModelFixture fixture(package_of(kFrames, 1, "x"));
    idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
    const idml::proxy::StoryLayout layout = big_layout();
    projector.story_layout_pass = [&layout](idml::DocModel&, const idml::StoryModel&, const svgscene::AreaMeasureFn&,
                                            bool, const idml::proxy::LayoutSink*) { return layout; };
    std::vector<idml::TextFrameModel> frames;
    for (int f = 0; f < kFrames; ++f) frames.emplace_back(fixture.model->item_by_self("f" + std::to_string(f)));
    projector.ensure_text_layouts(*fixture.model);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        out.reserve(8u << 20);
        for (const idml::TextFrameModel& frame : frames) projector.project_text(*fixture.model, frame, "    ", out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ProjectText)->Unit(benchmark::kMillisecond);

void BM_ParseProjectedText(benchmark::State& state) {
    qv::bench::ModelFixture fixture(package_of(kFrames, 1, "x"));
    idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
    const idml::proxy::StoryLayout layout = big_layout();
    projector.story_layout_pass = [&layout](idml::DocModel&, const idml::StoryModel&, const svgscene::AreaMeasureFn&,
                                            bool, const idml::proxy::LayoutSink*) { return layout; };
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (int f = 0; f < kFrames; ++f)
        projector.project_text(*fixture.model, idml::TextFrameModel(fixture.model->item_by_self("f" + std::to_string(f))),
                               "  ", out);
    out += "</svg>\n";
    for (auto _ : state) {
        svgscene::Document doc = svgscene::parse_document(out);
        benchmark::DoNotOptimize(doc.root.children.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_ParseProjectedText)->Unit(benchmark::kMillisecond);

void BM_EnsureTextLayouts(benchmark::State& state) {
    const std::string workers = std::to_string(state.range(0));
    setenv("OVRA_STORY_LAYOUT_THREADS", workers.c_str(), 1);
    std::string text;
    for (int i = 0; i < 12; ++i) text += "A paragraph of generated story text that wraps over a few lines. ";
    qv::bench::ModelFixture fixture(package_of(300, 300, text));
    for (auto _ : state) {
        idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
        projector.ensure_text_layouts(*fixture.model);
        benchmark::DoNotOptimize(projector.committed_layouts.size());
    }
    unsetenv("OVRA_STORY_LAYOUT_THREADS");
}
BENCHMARK(BM_EnsureTextLayouts)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
