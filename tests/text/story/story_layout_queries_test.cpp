// Story layout queries: frames by Self, frame offsets, which run, paragraph and Content place an
// offset falls on (run boundaries, breaks, markers, the last frame's end), and decoded Content
// offsets mapped into raw XML text.
#include "text/story/story_layout_queries.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;
using idml::proxy::locate_story_offset;
using idml::proxy::raw_content_offset;
using idml::proxy::StoryRun;
using idml::proxy::StoryLayout;

namespace {

StoryRun run(const std::string& text, std::uint64_t paragraph, std::uint64_t content,
                bool trailing_break = false) {
    StoryRun r;
    r.text = text;
    r.paragraph = paragraph;
    r.paragraph_range = 100 + paragraph;
    r.character_range = 200 + content;
    r.content = content;
    r.ends_paragraph = trailing_break;
    if (trailing_break) r.break_node = 300 + paragraph;
    return r;
}

StoryLayout layout_of(std::vector<StoryRun> runs) {
    StoryLayout layout;
    std::uint64_t at = 0;
    for (const StoryRun& r : runs) {
        layout.run_starts.push_back(at);
        layout.text += r.text;
        at += r.length();
    }
    layout.run_starts.push_back(at);
    layout.runs = std::move(runs);
    return layout;
}

idml::proxy::FrameLayout frame(const std::string& self, std::uint64_t start,
                               std::uint64_t length) {
    idml::proxy::FrameLayout f;
    f.frame_self = self;
    f.text_start = start;
    f.frame_text.assign(length, 'x');
    return f;
}

}  // namespace

TEST(StoryLayoutQueries, FrameIndexAndFrameOffsets) {
    StoryLayout layout;
    layout.frames = {frame("a", 0, 10), frame("b", 10, 5), frame("b", 15, 0)};
    EXPECT_EQ(layout.frame_index("a"), 0u);
    EXPECT_EQ(layout.frame_index("b"), 1u);
    EXPECT_EQ(layout.frame_index("zz"), 3u);
    EXPECT_EQ(layout.frame_index(""), 3u);

    std::uint64_t out = 99;
    EXPECT_TRUE(layout.story_offset(1, 5, out));
    EXPECT_EQ(out, 15u);
    EXPECT_TRUE(layout.story_offset(0, 0, out));
    EXPECT_EQ(out, 0u);
    out = 99;
    EXPECT_FALSE(layout.story_offset(1, 6, out));
    EXPECT_FALSE(layout.story_offset(3, 0, out));
    EXPECT_EQ(out, 99u);
    EXPECT_TRUE(layout.story_offset(2, 0, out));
    EXPECT_EQ(out, 15u);
}

TEST(StoryLayoutQueries, LocateRefusesLayoutsWithoutRuns) {
    fx::Doc doc;
    StoryLayout empty;
    EXPECT_FALSE(locate_story_offset(*doc.model, empty, 0).ok);
    StoryLayout short_starts = layout_of({run("ab", 0, 1)});
    short_starts.run_starts.pop_back();
    EXPECT_FALSE(locate_story_offset(*doc.model, short_starts, 1).ok);
}

TEST(StoryLayoutQueries, RunBoundariesBreaksAndClamping) {
    fx::Doc doc;
    // "ab" | "cd\n" (ends paragraph 0) | "ef": offsets 0-1, 2-4, 5-6.
    StoryLayout layout = layout_of({run("ab", 0, 1), run("cd\n", 0, 2, true), run("ef", 1, 3)});
    struct Case {
        std::uint64_t offset;
        std::uint64_t run, paragraph, content_offset;
        bool at_break;
    } cases[] = {
        {0, 0, 0, 0, false},  // no run starts before 0: the first run with text
        {1, 0, 0, 1, false},
        {2, 0, 0, 2, false},  // a boundary belongs to the earlier run
        {3, 1, 0, 1, false},
        {4, 1, 0, 2, true},   // on the paragraph's break
        {5, 2, 1, 0, false},  // past the break: the next run
        {7, 2, 1, 2, false},
        {99, 2, 1, 2, false},  // clamped to the text length
    };
    for (const Case& c : cases) {
        const auto pos = locate_story_offset(*doc.model, layout, c.offset);
        SCOPED_TRACE(c.offset);
        ASSERT_TRUE(pos.ok);
        EXPECT_EQ(pos.offset, std::min<std::uint64_t>(c.offset, 7));
        EXPECT_EQ(pos.run, c.run);
        EXPECT_EQ(pos.paragraph, c.paragraph);
        EXPECT_EQ(pos.paragraph_range, 100 + c.paragraph);
        EXPECT_EQ(pos.content_offset, c.content_offset);
        EXPECT_EQ(pos.at_break, c.at_break);
        EXPECT_EQ(pos.break_node, c.at_break ? 300u : 0u);
        EXPECT_FALSE(pos.in_frame);
    }
}

TEST(StoryLayoutQueries, ABreakRunMovesItsEndToTheNextRun) {
    fx::Doc doc;
    // The Part's case: a three-byte first run whose last byte is the break.
    StoryLayout layout = layout_of({run("ab\n", 0, 1, true), run("cd", 1, 2)});
    const auto pos = locate_story_offset(*doc.model, layout, 3);
    EXPECT_EQ(pos.run, 1u);
    EXPECT_EQ(pos.content_offset, 0u);
    // Without the break the offset stays in the first run.
    StoryLayout plain = layout_of({run("ab", 0, 1), run("cd", 0, 2)});
    const auto p2 = locate_story_offset(*doc.model, plain, 2);
    EXPECT_EQ(p2.run, 0u);
    EXPECT_EQ(p2.content_offset, 2u);
}

