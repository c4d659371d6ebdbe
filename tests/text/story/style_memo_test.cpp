// The style memo: its defaults and rebinding, installing it (own, designated, reused, with a
// memo already in place), generation-bound maps, composite font plans found by name and copied
// into runs, resolution through an installed memo (also over every real story), and two threads
// with a memo each.
#include "text/story/style_memo.h"

#include <gtest/gtest.h>

#include <thread>

#include "document_ops/text_resources/font_resolver.h"
#include "tests/document_ops/text_resources/fake_font_probe.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/text/story/real_stories.h"
#include "text/story/flat_blocks.h"
#include "text/story/character_attrs.h"
#include "text/story/composite_fonts.h"
#include "text/story/memo_resolution.h"

namespace {

namespace fx = qv::test::modelfx;
using idml::proxy::StyleMemo;
using idml::proxy::StyleMemoScope;

std::string story_part(const std::string& self, const std::string& prefix,
                       const std::string& runs) {
    return std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + " DOMVersion=\"19.0\"><Story Self=\"" +
           self + "\"><ParagraphStyleRange Self=\"" + prefix + "p\" LeftIndent=\"4\">" + runs +
           "</ParagraphStyleRange></Story></idPkg:Story>\n";
}

// Two stories; story u1 sets its runs in the composite font "$ID/Mixed" and in "Gone".
std::map<std::string, std::string> memo_parts() {
    auto parts = fx::default_parts();
    parts["Resources/Fonts.xml"] =
        std::string(fx::kDecl) + "<idPkg:Fonts " + fx::kNs + " DOMVersion=\"19.0\">"
        "<CompositeFont Self=\"CompositeFont/c1\" Name=\"$ID/Mixed\">"
        "<CompositeFontEntry Self=\"e1\" Name=\"$ID/Kanji\" AppliedFont=\"Serif\" "
        "RelativeSize=\"90\"/></CompositeFont></idPkg:Fonts>\n";
    parts["Resources/Preferences.xml"] =
        fx::preferences("<TextPreference SuperscriptSize=\"70\"/>\n");
    parts["Stories/Story_u1.xml"] = story_part(
        "u1", "a",
        "<CharacterStyleRange Self=\"a1\" AppliedFont=\"Mixed\" PointSize=\"10\"><Content>x"
        "</Content></CharacterStyleRange><CharacterStyleRange Self=\"a2\" AppliedFont=\"Gone\" "
        "Position=\"Superscript\"><Content>y</Content></CharacterStyleRange>");
    parts["Stories/Story_u2.xml"] = story_part(
        "u2", "b",
        "<CharacterStyleRange Self=\"b1\" AppliedFont=\"Serif\" FontStyle=\"Black\" "
        "Tracking=\"20\"><Content>z</Content></CharacterStyleRange>");
    return parts;
}

struct MemoDoc : fx::Doc {
    qv::test::FakeFontProbe probe;
    idml::FontResolver resolver{&probe};
    MemoDoc() : fx::Doc(memo_parts()) { model->font_resolver = &resolver; }
    idml::PartNodeRef ref(const std::string& self) { return model->find_self(self); }
};

TEST(StyleMemo, DefaultsAndRebind) {
    MemoDoc d;
    StyleMemo memo;
    EXPECT_EQ(memo.model, nullptr);
    EXPECT_EQ(memo.story_part, -1);
    EXPECT_FALSE(memo.primed);
    EXPECT_EQ(memo.text_preferences.add_pages, "EndOfStory");
    EXPECT_EQ(memo.frame_options.generation, 0u);
    memo.prime();  // unbound: nothing to read
    EXPECT_FALSE(memo.primed);

    const std::int32_t part = d.ref("ap").part;
    memo.rebind(d.model.get(), part);
    memo.prime();
    EXPECT_TRUE(memo.primed);
    EXPECT_EQ(memo.text_preferences.superscript_size, 70);
    ASSERT_EQ(memo.font_plans.size(), 1u);
    memo.para_attrs.emplace(idml::proxy::ParaAttrsKey(1, 0, 12), idml::proxy::ResolvedParaAttrs{});
    memo.node_keys[d.ref("ap").node] = 1;
    memo.signature_keys["<ParagraphStyleRange>"] = 1;
    memo.grep_checks["("] = false;
    memo.frame_options.store(7, {d.ref("ap")}, idml::TextFrameOptions{});

    memo.rebind(d.model.get(), part);
    EXPECT_FALSE(memo.primed);
    EXPECT_EQ(memo.text_preferences.superscript_size, 58.3);
    EXPECT_TRUE(memo.font_plans.empty());
    EXPECT_TRUE(memo.para_attrs.empty());
    EXPECT_TRUE(memo.node_keys.empty() && memo.signature_keys.empty());
    EXPECT_TRUE(memo.grep_checks.empty());
    EXPECT_TRUE(memo.frame_options.entries.empty());
    EXPECT_EQ(memo.frame_options.generation, 0u);
}

TEST(StyleMemo, InstallingOwnDesignatedAndOccupiedSlots) {
    MemoDoc d;
    const std::int32_t u1 = d.ref("ap").part;
    const std::int32_t u2 = d.ref("bp").part;
    ASSERT_NE(u1, u2);
    ASSERT_EQ(idml::proxy::installed_style_memo(), nullptr);
    {
        StyleMemoScope outer(*d.model, u1);
        EXPECT_TRUE(outer.installed());
        StyleMemo* memo = idml::proxy::installed_style_memo();
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->bound_to(d.model.get(), u1));
        {
            // Another story while a memo is in place: the first memo stays, bound as it was.
            StyleMemoScope inner(*d.model, u2);
            EXPECT_FALSE(inner.installed());
            EXPECT_EQ(idml::proxy::installed_style_memo(), memo);
            EXPECT_TRUE(memo->bound_to(d.model.get(), u1));
            EXPECT_EQ(idml::proxy::installed_style_memo_for(*d.model, u2), nullptr);
        }
        EXPECT_EQ(idml::proxy::installed_style_memo(), memo);  // not removed by the inner end
        EXPECT_EQ(idml::proxy::installed_style_memo_for(*d.model, u1), memo);
        EXPECT_TRUE(memo->primed);  // primed on first use
    }
    EXPECT_EQ(idml::proxy::installed_style_memo(), nullptr);

