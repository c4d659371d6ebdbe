// Block run resolution: one record per paragraph and run, line feeds on the run that ends each
// paragraph but the block's last (an empty paragraph gets a run for it), break notes moved on.
#include "text/layout/block_runs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/idml/model/model_test_package.h"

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
    idml::proxy::resolve_block_runs(*doc.model, s.part, blocks[0], 2, paragraphs, runs);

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
        if (run.ends_paragraph) EXPECT_NE(run.break_node, 0u);
    }
    // The empty paragraph's line feed rides on a run of its own.
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(),
                            [](const idml::proxy::StoryRun& r) { return r.text == "\n"; }));
    EXPECT_EQ(paragraphs.back().break_note, "NextFrame");
    // A break type is the next paragraph's break note.
    for (std::size_t p = 1; p < count; ++p)
        EXPECT_EQ(paragraphs[2 + p].break_note, blocks[0].paragraphs[p - 1].break_type) << p;
}
