// Story runs resolution: one record per paragraph and run, line feeds on the run that ends each
// paragraph but the last, break notes moved on, runs cut by spans and composite fonts, and the
// style memo that answers repeated formatting.
#include "text/layout/story_runs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/idml/model/model_test_package.h"
#include "text/layout/story_layout.h"
#include "text/story/style_memo.h"

namespace fx = qv::test::modelfx;

TEST(BlockRuns, ParagraphsRunsLineFeedsAndBreakNotes) {
    const std::string story =
        std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
        ">\n<Story Self=\"u1\">"
        "<ParagraphStyleRange Self=\"p1\"><CharacterStyleRange Self=\"c1\" PointSize=\"9\">"
        "<Content>ab</Content></CharacterStyleRange><CharacterStyleRange Self=\"c2\">"
        "<Content>cd</Content><Br Self=\"br1\"/></CharacterStyleRange></ParagraphStyleRange>"
        "<ParagraphStyleRange Self=\"p2\">"
        "<CharacterStyleRange Self=\"c3\" ParagraphBreakType=\"NextFrame\"><Br Self=\"br2\"/>"
        "</CharacterStyleRange>"
        "</ParagraphStyleRange>"
        "<ParagraphStyleRange Self=\"p3\"><CharacterStyleRange Self=\"c4\"><Content>ef</Content>"
        "</CharacterStyleRange></ParagraphStyleRange></Story>\n</idPkg:Story>\n";
    fx::Doc doc(fx::with("Stories/Story_u1.xml", story));
    const idml::StoryModel s = doc.model->story_by_self("u1");
    idml::StoryLedger ledger;
    const auto blocks = idml::proxy::text_detail::flatten_blocks(*s.node(), ledger);
    ASSERT_EQ(blocks.size(), 1u);
    std::vector<idml::proxy::ResolvedParaAttrs> paragraphs(2);  // two from an earlier block
    std::vector<idml::proxy::StoryRun> runs;
    idml::proxy::resolve_story_runs(*doc.model, s.part, blocks[0].paragraphs, 2, paragraphs, runs,
                                    nullptr, true, nullptr);

    const std::size_t count = blocks[0].paragraphs.size();
    ASSERT_EQ(paragraphs.size(), 2 + count);
    std::string text;
    for (const auto& run : runs) text += run.text;
    EXPECT_EQ(text, idml::proxy::text_detail::block_text(blocks[0]));
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().paragraph, 2u);
    EXPECT_EQ(runs.front().attrs.point_size, 9);
    EXPECT_EQ(runs.back().paragraph, 2 + count - 1);
    EXPECT_FALSE(runs.back().ends_paragraph);
    for (const auto& run : runs) {
        const bool ends_with_feed = !run.text.empty() && run.text.back() == '\n';
        EXPECT_EQ(run.ends_paragraph, ends_with_feed) << run.text;
        if (run.ends_paragraph) {
            EXPECT_NE(run.break_node, 0u);
        }
    }
    // The empty paragraph's line feed rides on a run of its own.
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(),
                            [](const idml::proxy::StoryRun& r) { return r.text == "\n"; }));
    EXPECT_EQ(paragraphs.back().break_note, "NextFrame");
    // A break type is the next paragraph's break note.
    for (std::size_t p = 1; p < count; ++p)
        EXPECT_EQ(paragraphs[2 + p].break_note, blocks[0].paragraphs[p - 1].break_type) << p;
}

namespace {

using idml::proxy::StoryRun;
using idml::proxy::text_detail::FlatParagraph;
using idml::proxy::text_detail::FlatRun;

FlatParagraph paragraph_of(std::vector<std::string> texts) {
    FlatParagraph p;
    for (std::string& t : texts) {
        FlatRun r;
        r.text = std::move(t);
        p.runs.push_back(std::move(r));
    }
    return p;
}

struct Resolved {
    std::vector<idml::proxy::ResolvedParaAttrs> paragraphs;
    std::vector<StoryRun> runs;
    idml::proxy::StoryLayout layout;
};

// Resolution without a story part: no element is looked up, so only caller spans cut runs.
Resolved resolve_unbound(const std::vector<FlatParagraph>& blocks,
                         const std::vector<idml::proxy::StyleSpan>* spans, std::uint64_t first = 0,
                         std::uint64_t end = 100) {
    static fx::Doc doc;
    Resolved r;
    idml::proxy::resolve_story_runs(*doc.model, -1, blocks, 0, r.paragraphs, r.runs, &r.layout,
                                    true, spans, first, end);
    return r;
}

std::vector<std::string> texts_of(const std::vector<StoryRun>& runs) {
    std::vector<std::string> out;
    for (const StoryRun& run : runs) out.push_back(run.text + "|" + run.style_override);
    return out;
}

}  // namespace