TEST(StoryLayoutQueries, MarkerRunsReportFootnotesAndAnchoredItems) {
    fx::Doc doc;
    StoryRun note = run("\xEF\xB7\x90", 0, 0);
    note.footnote = 77;
    StoryRun anchor = run("\xEF\xB7\x91", 0, 0);
    anchor.anchored_item = 88;
    StoryLayout layout = layout_of({run("a", 0, 1), note, anchor, run("z", 0, 2)});
    // Offset 2 lies inside the footnote marker [1, 4).
    auto pos = locate_story_offset(*doc.model, layout, 2);
    EXPECT_EQ(pos.run, 1u);
    EXPECT_TRUE(pos.has_footnote);
    EXPECT_EQ(pos.footnote, 77u);
    EXPECT_FALSE(pos.has_anchored);
    EXPECT_EQ(pos.content, 0u);
    pos = locate_story_offset(*doc.model, layout, 5);
    EXPECT_TRUE(pos.has_anchored);
    EXPECT_EQ(pos.anchored_item, 88u);
    // The end of the anchor marker belongs to it as a boundary, but lies outside it.
    pos = locate_story_offset(*doc.model, layout, 7);
    EXPECT_EQ(pos.run, 2u);
    EXPECT_FALSE(pos.has_anchored);
}

TEST(StoryLayoutQueries, FramesHoldOffsetsAndTheLastFrameTakesTheStoryEnd) {
    fx::Doc doc;
    StoryLayout layout = layout_of({run("abcdefghij", 0, 1)});
    layout.frames = {frame("f1", 0, 4), frame("f2", 4, 6)};
    struct Case {
        std::uint64_t offset;
        bool in_frame;
        std::uint64_t frame, frame_offset;
    } cases[] = {{0, true, 0, 0}, {3, true, 0, 3}, {4, true, 1, 0}, {9, true, 1, 5},
                 {10, true, 1, 6}};
    for (const Case& c : cases) {
        const auto pos = locate_story_offset(*doc.model, layout, c.offset);
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(pos.in_frame, c.in_frame);
        EXPECT_EQ(pos.frame, c.frame);
        EXPECT_EQ(pos.frame_offset, c.frame_offset);
    }
    // When the last frame ends early, the story's end lies in no frame.
    layout.frames = {frame("f1", 0, 4), frame("f2", 4, 3)};
    EXPECT_FALSE(locate_story_offset(*doc.model, layout, 10).in_frame);
    // An end that is not the last frame's belongs to the next frame.
    const auto pos = locate_story_offset(*doc.model, layout, 4);
    EXPECT_EQ(pos.frame, 1u);
}

TEST(StoryLayoutQueries, RawContentOffsetCountsReferencesAsTheirText) {
    const std::string raw = "a&amp;b";
    EXPECT_EQ(raw_content_offset(raw, 0), 0u);
    EXPECT_EQ(raw_content_offset(raw, 1), 1u);
    EXPECT_EQ(raw_content_offset(raw, 2), 6u);
    EXPECT_EQ(raw_content_offset(raw, 3), 7u);
    EXPECT_EQ(raw_content_offset(raw, 9), 7u);
    EXPECT_EQ(raw_content_offset("", 4), 0u);
    // A multi-byte decoded reference: a position inside it maps to its first byte.
    const std::string euro = "x&#8364;y";  // the euro sign decodes to three bytes
    EXPECT_EQ(raw_content_offset(euro, 1), 1u);
    EXPECT_EQ(raw_content_offset(euro, 2), 1u);
    EXPECT_EQ(raw_content_offset(euro, 3), 1u);
    EXPECT_EQ(raw_content_offset(euro, 4), 8u);
    // No ";" within the next 11 bytes, and an unknown name: ordinary bytes.
    EXPECT_EQ(raw_content_offset("&abcdefghijkl;", 2), 2u);
    EXPECT_EQ(raw_content_offset("&zz;q", 2), 2u);
    EXPECT_EQ(raw_content_offset("a&", 2), 2u);
}

TEST(StoryLayoutQueries, RawOffsetsComeFromTheContentElement) {
    const std::string story = std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                              ">\n<Story Self=\"u1\"><ParagraphStyleRange Self=\"p\">"
                              "<CharacterStyleRange Self=\"c\"><Content>a&amp;b&lt;c</Content>"
                              "</CharacterStyleRange></ParagraphStyleRange></Story>\n"
                              "</idPkg:Story>\n";
    fx::Doc doc(fx::with("Stories/Story_u1.xml", story));
    const int part = doc.part("Stories/Story_u1.xml");
    const svgscene::Node* range = doc.model->resolve(doc.model->find_self("c"));
    ASSERT_NE(range, nullptr);
    const svgscene::Node* content = svgscene::Node::first_element_child(range);
    ASSERT_NE(content, nullptr);

    StoryLayout layout = layout_of({run("a&b<c", 0, content->nid)});
    layout.story_part = static_cast<std::uint32_t>(part);
    EXPECT_EQ(locate_story_offset(*doc.model, layout, 2).raw_content_offset, 6u);
    EXPECT_EQ(locate_story_offset(*doc.model, layout, 4).raw_content_offset, 11u);
    // Without a story part the raw offset is not looked up.
    layout.story_part = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(locate_story_offset(*doc.model, layout, 4).raw_content_offset, 0u);
}
