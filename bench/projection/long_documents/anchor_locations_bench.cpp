// Bookmark and hyperlink locations on a generated 200-page document whose one story runs
// through a frame on every page and holds 2,000 text anchors (1,000 destinations, each with a
// bookmark, and 1,000 sources, each with a hyperlink), beside a plain pass over the same
// anchors; and the special-character resolution of 100,000 line texts without placeholders,
// which must cost next to nothing.
#include <benchmark/benchmark.h>

#include "bench/projection/bench_package.h"
#include "projection/long_documents/anchor_locations.h"
#include "projection/long_documents/hyperlinks.h"
#include "projection/long_documents/special_characters.h"

namespace {

constexpr int kSpreads = 100;  // two pages each
constexpr int kAnchors = 1000;  // of each kind
constexpr std::uint64_t kFrameText = 100;

std::string frame(int i) {
    const std::string self = "f" + std::to_string(i);
    const double x = i % 2 == 0 ? 50 : 350;
    const std::string pt0 = "0 0", pt1 = "0 300", pt2 = "200 300", pt3 = "200 0";
    auto point = [](const std::string& xy) {
        return "<PathPointType Anchor=\"" + xy + "\" LeftDirection=\"" + xy + "\" RightDirection=\"" + xy + "\"/>";
    };
    return "<TextFrame Self=\"" + self + "\" ParentStory=\"st\" ItemTransform=\"1 0 0 1 " + std::to_string(x) +
           " 50\"" + (i > 0 ? " PreviousTextFrame=\"f" + std::to_string(i - 1) + "\"" : "") +
           (i + 1 < 2 * kSpreads ? " NextTextFrame=\"f" + std::to_string(i + 1) + "\"" : "") +
           "><Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>" + point(pt0) +
           point(pt1) + point(pt2) + point(pt3) + "</PathPointArray></GeometryPathType></PathGeometry></Properties></TextFrame>";
}

struct AnchorDocument {
    std::unique_ptr<qv::bench::ModelFixture> fixture;
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};

    AnchorDocument() {
        qv::bench::PackageBuilder zip;
        std::string designmap = std::string(qv::bench::kDecl) + "<Document " + qv::bench::kNs +
                                " DOMVersion=\"19.0\" Self=\"d\">";
        std::string story;
        for (int s = 0; s < kSpreads; ++s) {
            const std::string self = "s" + std::to_string(s);
            designmap += "<idPkg:Spread src=\"Spreads/Spread_" + self + ".xml\"/>";
            // Every spread at the same place, as machine-made files have them.
            zip.add("Spreads/Spread_" + self + ".xml",
                    qv::bench::part("Spread", self, "1 0 0 1 0 0",
                                    "<Page Self=\"p" + std::to_string(2 * s) +
                                        "\" GeometricBounds=\"0 0 400 300\" ItemTransform=\"1 0 0 1 0 0\"/>"
                                        "<Page Self=\"p" + std::to_string(2 * s + 1) +
                                        "\" GeometricBounds=\"0 0 400 300\" ItemTransform=\"1 0 0 1 300 0\"/>" +
                                        frame(2 * s) + frame(2 * s + 1)));
        }
        designmap += "<idPkg:Story src=\"Stories/Story_st.xml\"/>";
        for (int i = 0; i < kAnchors; ++i) {
            const std::string n = std::to_string(i);
            story += "<HyperlinkTextDestination Self=\"d" + n + "\" Name=\"D" + n + "\"/>"
                     "<HyperlinkTextSource Self=\"hs" + n + "\"><Content>x</Content></HyperlinkTextSource>";
            designmap += "<Bookmark Self=\"b" + n + "\" Destination=\"d" + n + "\"/>"
                         "<Hyperlink Self=\"h" + n + "\" Source=\"hs" + n +
                         "\"><Properties><Destination type=\"object\">d" + std::to_string(kAnchors - 1 - i) +
                         "</Destination></Properties></Hyperlink>";
        }
        designmap += "</Document>\n";
        zip.add("designmap.xml", designmap);
        zip.add("Stories/Story_st.xml",
                std::string(qv::bench::kDecl) + "<idPkg:Story " + qv::bench::kNs +
                    " DOMVersion=\"19.0\"><Story Self=\"st\"><ParagraphStyleRange><CharacterStyleRange>" + story +
                    "</CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n");
        fixture = std::make_unique<qv::bench::ModelFixture>(zip.bytes());
        projector.committed_layouts["st"] = layout();
    }

