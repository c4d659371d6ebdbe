// The paragraph memo's bookkeeping: the text hash, the generation sweep and reset, the stored
// line form and its way back, and the resume point of a run-list composition.
#include "text/composer/paragraph_memo.h"

#include <gtest/gtest.h>

#include <limits>

#include "text/composer/resume_point.h"

namespace {

void use(svgscene::AreaParaMemo& memo, std::uint64_t key, std::size_t bytes) {
    svgscene::MemoStore& s = *memo.store;
    auto [it, added] = s.entries.try_emplace(key);
    if (added) {
        it->second.bytes = bytes;
        s.total_bytes += bytes;
    }
    it->second.last_use = s.generation;
}

}  // namespace

TEST(ParagraphMemo, TextHash) {
    EXPECT_EQ(svgscene::text_hash(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(svgscene::text_hash("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(svgscene::text_hash("foobar"), 0x85944171f73967e8ULL);
    EXPECT_NE(svgscene::text_hash(std::string("a\0b", 3)), svgscene::text_hash("ab"));
    // The map buckets a key by the hash of its eight bytes, low byte first.
    const std::uint64_t key = 0x0807060504030201ULL;
    EXPECT_EQ(svgscene::MemoKeyHash{}(key),
              static_cast<std::size_t>(svgscene::text_hash("\x01\x02\x03\x04\x05\x06\x07\x08")));
}

TEST(ParagraphMemo, GenerationSweep) {
    svgscene::AreaParaMemo memo;
    svgscene::memo_sweep(memo);  // right after a fresh store: nothing to evict
    EXPECT_EQ(memo.store->evictions, 0u);
    use(memo, 1, 100);  // used in generation 1
    use(memo, 2, 50);
    svgscene::memo_sweep(memo);  // to 2: both survive
    EXPECT_EQ(memo.entries_snapshot, 2u);
    use(memo, 2, 50);            // 2 used in generation 2
    svgscene::memo_sweep(memo);  // to 3: 1 goes
    EXPECT_EQ(memo.store->entries.count(1), 0u);
    EXPECT_EQ(memo.store->entries.count(2), 1u);
    EXPECT_EQ(memo.store->evictions, 1u);
    EXPECT_EQ(memo.store->total_bytes, 50u);
    EXPECT_EQ(memo.bytes_snapshot, 50u);
    EXPECT_EQ(memo.store->sweeps, 3u);
    svgscene::memo_sweep(memo);  // to 4: 2 goes
    EXPECT_TRUE(memo.store->entries.empty());
    EXPECT_EQ(memo.store->total_bytes, 0u);

    use(memo, 7, 10);
    svgscene::memo_reset(memo);
    EXPECT_TRUE(memo.store->entries.empty());
    EXPECT_EQ(memo.entries_snapshot, 0u);
    svgscene::memo_sweep(memo);
    EXPECT_EQ(memo.store->evictions, 0u);
}

TEST(PreparedParagraph, LinesRoundTripRelativeToTheParagraph) {
    std::vector<svgscene::ComposedLine> lines(2);
    lines[0] = {4, true, false, 100, 110, 109, 2, 12.5, 10, 12, 0, 200, false, false, 0, "1.", 3,
                "end"};
    lines[1] = {4, false, true, 110, 125, 125, 3, 24.5, 10, 12, 0, 200, true, true, 1, "", 0, ""};
    const std::string text = std::string(100, 'x') + "0123456789" + "ab\xC2\xAD" "cdefghijklm";
    svgscene::PreparedParagraph carried;
    carried.carried = 7;
    carried.carried_b = 9;
    carried.area_index = 2;
    const svgscene::CompositionCounters at_start = {1, 2, 3, 4, 5, 6, 7};
    const svgscene::CompositionCounters now = {1, 5, 3, 4, 9, 6, 8};
    const svgscene::PreparedParagraph p = svgscene::fill_prepared_paragraph(
        carried, lines, 100, text, 100, 125, now, at_start);
    EXPECT_TRUE(p.prepared);
    EXPECT_TRUE(p.soft_hyphen);
    EXPECT_EQ(p.carried, 7u);
    EXPECT_EQ(p.carried_b, 9u);
    EXPECT_EQ(p.area_index, 2u);
    EXPECT_EQ(p.counters, (svgscene::CompositionCounters{0, 3, 0, 0, 4, 0, 1}));
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[1], (svgscene::PreparedLine{10, 25, 25, 3, 1, false, true, true}));

    // The soft hyphen lies before the scanned range, or past its end: not seen.
    EXPECT_FALSE(svgscene::fill_prepared_paragraph({}, lines, 100, text, 113, 125, now, now)
                     .soft_hyphen);
    EXPECT_FALSE(svgscene::fill_prepared_paragraph({}, lines, 100, text, 100, 112, now, now)
                     .soft_hyphen);

    const svgscene::ComposedLine back = svgscene::prepared_to_line(4, 100, p.lines[0]);
    EXPECT_EQ(back.paragraph, 4u);
    EXPECT_EQ(back.start, 100u);
    EXPECT_EQ(back.next_start, 110u);
    EXPECT_EQ(back.content_end, 109u);
    EXPECT_EQ(back.word_count, 2u);
    EXPECT_TRUE(back.first_in_paragraph);
    EXPECT_EQ(back.baseline, 0);
    EXPECT_EQ(back.marker_text, "");
}

TEST(ResumePoint, EarlierAreasMoveTheOffset) {
    std::vector<svgscene::AreaRunsReflow::AreaResult> areas(3);
    areas[0].start = 10;
    areas[0].available = 90;
    areas[0].reflow.overflow_offset = 30;  // consumed 30
    areas[1].start = 40;
    areas[1].available = 60;
    areas[1].reflow.overflow_offset = 0;  // consumed nothing: keeps the carried value
    areas[2].start = 40;
    areas[2].available = 60;
    areas[2].reflow.overflow_offset = 100;
    std::vector<svgscene::AreaAttrs> attrs(3);
    attrs[0].value_b = 5;
    attrs[1].value_b = 6;
    attrs[2].value_b = 7;

    svgscene::AreaRunsOptions r = svgscene::resume_point(areas, attrs, 0, nullptr);
    EXPECT_EQ(r.start_offset, 10u);
    EXPECT_EQ(r.carried_page, 0);
    EXPECT_EQ(r.unchanged_from, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(r.first_area, 0u);
    r = svgscene::resume_point(areas, attrs, 2, nullptr);
    EXPECT_EQ(r.start_offset, 40u);
    EXPECT_EQ(r.carried_page, 5);
    r = svgscene::resume_point(areas, attrs, 9, nullptr);
    EXPECT_EQ(r.start_offset, 100u);
    EXPECT_EQ(r.carried_page, 7);

    svgscene::AreaRunsOptions earlier;
    earlier.start_offset = 3;
    earlier.carried_page = 11;
    r = svgscene::resume_point(areas, attrs, 0, &earlier);
    EXPECT_EQ(r.start_offset, 3u);
    EXPECT_EQ(r.carried_page, 11);
    EXPECT_TRUE(r.previous_starts.empty());
    EXPECT_FALSE(r.stop_hook);
    r = svgscene::resume_point({}, {}, 4, nullptr);
    EXPECT_EQ(r.start_offset, 0u);
}
