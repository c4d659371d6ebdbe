// Features of the horizontal area composer end to end with the font-free estimate: tabs with
// leaders, list markers, frame-grid snapping, hyphenation through the installed patterns, and
// the link to the paragraph preparer (serving it, reusing its records, refusing one broken for
// another geometry, composing a claimed paragraph and handing it back).
#include <gtest/gtest.h>

#include <cmath>

#include "text/composer/area_composer.h"
#include "text/composer/break_providers.h"
#include "text/composer/composer_switches.h"
#include "text/shaping/hyphenator.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

AreaReflow compose(const std::string& text, const AreaAttrs& attrs, AreaFrame frame = {0, 0, 200, 200},
                   ParaPrepIO* prep = nullptr) {
    return reflow_area_horizontal(text, frame, attrs, idml::proxy::estimate_area_measure(), nullptr,
                                  prep, nullptr);
}

AreaAttrs base() {
    AreaAttrs a;
    a.font.size = 10;
    a.leading = 12;
    return a;
}

// A preparer that answers the first paragraph with its record, or hands out one claim.
class FakePreparer : public ParagraphPreparer {
public:
    PreparedParagraph record;
    bool answer = false;
    bool hand_claim = false;
    std::size_t published = 0;

    const PreparedParagraph* take_prepared(std::uint64_t begin, std::uint64_t, std::size_t,
                                           PreparedParagraph** claim) override {
        if (hand_claim && claim) {
            *claim = &claimed;
            hand_claim = false;
            return nullptr;
        }
        return answer && begin == 0 ? &record : nullptr;  // the first paragraph's record
    }
    void publish_prepared(PreparedParagraph& r) override {
        EXPECT_EQ(&r, &claimed);
        ++published;
    }
    PreparedParagraph claimed;
};

}  // namespace

TEST(AreaComposerFeatures, TabsWithLeadersAndListMarkers) {
    AreaAttrs a = base();
    a.has_tab_interval = true;
    AreaParaOverride tabs;
    tabs.tab_stops = std::vector<AreaTabStop>{{150, 2, ".", "."}};
    AreaParaOverride list;
    list.list_marker = AreaListMarker{"1.", 20, false, "l"};
    a.para_overrides = {tabs, list};
    const AreaReflow r = compose("Item\t12\nfirst point", a);
    ASSERT_EQ(r.lines.size(), 2u);
    const auto& segments = r.lines[0].tab_segments;
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[1].anchor, "end");
    EXPECT_DOUBLE_EQ(segments[1].x, 150);
    EXPECT_EQ(segments[1].leader, ".");
    EXPECT_EQ(r.lines[1].marker_text, "1.");
    EXPECT_DOUBLE_EQ(r.lines[1].marker_x, 0);
    EXPECT_DOUBLE_EQ(r.lines[1].x, 20);
}

