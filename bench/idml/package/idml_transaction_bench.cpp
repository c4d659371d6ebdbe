// A one-attribute package commit plus its undo on a story of 1,000 to 10,000 elements: keeping
// the stored tree in step must cost the same whatever the story's size.
#include <benchmark/benchmark.h>

#include <string>

#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/zip/zip_container.h"

namespace {

// A package whose one story holds `elements` elements (paragraph, character range, content).
std::string story_package(int elements) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string ns = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";
    std::string story = decl + "<idPkg:Story " + ns + " DOMVersion=\"19.0\">\n\t<Story Self=\"s\">\n";
    for (int i = 0; i < elements / 3; ++i) {
        story += "\t\t<ParagraphStyleRange Self=\"p" + std::to_string(i) +
                 "\" AppliedParagraphStyle=\"ParagraphStyle/Body\">\n\t\t\t<CharacterStyleRange "
                 "PointSize=\"12\">\n\t\t\t\t<Content>paragraph " +
                 std::to_string(i) + "</Content>\n\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n";
    }
    story += "\t</Story>\n</idPkg:Story>\n";
    std::vector<ucf_zip::Entry> entries(3);
    entries[0].path = "mimetype";
    entries[0].data = ucf_zip::kIdmlMediaType;
    entries[0].compression = ucf_zip::Compression::Stored;
    entries[1].path = "designmap.xml";
    entries[1].data = decl + "<Document " + ns + " DOMVersion=\"19.0\" Self=\"d\">\n"
                             "\t<idPkg:Story src=\"Stories/Story_s.xml\"/>\n</Document>\n";
    entries[2].path = "Stories/Story_s.xml";
    entries[2].data = story;
    return ucf_zip::write_idml_archive(entries).bytes;
}

void BM_OneAttributeCommitAndUndo(benchmark::State& state) {
    idml::PackageScene package;
    if (!package.load(story_package(static_cast<int>(state.range(0)))).ok) {
        state.SkipWithError("the package did not load");
        return;
    }
    const int part = package.part_index("Stories/Story_s.xml");
    svgscene::Scene* live = package.live_scene(part);
    // The last paragraph: a search of the stored tree in document order would visit everything.
    std::uint64_t target = 0;
    live->document.root.for_each_element([&](const svgscene::Node& n) {
        if (n.attr("AppliedParagraphStyle") == "ParagraphStyle/Body") target = n.nid;
    });
    int value = 0;
    for (auto _ : state) {
        idml::PackageTransaction t = package.begin("Point Size");
        t.set_attr(part, target, "PointSize", std::to_string(++value % 50));
        benchmark::DoNotOptimize(package.commit(t));
        benchmark::DoNotOptimize(package.undo());
    }
    state.counters["elements"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_OneAttributeCommitAndUndo)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
