// Story flattening plus the cascade of the 78 character attributes for every range of a
// generated 5 MB story whose character and paragraph styles sit in five-deep Based On chains,
// beside a plain walk of the same tree that reads one attribute per range, and the full
// paragraph and run resolution of every range with and without a style memo for the batch.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/text/story/generated_package.h"
#include "idml/model/doc_model.h"
#include "idml/model/style_model.h"
#include "idml/package/package_scene.h"
#include "text/story/attr_cascade.h"
#include "text/story/character_attr_names.h"
#include "text/story/character_attrs.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/flat_blocks.h"
#include "text/story/memo_resolution.h"
#include "text/story/style_memo.h"

namespace {

const char* kDecl = qv::bench::kXmlDecl;
const char* kNs = qv::bench::kIdPkgNs;

// Five styles of a kind, each based on the next; the deepest holds the most attributes.
std::string chain(const std::string& kind) {
    std::string out;
    const char* attrs[] = {" Tracking=\"10\"", " Skew=\"2\"", " FillTint=\"50\"",
                           " Underline=\"true\"", " PointSize=\"11\" AppliedFont=\"Garamond\""};
    for (int i = 0; i < 5; ++i) {
        const std::string self = kind + "/S" + std::to_string(i);
        out += "<" + kind + " Self=\"" + self + "\" Name=\"S" + std::to_string(i) + "\"" +
               attrs[i] + "><Properties>";
        if (i < 4)
            out += "<BasedOn type=\"object\">" + kind + "/S" + std::to_string(i + 1) + "</BasedOn>";
        out += "</Properties></" + kind + ">";
    }
    return out;
}

struct BigDoc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    idml::StoryModel story;

    BigDoc() {
        std::string body;
        std::size_t n = 0;
        while (body.size() < 5u * 1024 * 1024) {
            body += "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/S0\">";
            for (int r = 0; r < 4; ++r, ++n) {
                body += "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/S0\"" +
                        std::string(n % 3 == 0 ? " PointSize=\"9\"" : "") +
                        "><Content>Lorem ipsum dolor sit amet, consectetur adipiscing elit "
                        "</Content></CharacterStyleRange>";
            }
            body +=
                "<CharacterStyleRange><Content>end</Content><Br/></CharacterStyleRange>"
                "</ParagraphStyleRange>";
        }
        const std::string designmap = std::string(kDecl) + "<Document " + kNs +
                                      " DOMVersion=\"19.0\" Self=\"d\">" +
                                      "<idPkg:Preferences src=\"Resources/Preferences.xml\"/>"
                                      "<idPkg:Styles src=\"Resources/Styles.xml\"/>"
                                      "<idPkg:Story src=\"Stories/Story_u1.xml\"/></Document>";
        const std::string styles =
            std::string(kDecl) + "<idPkg:Styles " + kNs + "><RootCharacterStyleGroup>" +
            chain("CharacterStyle") + "</RootCharacterStyleGroup><RootParagraphStyleGroup>" +
            chain("ParagraphStyle") + "</RootParagraphStyleGroup></idPkg:Styles>";
        const std::string prefs = std::string(kDecl) + "<idPkg:Preferences " + kNs +
                                  "><TextDefault Leading=\"Auto\"/></idPkg:Preferences>";
        const std::string story_part = std::string(kDecl) + "<idPkg:Story " + kNs +
                                       "><Story Self=\"u1\">" + body + "</Story></idPkg:Story>";
        if (!package.load(qv::bench::generated_idml({{"designmap.xml", designmap},
                                           {"Resources/Preferences.xml", prefs},
                                           {"Resources/Styles.xml", styles},
                                           {"Stories/Story_u1.xml", story_part}})).ok)
            return;
        model = std::make_unique<idml::DocModel>(&package);
        for (const idml::StoryModel& s : model->stories()) story = s;
    }
};

BigDoc& big_doc() {
    static BigDoc doc;
    return doc;
}

