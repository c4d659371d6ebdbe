// The local re-projections after an edit beside a whole projection, on generated documents of 50
// and 200 spreads: one spread, one page item, and one story's frame text after one typed
// character in a 50-frame story. The local costs should stay flat as the document grows.
#include <map>

#include "bench/projection/bench_package.h"
#include "idml/package/package_transaction.h"

namespace {

using qv::bench::kDecl;
using qv::bench::kNs;
using qv::bench::part;

std::string frame(const std::string& self, const std::string& story, const std::string& thread) {
    return "<TextFrame Self=\"" + self + "\" ParentStory=\"" + story + "\"" + thread +
           " ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry><GeometryPathType "
           "PathOpen=\"false\"><PathPointArray><PathPointType Anchor=\"20 20\"/><PathPointType Anchor=\"20 300\"/>"
           "<PathPointType Anchor=\"400 300\"/><PathPointType Anchor=\"400 20\"/></PathPointArray>"
           "</GeometryPathType></PathGeometry></Properties></TextFrame>";
}

std::string story(const std::string& self, const std::string& text) {
    return std::string(kDecl) + "<idPkg:Story " + kNs + " DOMVersion=\"19.0\"><Story Self=\"" + self +
           "\"><ParagraphStyleRange><CharacterStyleRange Self=\"r" + self + "\"><Content>" + text +
           "</Content></CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n";
}

// `spreads` one-page spreads, each with a rectangle and a frame; the first 50 frames thread one
// long story "long", the others hold a short story each.
std::string generated_package(int spreads) {
    qv::bench::PackageBuilder package;
    std::string designmap = std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">"
                            "<idPkg:Preferences src=\"Resources/Preferences.xml\"/><Layer Self=\"l1\" Name=\"One\"/>";
    package.add("Resources/Preferences.xml",
                std::string(kDecl) + "<idPkg:Preferences " + kNs +
                    " DOMVersion=\"19.0\"><DocumentPreference FacingPages=\"false\"/></idPkg:Preferences>\n");
    std::string long_text;
    for (int i = 0; i < 50 * 120; ++i) long_text += "word" + std::to_string(i % 97) + (i % 60 == 59 ? "\n" : " ");
    designmap += "<idPkg:Story src=\"Stories/Story_long.xml\"/>";
    package.add("Stories/Story_long.xml", story("long", long_text));
    for (int i = 0; i < spreads; ++i) {
        const std::string s = std::to_string(i);
        std::string body = "<Page Self=\"p" + s + "\" Name=\"" + s +
                           "\" GeometricBounds=\"0 0 800 600\" ItemTransform=\"1 0 0 1 0 0\"/>"
                           "<Rectangle Self=\"r" + s + "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\" "
                           "StrokeWeight=\"1\"><Properties><PathGeometry><GeometryPathType PathOpen=\"false\">"
                           "<PathPointArray><PathPointType Anchor=\"10 400\"/><PathPointType Anchor=\"10 500\"/>"
                           "<PathPointType Anchor=\"200 500\"/><PathPointType Anchor=\"200 400\"/></PathPointArray>"
                           "</GeometryPathType></PathGeometry></Properties></Rectangle>";
        if (i < 50) {
            std::string thread;
            if (i > 0) thread += " PreviousTextFrame=\"f" + std::to_string(i - 1) + "\"";
            if (i < 49) thread += " NextTextFrame=\"f" + std::to_string(i + 1) + "\"";
            body += frame("f" + s, "long", thread);
        } else {
            body += frame("f" + s, "u" + s, "");
            designmap += "<idPkg:Story src=\"Stories/Story_u" + s + ".xml\"/>";
            package.add("Stories/Story_u" + s + ".xml", story("u" + s, "Short story " + s));
        }
        designmap += "<idPkg:Spread src=\"Spreads/Spread_s" + s + ".xml\"/>";
        package.add("Spreads/Spread_s" + s + ".xml", part("Spread", "s" + s, "1 0 0 1 0 " + std::to_string(i * 900), body));
    }
    designmap += "</Document>\n";
    package.add("designmap.xml", designmap);
    return package.bytes();
}

// One projected document per size, kept across the benchmarks of that size.
struct Projected {
    qv::bench::ModelFixture fixture;
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    svgscene::Document live;
    explicit Projected(int spreads) : fixture(generated_package(spreads)) {
        live = projector.project_document(*fixture.model, nullptr);
    }
};

Projected& projected(int spreads) {
    static std::map<int, std::unique_ptr<Projected>> documents;
    auto& slot = documents[spreads];
    if (!slot) slot = std::make_unique<Projected>(spreads);
    return *slot;
}

void BM_ProjectDocument(benchmark::State& state) {
    Projected& p = projected(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        svgscene::Document doc = p.projector.project_document(*p.fixture.model, &p.live.root);
        benchmark::DoNotOptimize(doc.elements);
    }
}
BENCHMARK(BM_ProjectDocument)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ProjectSpreadLocal(benchmark::State& state) {
    Projected& p = projected(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        idml::proxy::ProxyProjector::LocalSpreadProjection local;
        if (!p.projector.project_spread_local(*p.fixture.model, "s10", &p.live.root, local))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(local.nodes.data());
    }
}
BENCHMARK(BM_ProjectSpreadLocal)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ProjectPageItemLocal(benchmark::State& state) {
    Projected& p = projected(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        idml::proxy::ProxyProjector::LocalItemProjection local;
        if (!p.projector.project_page_item_local(*p.fixture.model, "r10", "    ", local))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(local.nodes.data());
    }
}
BENCHMARK(BM_ProjectPageItemLocal)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Each iteration types one character (a break at the end of the long story, taken out again on
// the next) and republishes the story's frame text with its layout refreshed.
void BM_ProjectStoryTextNodes(benchmark::State& state) {
    Projected& p = projected(static_cast<int>(state.range(0)));
    idml::DocModel& model = *p.fixture.model;
    bool inserted = false;
    std::size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const idml::PartNodeRef range = model.find_self("rlong");
        idml::PackageTransaction txn = p.fixture.package.begin("type");
        if (!inserted) {
            svgscene::Node br;
            br.name = "Br";
            br.self_closing = true;
            added = txn.insert_node(range.part, range.node, model.resolve(range)->children.size(), br);
        } else {
            txn.remove_node(range.part, added);
        }
        inserted = !inserted;
        if (!p.fixture.package.commit(txn)) state.SkipWithError("edit refused");
        state.ResumeTiming();
        std::vector<idml::proxy::ProxyProjector::StoryTextReplacement> out;
        if (!p.projector.project_story_text_nodes(model, "long", p.live.root, out, nullptr, true, true))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ProjectStoryTextNodes)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