    idml::proxy::StoryLayout layout() {
        idml::proxy::StoryLayout l;
        l.story_self = "st";
        l.text.assign(2 * kSpreads * kFrameText, 'x');
        l.runs.resize(1);
        l.paragraph_starts = {0};
        for (int i = 0; i < 2 * kSpreads; ++i) {
            idml::proxy::FrameLayout f;
            f.frame_self = "f" + std::to_string(i);
            f.text_start = i * kFrameText;
            f.frame_text.assign(kFrameText, 'x');
            idml::proxy::LayoutLine line;
            line.start = f.text_start;
            line.end = f.text_start + kFrameText;
            line.baseline = 20;
            line.size = 10;
            line.style_runs.push_back({0, line.start, line.end});
            f.lines.push_back(line);
            l.frames.push_back(std::move(f));
        }
        const idml::HyperlinkModel& links = projector.hyperlinks(*fixture->model);
        std::uint64_t at = 0;
        const std::uint64_t step = l.text.size() / (2 * kAnchors);
        for (const idml::HyperlinkDestination& d : links.destinations) {
            l.markers.push_back({1, d.Self, d.element_name, d.anchor_key, at, at});
            at += 2 * step;
        }
        at = step;
        for (const idml::HyperlinkSource& s : links.sources) {
            l.markers.push_back({0, s.Self, s.element_name, s.anchor_key, at, at + 1});
            at += 2 * step;
        }
        l.composed = true;
        return l;
    }
};

AnchorDocument& document() {
    static AnchorDocument doc;
    return doc;
}

void BM_BookmarkLocations(benchmark::State& state) {
    AnchorDocument& doc = document();
    for (auto _ : state) benchmark::DoNotOptimize(doc.projector.bookmark_locations(*doc.fixture->model));
    state.SetItemsProcessed(state.iterations() * kAnchors);
}
BENCHMARK(BM_BookmarkLocations)->Unit(benchmark::kMillisecond);

void BM_HyperlinkLocations(benchmark::State& state) {
    AnchorDocument& doc = document();
    for (auto _ : state) benchmark::DoNotOptimize(doc.projector.hyperlink_locations(*doc.fixture->model));
    state.SetItemsProcessed(state.iterations() * kAnchors);
}
BENCHMARK(BM_HyperlinkLocations)->Unit(benchmark::kMillisecond);

// The floor: one pass over the same anchors, finding each one's frame.
void BM_PlainPassOverAnchors(benchmark::State& state) {
    AnchorDocument& doc = document();
    const idml::proxy::StoryLayout* layout = doc.projector.story_layout("st");
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const idml::proxy::StoryMarker& m : layout->markers) sum += m.start / kFrameText + m.node;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kAnchors);
}
BENCHMARK(BM_PlainPassOverAnchors)->Unit(benchmark::kMillisecond);

void BM_ResolveWithoutPlaceholders(benchmark::State& state) {
    AnchorDocument& doc = document();
    idml::proxy::MarkerContext context;
    context.projector = &doc.projector;
    context.model = doc.fixture->model.get();
    context.layout = doc.projector.story_layout("st");
    context.page_name = "1";
    std::vector<std::string> lines;
    for (int i = 0; i < 100000; ++i)
        lines.push_back("Line " + std::to_string(i) + " of plain text, with \xC3\xA9 and \xEF\xAC\x81 in it");
    for (auto _ : state)
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(idml::proxy::resolve_special_characters(context, line, 0));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ResolveWithoutPlaceholders)->Unit(benchmark::kMillisecond);

}  // namespace