void BM_FlattenAndResolveCharacterList(benchmark::State& state) {
    BigDoc& d = big_doc();
    const svgscene::Node* node = d.model ? d.story.node() : nullptr;
    if (!node) {
        state.SkipWithError("the generated package did not load");
        return;
    }
    const std::vector<std::string>& names = idml::proxy::character_attribute_names();
    std::int64_t ranges = 0;
    for (auto _ : state) {
        // A layout batch answers each style question once, as the story layout does.
        idml::StyleMemoScope memo(d.model.get());
        idml::StoryLedger ledger;
        for (const auto& block : idml::proxy::text_detail::flatten_blocks(*node, ledger)) {
            for (const auto& paragraph : block.paragraphs) {
                for (const auto& run : paragraph.runs) {
                    benchmark::DoNotOptimize(idml::proxy::resolve_attrs(
                        *d.model, {d.story.part, paragraph.paragraph_range},
                        {d.story.part, run.character_range}, names));
                    ++ranges;
                }
            }
        }
    }
    state.SetItemsProcessed(ranges);
}
BENCHMARK(BM_FlattenAndResolveCharacterList)->Unit(benchmark::kMillisecond);

void BM_PlainWalkOneAttributePerRange(benchmark::State& state) {
    BigDoc& d = big_doc();
    const svgscene::Node* node = d.model ? d.story.node() : nullptr;
    if (!node) {
        state.SkipWithError("the generated package did not load");
        return;
    }
    std::int64_t ranges = 0;
    for (auto _ : state) {
        node->for_each_element([&](const svgscene::Node& e) {
            if (svgscene::local_name(e.name) != "CharacterStyleRange") return;
            benchmark::DoNotOptimize(e.attr("PointSize"));
            ++ranges;
        });
    }
    state.SetItemsProcessed(ranges);
}
BENCHMARK(BM_PlainWalkOneAttributePerRange)->Unit(benchmark::kMillisecond);

// Every paragraph's composition settings and every run's attributes, as a layout pass asks for
// them; `memo` says whether the pass installs a story memo (and the style model's batch memo)
// and resolves through it, as the story layout does.
void resolve_every_range(benchmark::State& state, bool memo) {
    BigDoc& d = big_doc();
    const svgscene::Node* node = d.model ? d.story.node() : nullptr;
    if (!node) {
        state.SkipWithError("the generated package did not load");
        return;
    }
    const idml::TextPreferences preferences = idml::read_text_preference(*d.model);
    std::int64_t ranges = 0;
    for (auto _ : state) {
        std::unique_ptr<idml::StyleMemoScope> batch;
        std::unique_ptr<idml::proxy::StyleMemoScope> story_memo;
        if (memo) {
            batch = std::make_unique<idml::StyleMemoScope>(d.model.get());
            story_memo = std::make_unique<idml::proxy::StyleMemoScope>(*d.model, d.story.part);
        }
        idml::StoryLedger ledger;
        for (const auto& block : idml::proxy::text_detail::flatten_blocks(*node, ledger)) {
            for (const auto& paragraph : block.paragraphs) {
                const idml::PartNodeRef para{d.story.part, paragraph.paragraph_range};
                const idml::PartNodeRef first =
                    paragraph.runs.empty() ? idml::PartNodeRef{}
                                           : idml::PartNodeRef{d.story.part,
                                                               paragraph.runs[0].character_range};
                if (memo)
                    benchmark::DoNotOptimize(idml::proxy::memo_para_attrs(*d.model, para, first, 12));
                else
                    benchmark::DoNotOptimize(idml::proxy::resolve_para_attrs(*d.model, para, first, 12));
                for (const auto& run : paragraph.runs) {
                    const idml::PartNodeRef ch{d.story.part, run.character_range};
                    if (memo)
                        benchmark::DoNotOptimize(idml::proxy::memo_text_attrs(*d.model, para, ch));
                    else
                        benchmark::DoNotOptimize(
                            idml::proxy::resolve_text_attrs(*d.model, preferences, para, ch));
                    ++ranges;
                }
            }
        }
    }
    state.SetItemsProcessed(ranges);
}

void BM_ResolveParagraphAndRunAttrs(benchmark::State& state) { resolve_every_range(state, false); }
BENCHMARK(BM_ResolveParagraphAndRunAttrs)->Unit(benchmark::kMillisecond);

void BM_ResolveParagraphAndRunAttrsWithMemo(benchmark::State& state) {
    resolve_every_range(state, true);
}
BENCHMARK(BM_ResolveParagraphAndRunAttrsWithMemo)->Unit(benchmark::kMillisecond);

}  // namespace