    StyleMemo shared;
    {
        idml::proxy::DesignatedMemoSwap lend(&shared);
        {
            StyleMemoScope scope(*d.model, u1);
            ASSERT_EQ(idml::proxy::installed_style_memo(), &shared);
            shared.prime();
            shared.node_keys[d.ref("ap").node] = 1;
            shared.run_attrs[{1, 2, ""}] = {};
            shared.para_attrs.emplace(idml::proxy::ParaAttrsKey(1, 0, 12),
                                      idml::proxy::ResolvedParaAttrs{});
            shared.grep_checks["x"] = true;
        }
        EXPECT_EQ(idml::proxy::installed_style_memo(), nullptr);
        EXPECT_TRUE(shared.bound_to(d.model.get(), u1));  // the lender keeps its memo
        {
            // The same story again: only the element keys start over; the answers are keyed
            // by content and stay.
            StyleMemoScope again(*d.model, u1);
            EXPECT_TRUE(shared.primed);
            EXPECT_EQ(shared.font_plans.size(), 1u);
            EXPECT_TRUE(shared.node_keys.empty());
            EXPECT_EQ(shared.run_attrs.size(), 1u);
            EXPECT_EQ(shared.para_attrs.size(), 1u);
            EXPECT_EQ(shared.grep_checks.size(), 1u);
        }
        {
            StyleMemoScope other(*d.model, u2);
            EXPECT_TRUE(shared.bound_to(d.model.get(), u2));
            EXPECT_FALSE(shared.primed);
            EXPECT_TRUE(shared.para_attrs.empty());
        }
        {
            // A model opened where the bound one lay is another model: the memo starts over.
            shared.prime();
            shared.model_serial ^= 1;
            StyleMemoScope reopened(*d.model, u2);
            EXPECT_EQ(shared.model_serial, d.model->serial());
            EXPECT_FALSE(shared.primed);
        }
    }
    EXPECT_EQ(idml::proxy::designated_style_memo(), nullptr);
}

TEST(StyleMemo, GenerationMapsEmptyUnderANewGeneration) {
    idml::proxy::GenerationMap<int, std::string> map;
    map.store(3, 1, "one");
    ASSERT_NE(map.find(3, 1), nullptr);
    EXPECT_EQ(*map.find(3, 1), "one");
    EXPECT_EQ(map.find(4, 1), nullptr);  // the model moved on
    EXPECT_EQ(map.generation, 4u);
    map.store(4, 2, "two");
    map.store(4, 2, "deux");
    EXPECT_EQ(*map.find(4, 2), "deux");
    map.reset();
    EXPECT_EQ(map.generation, 0u);
    EXPECT_TRUE(map.entries.empty());
}