TEST(AreaComposerFeatures, FrameGridSnapsEveryLine) {
    AreaAttrs a = base();
    a.layout_grid = {true, 10, 15, 10, 1};  // baseline alignment, lines every 15
    const AreaReflow r = compose("aaaa bbbb cccc dddd", a, {0, 0, 30, 200});
    ASSERT_EQ(r.lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(r.lines[i].y, 8 + 15.0 * i) << i;
    EXPECT_EQ(r.counters.frame_grid_snaps, 4u);
}

TEST(AreaComposerFeatures, HyphenationThroughTheInstalledPatterns) {
    if (!install_pattern_hyphenation()) GTEST_SKIP() << "no hyphenation patterns here";
    AreaAttrs a = base();
    a.hyphenate = true;
    AreaParaOverride o;
    o.hyphen_language = "en";
    a.para_overrides = {o};
    const AreaReflow r = compose("the internationalization of typography", a, {0, 0, 80, 200});
    bool hyphenated = false;
    for (const AreaTspan& line : r.lines) {
        if (!line.hyphen_added) continue;
        hyphenated = true;
        EXPECT_EQ(line.text.back(), '-');
        EXPECT_LT(line.text_end, line.next_start + 1);
    }
    EXPECT_TRUE(hyphenated);
    set_area_hyphenator({});
}

TEST(AreaComposerFeatures, ServingAndReusingThePreparer) {
    const AreaAttrs a = base();
    const std::string text = "aaa bbb ccc ddd eee fff ggg hhh\nshort";
    const AreaFrame frame{0, 0, 60, 200};

    // Serving: the first paragraph's lines go into the slot and the call ends.
    PreparedParagraph slot;
    ParaPrepIO serve;
    serve.result = &slot;
    const AreaReflow served = compose(text, a, frame, &serve);
    EXPECT_TRUE(served.lines.empty());
    ASSERT_TRUE(slot.prepared);
    EXPECT_EQ(slot.line_width, 60);
    const AreaReflow plain = compose(text, a, frame);
    ASSERT_GE(plain.lines.size(), 3u);
    EXPECT_EQ(slot.lines.size(), plain.lines.size() - 1);
    EXPECT_EQ(served.overflow_offset, 0u);

    // Reusing it gives the same area; a record for a first-line extra one bit off is refused.
    FakePreparer preparer;
    preparer.record = slot;
    preparer.answer = true;
    ParaPrepIO link;
    link.preparer = &preparer;
    const std::uint64_t verified = verified_prepared_paragraphs();
    EXPECT_EQ(compose(text, a, frame, &link), plain);
    // Under OVRA_PREPARED_VERIFY the record is composed again and found equal.
    EXPECT_EQ(verified_prepared_paragraphs(), verified + (prepared_verify_enabled() ? 1 : 0));
    EXPECT_EQ(differing_prepared_paragraphs(), 0u);
    const std::uint64_t refused = refused_prepared_paragraphs();
    preparer.record.first_line_extra = std::nextafter(0.0, 1.0);
    preparer.record.lines.clear();  // would lose text if it were used
    EXPECT_EQ(compose(text, a, frame, &link), plain);
    EXPECT_EQ(refused_prepared_paragraphs(), refused + 1);

    // A claimed paragraph is composed here, filled and handed back.
    FakePreparer claiming;
    claiming.hand_claim = true;
    ParaPrepIO claim_link;
    claim_link.preparer = &claiming;
    claim_link.claim = true;
    claim_link.area_index = 7;
    EXPECT_EQ(compose(text, a, frame, &claim_link), plain);
    EXPECT_EQ(claiming.published, 1u);
    EXPECT_TRUE(claiming.claimed.prepared);
    EXPECT_EQ(claiming.claimed.area_index, 7u);
    EXPECT_EQ(claiming.claimed.lines, slot.lines);
}

}  // namespace svgscene

namespace svgscene {

TEST(AreaComposerFeatures, GridCharactersFoundRunByRun) {
    // Ten runs of 100 bytes; only run `fitted` (if any) fits characters into grid cells. The
    // composer asks for a font once per run, not once per character.
    const std::string text(1000, 'a');
    std::size_t fitted = 99;
    std::size_t font_questions = 0;
    AreaStyleHooks hooks;
    hooks.measure_range = [](std::size_t s, std::size_t e, const AreaFont&) {
        return 5.0 * static_cast<double>(e - s);
    };
    hooks.line_height = [](std::size_t, std::size_t, const AreaFont&) { return 10.0; };
    hooks.font_at = [&](std::size_t offset) {
        ++font_questions;
        AreaFont f;
        f.size = 10;
        f.jidori = offset / 100 == fitted ? 2 : 0;
        return f;
    };
    hooks.same_run = [](std::size_t s, std::size_t e) { return e <= s || s / 100 == (e - 1) / 100; };
    AreaAttrs a = base();
    a.layout_grid = {true, 10, 12, 10, 3};
    auto run = [&] {
        font_questions = 0;
        return reflow_area_horizontal(text, {0, 0, 10000, 100}, a,
                                      idml::proxy::estimate_area_measure(), &hooks, nullptr,
                                      nullptr);
    };
    AreaReflow r = run();
    EXPECT_EQ(r.counters.character_placements, 0u);
    EXPECT_LT(font_questions, 50u);

    fitted = 7;
    r = run();
    // Per-character placement is on; run 7's hundred characters share their cells as a group.
    EXPECT_EQ(r.counters.character_placements, 1000u);
    EXPECT_EQ(r.counters.grouped_runs, 1u);
}

}  // namespace svgscene

namespace svgscene {

TEST(AreaComposerFeatures, FitInterval) {
    // Baselines 8, 20, 32, ...: in a 30-high area two fit and the third overflows.
    ParaPrepIO link;
    (void)compose("aaaa bbbb cccc dddd", base(), {0, 0, 30, 30}, &link);
    EXPECT_DOUBLE_EQ(link.fit_low, 20);
    EXPECT_DOUBLE_EQ(link.fit_high, 32);

    // Beside an obstacle the result holds for this bottom only.
    AreaAttrs wrapped = base();
    wrapped.wrap_shapes = {{0, 0, 10, 10}};
    ParaPrepIO wrap_link;
    (void)compose("aaaa bbbb", wrapped, {0, 0, 100, 30}, &wrap_link);
    EXPECT_DOUBLE_EQ(wrap_link.fit_low, 30.01);
    EXPECT_GT(wrap_link.fit_high, 30.01);
    EXPECT_LT(wrap_link.fit_high, 30.0100001);
}

}  // namespace svgscene