TEST(StoryRuns, CallerSpansCutRunsClippedToEachParagraph) {
    struct Case {
        const char* what;
        std::vector<FlatParagraph> blocks;
        std::vector<idml::proxy::StyleSpan> spans;
        std::vector<std::string> expected;  // text|override per run
    };
    const std::vector<Case> cases = {
        {"a span from inside the first paragraph into the second is clipped to each",
         {paragraph_of({"ab"}), paragraph_of({"cd"})},
         {{1, 4, "S"}},
         {"a|", "b\n|S", "c|S", "d|"}},
        {"a span over a paragraph's line feed only cuts nothing",
         {paragraph_of({"ab"}), paragraph_of({"cd"})},
         {{2, 3, "S"}},
         {"ab\n|", "cd|"}},
        {"a run cut in three", {paragraph_of({"abcdef"})}, {{2, 4, "S"}}, {"ab|", "cd|S", "ef|"}},
        {"an empty middle paragraph keeps its line feed, an empty last one yields nothing",
         {paragraph_of({"ab"}), paragraph_of({}), paragraph_of({})},
         {},
         {"ab\n|", "\n|"}},
        {"spans with an empty style name are ignored",
         {paragraph_of({"abc"})},
         {{0, 2, ""}},
         {"abc|"}},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve_unbound(c.blocks, &c.spans);
        EXPECT_EQ(texts_of(r.runs), c.expected) << c.what;
        EXPECT_EQ(r.paragraphs.size(), c.blocks.size()) << c.what;
    }
}

TEST(StoryRuns, ACutRunKeepsOpeningElementsFirstAndClosingElementsLast) {
    FlatParagraph p = paragraph_of({"abcdef"});
    p.runs[0].anchors_before = {7};
    p.runs[0].anchors_after = {8};
    const std::vector<idml::proxy::StyleSpan> spans = {{2, 4, "S"}};
    const Resolved r = resolve_unbound({p}, &spans);
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[0].opening_elements, (std::vector<std::uint64_t>{7}));
    EXPECT_TRUE(r.runs[0].closing_elements.empty());
    EXPECT_TRUE(r.runs[1].opening_elements.empty() && r.runs[1].closing_elements.empty());
    EXPECT_TRUE(r.runs[2].opening_elements.empty());
    EXPECT_EQ(r.runs[2].closing_elements, (std::vector<std::uint64_t>{8}));
    EXPECT_EQ(r.runs[1].offset_in_source, 2u);
    EXPECT_EQ(r.runs[2].offset_in_source, 4u);
    EXPECT_EQ(r.layout.span_overrides, 1u);
}

TEST(StoryRuns, BlockRangeIsClippedAndPlacesCallerSpansAfterEarlierRuns) {
    const std::vector<FlatParagraph> blocks = {paragraph_of({"ab"}), paragraph_of({"cd"}),
                                               paragraph_of({"ef"})};
    // Only the last two: the runs start at offset 0 of this call, so the span at story offset
    // 1 falls in "cd".
    const std::vector<idml::proxy::StyleSpan> spans = {{1, 2, "S"}};
    const Resolved r = resolve_unbound(blocks, &spans, 1, 1000);
    EXPECT_EQ(texts_of(r.runs), (std::vector<std::string>{"c|", "d\n|S", "ef|"}));
    EXPECT_EQ(r.paragraphs.size(), 2u);
    EXPECT_EQ(r.runs.front().paragraph, 1u);
}

namespace {

std::string nested_colon(const std::string& style) {
    return "<ListItem type=\"record\"><AppliedCharacterStyle type=\"object\">" + style +
           "</AppliedCharacterStyle><Delimiter type=\"string\">:</Delimiter></ListItem>";
}
std::string grep_for(const std::string& style, const std::string& expression) {
    return "<ListItem type=\"record\"><AppliedCharacterStyle type=\"object\">" + style +
           "</AppliedCharacterStyle><GrepExpression type=\"string\">" + expression +
           "</GrepExpression></ListItem>";
}

// A story of one paragraph with a nested style through ":" and a GREP style on "b:c", over
// two runs that differ only in their text; their attributes are written as source text the
// reader keeps byte for byte.
struct StyledStory {
    fx::Doc doc;
    idml::StoryModel story;
    std::vector<idml::proxy::text_detail::FlatBlock> blocks;
    StyledStory()
        : doc(fx::with(
              "Stories/Story_u1.xml",
              std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                  "><Story Self=\"u1\">"
                  "<ParagraphStyleRange><Properties><AllNestedStyles type=\"list\">" +
                  nested_colon("CharacterStyle/N") +
                  "</AllNestedStyles><AllGREPStyles type=\"list\">" +
                  grep_for("CharacterStyle/G", "b:c") +
                  "</AllGREPStyles></Properties>"
                  "<CharacterStyleRange PointSize = \"12\"><Content>ab:cd</Content>"
                  "</CharacterStyleRange><CharacterStyleRange PointSize = \"12\"><Content>ef"
                  "</Content></CharacterStyleRange></ParagraphStyleRange></Story>"
                  "</idPkg:Story>\n")) {
        story = doc.model->story_by_self("u1");
        idml::StoryLedger ledger;
        blocks = idml::proxy::text_detail::flatten_blocks(*story.node(), ledger);
    }
    Resolved resolve(const std::vector<idml::proxy::StyleSpan>* spans) {
        Resolved r;
        idml::proxy::resolve_story_runs(*doc.model, story.part, blocks.at(0).paragraphs, 0,
                                        r.paragraphs, r.runs, &r.layout, true, spans);
        return r;
    }
};

}  // namespace