TEST(CompositeFonts, FoundByNameOrDisplayName) {
    const auto plan = [](const std::string& name) {
        idml::CompositeFontPlan p;
        p.name = name;
        p.display_name = idml::drop_id_prefix(name);
        return std::make_shared<const idml::CompositeFontPlan>(p);
    };
    const idml::proxy::SharedFontPlans plans = {plan("$ID/Mixed"), plan("Plain"), plan("$ID/"),
                                                plan("Mixed")};
    const struct {
        const char* name;
        int index;  // -1: none
    } cases[] = {{"", -1},         {"$ID/Mixed", 0}, {"Mixed", 0},  {"Plain", 1},
                 {"$ID/Plain", 1}, {"$ID/", 2},      {"mixed", -1}, {"$ID/Nope", -1}};
    for (const auto& c : cases) {
        const auto found = idml::proxy::find_composite_font_plan(plans, c.name);
        if (c.index < 0) EXPECT_EQ(found, nullptr) << c.name;
        else EXPECT_EQ(found, plans[static_cast<std::size_t>(c.index)]) << c.name;
    }
}

TEST(CompositeFonts, ComponentIntoARun) {
    MemoDoc d;
    const auto component = [&](const std::string& family, const std::string& style,
                               bool resolver) {
        d.model->font_resolver = resolver ? &d.resolver : nullptr;
        idml::CompositeFontPlanEntry e;
        e.font_family = family;
        e.font_style = style;
        e.relative_size = 80;
        e.baseline_shift = -1;
        e.horizontal_scale = 95;
        e.vertical_scale = 105;
        e.scale_option = true;
        idml::proxy::ResolvedTextAttrs r;
        r.font_style = "Bold";
        idml::proxy::apply_composite_component(*d.model, r, e);
        return r;
    };
    const idml::proxy::ResolvedTextAttrs own_style = component("Serif", "", true);
    EXPECT_EQ(own_style.composite_component_font, "Serif");
    EXPECT_EQ(own_style.composite_relative_size, 80);
    EXPECT_EQ(own_style.composite_baseline_shift, -1);
    EXPECT_EQ(own_style.composite_horizontal_scale, 95);
    EXPECT_EQ(own_style.composite_vertical_scale, 105);
    EXPECT_TRUE(own_style.composite_flag);
    EXPECT_EQ(own_style.substitute_family, "Serif");
    EXPECT_EQ(own_style.substitute_style, "Bold");  // the run's own style
    EXPECT_FALSE(own_style.font_substituted);

    const idml::proxy::ResolvedTextAttrs substituted = component("Serif", "Black", true);
    EXPECT_EQ(substituted.substitute_style, "Regular");
    EXPECT_TRUE(substituted.font_substituted);
    EXPECT_TRUE(component("Gone", "Regular", true).font_missing);

    const idml::proxy::ResolvedTextAttrs unresolved = component("Gone", "Black", false);
    EXPECT_EQ(unresolved.substitute_family, "Gone");
    EXPECT_EQ(unresolved.substitute_style, "Black");
    EXPECT_FALSE(unresolved.font_missing);
}

TEST(CompositeFonts, RunsInACompositeFontAreLeftToTheirComponents) {
    MemoDoc d;
    // Without a memo there are no plans: "Mixed" is just a font the system lacks.
    const auto bare = idml::proxy::resolve_text_attrs_with_preferences(*d.model, d.ref("ap"),
                                                                       d.ref("a1"));
    EXPECT_EQ(bare.composite_font_plan, nullptr);
    EXPECT_TRUE(bare.font_missing);
    // Through a memo (installed, or one of the call's own) the plan is found and the font
    // resolver is not asked about the composite font's name.
    for (bool install : {false, true}) {
        std::unique_ptr<StyleMemoScope> scope;
        if (install) scope = std::make_unique<StyleMemoScope>(*d.model, d.ref("ap").part);
        const auto r = idml::proxy::memo_text_attrs(*d.model, d.ref("ap"), d.ref("a1"));
        ASSERT_NE(r.composite_font_plan, nullptr);
        EXPECT_EQ(r.composite_font_name, "Mixed");
        EXPECT_FALSE(r.font_missing);
        const auto gone = idml::proxy::memo_text_attrs(*d.model, d.ref("ap"), d.ref("a2"));
        EXPECT_EQ(gone.composite_font_plan, nullptr);
        EXPECT_TRUE(gone.font_missing);
        EXPECT_EQ(gone.superscript_size, 70);  // the memo's text preferences
    }
}

