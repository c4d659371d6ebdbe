// Assembling a story layout from streamed chunks: the head chunk takes its layout over, later
// chunks must follow what the layout already holds, and a refused chunk changes nothing.
#include "text/layout/story_layout_chunk.h"

#include <gtest/gtest.h>

using idml::proxy::CellSpan;
using idml::proxy::StoryLayout;
using idml::proxy::StoryLayoutChunk;

namespace {

std::shared_ptr<StoryLayout> head_layout(const std::string& self, std::size_t cells) {
    auto head = std::make_shared<StoryLayout>();
    head->story_self = self;
    head->text = "abc";
    head->cells.resize(cells);
    head->frames.resize(1);
    head->cell_spans.resize(cells);
    return head;
}

StoryLayoutChunk chunk(const std::string& self, std::uint64_t first, std::uint64_t end,
                       std::uint64_t frames_before, std::size_t frames) {
    StoryLayoutChunk c;
    c.story_self = self;
    c.first_cell = first;
    c.end_cell = end;
    c.frames_before = frames_before;
    c.frames.resize(frames);
    c.cell_spans.assign(end > first ? end - first : 0, CellSpan{true, 0, 1});
    return c;
}

}  // namespace

TEST(StoryLayoutChunk, HeadThenFollowingChunksAssembleTheLayout) {
    StoryLayout layout;
    StoryLayoutChunk head = chunk("u1", 0, 2, 0, 1);
    head.head = head_layout("u1", 4);
    ASSERT_TRUE(append_chunk(layout, head));
    EXPECT_EQ(layout.story_self, "u1");
    EXPECT_FALSE(layout.complete);
    EXPECT_EQ(layout.text, "abc");
    EXPECT_EQ(layout.cell_spans.size(), 2u);
    EXPECT_EQ(layout.frames.size(), 1u);  // the head's own frames are dropped for the chunk's

    ASSERT_TRUE(append_chunk(layout, chunk("u1", 2, 4, 1, 2)));
    EXPECT_EQ(layout.cell_spans.size(), 4u);
    EXPECT_EQ(layout.frames.size(), 3u);
}

TEST(StoryLayoutChunk, RefusedChunksLeaveTheLayoutUnchanged) {
    struct Case {
        const char* what;
        bool with_head;
        StoryLayoutChunk chunk;
    };
    StoryLayoutChunk other_head = chunk("u1", 0, 2, 0, 1);
    other_head.head = head_layout("u9", 4);
    StoryLayoutChunk head_again = chunk("u1", 2, 3, 1, 1);
    head_again.head = head_layout("u1", 4);
    StoryLayoutChunk short_spans = chunk("u1", 2, 4, 1, 1);
    short_spans.cell_spans.pop_back();
    const std::vector<Case> cases = {
        {"a head whose Self differs from its layout's", false, other_head},
        {"a chunk without a head into an empty layout", false, chunk("u1", 0, 2, 0, 1)},
        {"a second head", true, head_again},
        {"another story", true, chunk("u2", 2, 4, 1, 1)},
        {"frames missing before it", true, chunk("u1", 2, 4, 0, 1)},
        {"a first cell that is not the span count", true, chunk("u1", 3, 4, 1, 1)},
        {"an empty range", true, chunk("u1", 2, 2, 1, 1)},
        {"cells beyond the layout's", true, chunk("u1", 2, 5, 1, 1)},
        {"too few spans", true, short_spans},
    };
    for (const Case& c : cases) {
        StoryLayout layout;
        if (c.with_head) {
            StoryLayoutChunk head = chunk("u1", 0, 2, 0, 1);
            head.head = head_layout("u1", 4);
            ASSERT_TRUE(append_chunk(layout, head));
        }
        const std::size_t spans = layout.cell_spans.size();
        const std::size_t frames = layout.frames.size();
        EXPECT_FALSE(append_chunk(layout, c.chunk)) << c.what;
        EXPECT_EQ(layout.cell_spans.size(), spans) << c.what;
        EXPECT_EQ(layout.frames.size(), frames) << c.what;
    }
}