TEST(StoryRuns, GrepOverNestedOverCallerSpansOnTheSameBytes) {
    StyledStory s;
    ASSERT_EQ(s.blocks.size(), 1u);
    // Caller span over "b:cde": nested owns "ab:", GREP "b:c", the caller what is left.
    const std::vector<idml::proxy::StyleSpan> spans = {{1, 6, "CharacterStyle/S"}};
    const Resolved r = s.resolve(&spans);
    EXPECT_EQ(texts_of(r.runs),
              (std::vector<std::string>{"a|CharacterStyle/N", "b:c|CharacterStyle/G",
                                        "d|CharacterStyle/S", "e|CharacterStyle/S", "f|"}));
    EXPECT_EQ(r.layout.nested_overrides, 1u);
    EXPECT_EQ(r.layout.grep_overrides, 1u);
    EXPECT_EQ(r.layout.span_overrides, 2u);
}

TEST(StoryRuns, RangesThatReadTheSameCostOneMemoMiss) {
    StyledStory s;
    const Resolved r = s.resolve(nullptr);
    ASSERT_FALSE(r.runs.empty());
    // The two ranges share one context: the paragraph's size lookup misses once and the pieces
    // without an override hit it.
    EXPECT_GE(r.layout.attr_lookups, r.runs.size() + 2);
    EXPECT_EQ(r.layout.paragraph_attr_misses, 1u);
    // One miss for no override, one each for N and G.
    EXPECT_EQ(r.layout.text_attr_misses, 3u);
}

// An edited attribute keeps its source bytes; the memo must see its new value when the story
// is resolved again with the memo it kept.
TEST(StoryRuns, AnEditedRangeResolvesAfreshThroughAKeptMemo) {
    StyledStory s;
    idml::proxy::StyleMemo kept;
    const idml::proxy::DesignatedMemoSwap lend(&kept);
    const auto size_of_last_run = [&] {
        const Resolved r = s.resolve(nullptr);
        return r.runs.back().attrs.point_size;
    };
    EXPECT_EQ(size_of_last_run(), 12);
    const std::uint64_t second = s.blocks[0].paragraphs[0].runs.back().character_range;
    ASSERT_TRUE(s.doc.commit([&](idml::PackageTransaction& t) {
        t.set_attr(s.story.part, second, "PointSize", std::string("14"));
    }));
    EXPECT_EQ(size_of_last_run(), 14);
    EXPECT_FALSE(kept.run_attrs.empty());
}

TEST(StoryRuns, ACompositeFontSplitsARunAtByteOffsetsOfItsEntries) {
    auto parts = fx::default_parts();
    parts["Resources/Fonts.xml"] =
        std::string(fx::kDecl) + "<idPkg:Fonts " + fx::kNs +
        " DOMVersion=\"19.0\">"
        "<CompositeFont Self=\"CompositeFont/c1\" Name=\"$ID/Mixed\">"
        "<CompositeFontEntry Self=\"e1\" Name=\"$ID/Kanji\" AppliedFont=\"Serif\" "
        "RelativeSize=\"90\"/><CompositeFontEntry Self=\"e2\" Name=\"$ID/Alphabetic\" "
        "AppliedFont=\"Sans\"/></CompositeFont></idPkg:Fonts>\n";
    parts["Stories/Story_u1.xml"] =
        std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
        "><Story Self=\"u1\">"
        "<ParagraphStyleRange><CharacterStyleRange AppliedFont=\"Mixed\"><Content>ab"
        "\xE6\xBC\xA2\xE5\xAD\x97</Content></CharacterStyleRange></ParagraphStyleRange></Story>"
        "</idPkg:Story>\n";
    fx::Doc doc(parts);
    const idml::StoryModel story = doc.model->story_by_self("u1");
    idml::StoryLedger ledger;
    const auto blocks = idml::proxy::text_detail::flatten_blocks(*story.node(), ledger);
    Resolved r;
    idml::proxy::resolve_story_runs(*doc.model, story.part, blocks.at(0).paragraphs, 0,
                                    r.paragraphs, r.runs, &r.layout, true, nullptr);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].text, "ab");
    EXPECT_EQ(r.runs[0].offset_in_source, 0u);
    EXPECT_EQ(r.runs[0].attrs.composite_component_font, "Sans");
    EXPECT_EQ(r.runs[1].text, "\xE6\xBC\xA2\xE5\xAD\x97");
    EXPECT_EQ(r.runs[1].offset_in_source, 2u);
    EXPECT_EQ(r.runs[1].attrs.composite_component_font, "Serif");
    EXPECT_EQ(r.runs[1].attrs.composite_relative_size, 90);
    EXPECT_EQ(r.layout.composite_overrides, 2u);
}

