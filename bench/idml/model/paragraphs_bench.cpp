// Paragraph flattening speed on a long generated story: ranges of character runs with breaks,
// references, special characters and inline objects, flattened with a census.
#include <benchmark/benchmark.h>

#include <string>

#include "idml/model/paragraphs.h"
#include "svgscene/core/xml_reader.h"

namespace {

const svgscene::Document& long_story() {
    static const svgscene::Document doc = [] {
        std::string xml = "<Story Self=\"u\">";
        for (int p = 0; p < 2000; ++p) {
            xml += "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">"
                   "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
                   "style]\"><Content>Lorem ipsum dolor sit amet &amp; consectetur, page "
                   "</Content><Content><?ACE 18?></Content><Br/></CharacterStyleRange>"
                   "<CharacterStyleRange><Content>adipiscing elit&#x2019;s sed do</Content>"
                   "<Footnote><ParagraphStyleRange/></Footnote></CharacterStyleRange>"
                   "</ParagraphStyleRange>";
        }
        xml += "</Story>";
        return svgscene::parse_document(xml);
    }();
    return doc;
}

void BM_ParagraphsOfLongStory(benchmark::State& state) {
    const svgscene::Node& story = *svgscene::Node::first_element_child(&long_story().root);
    for (auto _ : state) {
        idml::StoryLedger ledger;
        benchmark::DoNotOptimize(idml::paragraphs_of(story, &ledger));
    }
}
BENCHMARK(BM_ParagraphsOfLongStory);

}  // namespace