TEST(MemoResolution, AnswersEqualTheDirectOnesAndAreKept) {
    MemoDoc d;
    const idml::PartNodeRef p = d.ref("bp");
    const idml::PartNodeRef c = d.ref("b1");
    const auto direct_para = idml::proxy::resolve_para_attrs(*d.model, p, c, 12);
    const auto direct_run = idml::proxy::resolve_text_attrs_with_preferences(*d.model, p, c);
    EXPECT_TRUE(direct_run.font_substituted);
    StyleMemoScope scope(*d.model, p.part);
    StyleMemo* memo = idml::proxy::installed_style_memo();
    ASSERT_NE(memo, nullptr);
    for (int round = 0; round < 2; ++round) {
        const auto para = idml::proxy::memo_para_attrs(*d.model, p, c, 12);
        EXPECT_EQ(para.left_indent, direct_para.left_indent);
        EXPECT_EQ(para.leading, direct_para.leading);
        const auto run = idml::proxy::memo_text_attrs(*d.model, p, c);
        EXPECT_TRUE(run.same_run_attrs(direct_run));
        EXPECT_EQ(run.substitute_style, "Regular");
    }
    EXPECT_EQ(memo->para_attrs.size(), 1u);
    EXPECT_EQ(memo->run_attrs.size(), 1u);
    // A paragraph of another story does not go through this story's memo.
    (void)idml::proxy::memo_para_attrs(*d.model, d.ref("ap"), d.ref("a1"), 12);
    EXPECT_EQ(memo->para_attrs.size(), 1u);
}

TEST(StyleMemoThreads, TwoThreadsWithAMemoEachMatchTheSequentialResults) {
    MemoDoc d;
    d.model->warm_caches();
    const std::vector<std::pair<std::string, std::vector<std::string>>> stories = {
        {"ap", {"a1", "a2"}}, {"bp", {"b1"}}};
    using Results = std::vector<std::pair<idml::proxy::ResolvedParaAttrs, idml::proxy::ResolvedTextAttrs>>;
    const auto resolve_story = [&](std::size_t s) {
        const idml::PartNodeRef p = d.ref(stories[s].first);
        StyleMemoScope scope(*d.model, p.part);
        Results out;
        for (int round = 0; round < 30; ++round)
            for (const std::string& run : stories[s].second)
                out.emplace_back(idml::proxy::memo_para_attrs(*d.model, p, d.ref(run), 10),
                                 idml::proxy::memo_text_attrs(*d.model, p, d.ref(run)));
        return out;
    };
    const Results first_sequential = resolve_story(0);
    const Results second_sequential = resolve_story(1);
    Results first, second;
    std::thread t1([&] { first = resolve_story(0); });
    std::thread t2([&] { second = resolve_story(1); });
    t1.join();
    t2.join();
    ASSERT_EQ(first.size(), first_sequential.size());
    ASSERT_EQ(second.size(), second_sequential.size());
    const auto same = [](const Results& a, const Results& b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(a[i].second.same_run_attrs(b[i].second)) << i;
            EXPECT_EQ(a[i].second.composite_font_name, b[i].second.composite_font_name);
            EXPECT_EQ(a[i].second.font_missing, b[i].second.font_missing);
            EXPECT_EQ(a[i].first.left_indent, b[i].first.left_indent);
        }
    };
    same(first, first_sequential);
    same(second, second_sequential);
}

}  // namespace

namespace {

// Every paragraph and run of every real story, resolved through an installed memo, equals its
// direct resolution: a memo key that mixed two ranges up would show here.
TEST(MemoResolutionReal, EveryRangeMatchesTheDirectResolution) {
    std::size_t runs = 0;
    const bool any = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node) {
            const idml::TextPreferences preferences = idml::read_text_preference(model);
            StyleMemoScope scope(model, story.part);
            idml::StoryLedger ledger;
            for (const auto& block : idml::proxy::text_detail::flatten_blocks(node, ledger)) {
                for (const auto& paragraph : block.paragraphs) {
                    const idml::PartNodeRef p{story.part, paragraph.paragraph_range};
                    for (const auto& run : paragraph.runs) {
                        const idml::PartNodeRef c{story.part, run.character_range};
                        const auto para = idml::proxy::memo_para_attrs(model, p, c, 12);
                        const auto direct_para = idml::proxy::resolve_para_attrs(model, p, c, 12);
                        EXPECT_EQ(para.justification, direct_para.justification);
                        EXPECT_EQ(para.leading, direct_para.leading);
                        EXPECT_EQ(para.left_indent, direct_para.left_indent);
                        EXPECT_EQ(para.tab_stops, direct_para.tab_stops);
                        EXPECT_EQ(para.list, direct_para.list);
                        EXPECT_EQ(para.style_lists, direct_para.style_lists);
                        EXPECT_EQ(para.invalid_grep_expressions,
                                  direct_para.invalid_grep_expressions);
                        const auto r = idml::proxy::memo_text_attrs(model, p, c);
                        const auto direct = idml::proxy::resolve_text_attrs(model, preferences, p, c);
                        EXPECT_TRUE(r.same_run_attrs(direct));
                        EXPECT_EQ(r.fill_paint, direct.fill_paint);
                        ++runs;
                    }
                }
            }
        });
    if (!any) GTEST_SKIP() << "no real IDML files here";
    EXPECT_GT(runs, 0u);
}

}  // namespace