namespace {

// Package parts holding one story u1 of the given body.
auto story_u1(const std::string& body) {
    return fx::with("Stories/Story_u1.xml", std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                                                "><Story Self=\"u1\">" + body +
                                                "</Story></idPkg:Story>\n");
}

// Every paragraph of story u1's first segment, resolved through its part.
Resolved resolve_story_u1(fx::Doc& doc, std::uint64_t paragraph_base) {
    const idml::StoryModel story = doc.model->story_by_self("u1");
    idml::StoryLedger ledger;
    const auto blocks = idml::proxy::text_detail::flatten_blocks(*story.node(), ledger);
    Resolved r;
    idml::proxy::resolve_story_runs(*doc.model, story.part, blocks.at(0).paragraphs,
                                    paragraph_base, r.paragraphs, r.runs, &r.layout, true,
                                    nullptr);
    return r;
}

}  // namespace

TEST(StoryRuns, RunsCarryTheirStylesConditionsAndLocalFormatting) {
    fx::Doc doc(story_u1(
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Em\" "
        "AppliedConditions=\"Condition/Draft\" PointSize=\"9\"><Content>ab</Content>"
        "</CharacterStyleRange><CharacterStyleRange AppliedConditions=\"\"><Content>c</Content>"
        "</CharacterStyleRange></ParagraphStyleRange>"));
    const Resolved r = resolve_story_u1(doc, 5);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].paragraph_style, "ParagraphStyle/Body");
    EXPECT_EQ(r.runs[0].character_style, "CharacterStyle/Em");
    EXPECT_TRUE(r.runs[0].has_conditions);
    EXPECT_TRUE(r.runs[0].run_local);
    EXPECT_FALSE(r.runs[0].paragraph_local);
    EXPECT_EQ(r.runs[0].paragraph, 5u);
    EXPECT_EQ(r.runs[0].attrs.point_size, 9);
    EXPECT_FALSE(r.runs[1].has_conditions);  // an empty list applies no condition
    EXPECT_TRUE(r.runs[1].character_style.empty());
    EXPECT_FALSE(r.runs[1].ends_paragraph);  // the story's last run has no line feed
}

TEST(StoryRuns, ResolvedAttributesCarryTheLocalFormattingOfParagraphAndRun) {
    fx::Doc doc(story_u1(
        "<ParagraphStyleRange Justification=\"CenterAlign\">"
        "<CharacterStyleRange PointSize=\"9\"><Content>ab</Content></CharacterStyleRange>"
        "<CharacterStyleRange><Content>c</Content><Br/></CharacterStyleRange>"
        "</ParagraphStyleRange><ParagraphStyleRange>"
        "<CharacterStyleRange><Br/></CharacterStyleRange>"
        "<CharacterStyleRange PointSize=\"9\"><Content>d</Content></CharacterStyleRange>"
        "</ParagraphStyleRange>"));
    const Resolved r = resolve_story_u1(doc, 0);
    struct Row {
        std::string text;
        bool paragraph_local, run_local;
    };
    const std::vector<Row> rows = {
        {"ab", true, true}, {"c\n", true, false}, {"\n", false, false}, {"d", false, true}};
    ASSERT_EQ(r.runs.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(r.runs[i].text, rows[i].text);
        EXPECT_EQ(r.runs[i].paragraph_local, rows[i].paragraph_local);
        EXPECT_EQ(r.runs[i].attrs.paragraph_override, rows[i].paragraph_local);
        EXPECT_EQ(r.runs[i].run_local, rows[i].run_local);
        EXPECT_EQ(r.runs[i].attrs.character_override, rows[i].run_local);
    }
}
