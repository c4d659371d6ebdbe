// Run handlers and batch iterators: collected and captured runs agree with the measured pen,
// a joined text is measured piece by piece, and optical kerning keeps within its reference gap.
#include "text/shaping/run_handlers.h"

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "tests/gfx/fixture_fonts.h"
#include "tests/gfx/font_test_config.h"
#include "text/shaping/batch_runs.h"
#include "text/shaping/optical_kerning.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

class RunHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        request_.family = "DejaVu Sans";
        request_.size = 30;
        font_ = engine_.font_for(request_);
    }
    void shape(const std::string& text, gfx::RunHandler& h, int level = -1) {
        engine_.shape_utf8(*engine_.thread_shaper(), text.data(), text.size(), font_, h, true,
                           nullptr, level, false);
    }
    TextEngine engine_;
    TextFont request_;
    gfx::Font font_;
};

TEST_F(RunHandlers, CollectedAndCapturedRunsAgreeWithTheMeasuredPen) {
    const std::string text = "Wave \xd7\xa9\xd7\x9c x";
    MeasuringRunHandler measuring(true, false, text.size());
    shape(text, measuring);
    CollectRunHandler collect;
    collect.pen = {5, 7};
    shape(text, collect);
    CapturingRunHandler capture(false);
    shape(text, capture);
    EXPECT_NEAR(collect.pen.x - 5, measuring.pen.x, 1e-4);
    EXPECT_NEAR(capture.advance.x, measuring.pen.x, 1e-4);
    ASSERT_EQ(collect.runs.size(), capture.runs.size());
    ASSERT_GE(collect.runs.size(), 3u);
    EXPECT_EQ(collect.runs.front().glyphs.front().x, 5.0f);
    EXPECT_EQ(collect.runs.front().glyphs.front().y, 7.0f);
    bool rtl = false;
    for (std::size_t i = 0; i < collect.runs.size(); ++i) {
        EXPECT_EQ(collect.runs[i].first_byte, std::size_t(capture.runs[i].first_byte));
        EXPECT_EQ(collect.runs[i].end_byte, std::size_t(capture.runs[i].end_byte));
        rtl |= (collect.runs[i].bidi_level & 1) != 0;
    }
    EXPECT_TRUE(rtl);
    EXPECT_EQ(measuring.cluster_positions().size(), text.size() - 2) << "one glyph per letter";
}

TEST_F(RunHandlers, BaselineBlobsCarryTheTextOfLeftToRightRuns) {
    const std::string text = "ab \xd7\xa9\xd7\x9c cd";
    BaselineRunHandler baseline(text.data(), text.size(), false);
    baseline.pen = {10, 20};
    shape(text, baseline);
    const auto blob = baseline.make_blob();
    ASSERT_TRUE(blob);
    // BiDi levels and scripts cut it into "ab ", the Hebrew, the space after it, "cd".
    ASSERT_EQ(blob->runs.size(), 4u);
    EXPECT_EQ(blob->runs[0].text, "ab ");
    EXPECT_EQ(blob->runs[0].clusters, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(blob->runs[0].positions[0].x, 10.0f);
    EXPECT_EQ(blob->runs[0].positions[0].y, 20.0f);
    EXPECT_TRUE(blob->runs[1].text.empty()) << "right to left: glyphs only";
    EXPECT_TRUE(blob->runs[1].clusters.empty());
    EXPECT_EQ(blob->runs[2].text, " ");
    EXPECT_EQ(blob->runs[3].text, "cd");
    EXPECT_EQ(blob->runs[3].clusters, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_NEAR(baseline.pen.x - 10, engine_.measure_text(text, request_, false).width, 1e-3);

    BaselineRunHandler glyphs_only(nullptr, 0, false);
    shape("xy", glyphs_only);
    const auto bare = glyphs_only.make_blob();
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->runs[0].text.empty());
    const std::string broken = "a\xff" "b";
    BaselineRunHandler invalid(broken.data(), broken.size(), false);
    shape(broken, invalid);
    EXPECT_TRUE(invalid.make_blob()->runs[0].text.empty()) << "bytes that are not UTF-8";
    BaselineRunHandler none(text.data(), text.size(), false);
    EXPECT_FALSE(none.make_blob());

    // Clusters outside the run's bytes are pinned to its ends.
    BaselineRunHandler direct(text.data(), text.size(), false);
    const gfx::RunHandler::RunInfo info{font_, 0, {12, 0}, 4, {1, 2}};
    gfx::RunHandler::Buffer b = direct.run_buffer(info);
    ASSERT_NE(b.clusters, nullptr);
    const std::uint32_t raw[4] = {0, 1, 2, 9};
    std::copy(raw, raw + 4, b.clusters);
    direct.commit_run_buffer(info);
    EXPECT_EQ(direct.make_blob()->runs[0].clusters, (std::vector<std::uint32_t>{0, 0, 1, 1}));
    EXPECT_EQ(direct.pen.x, 12.0f);
}

TEST_F(RunHandlers, BatchRunsNeverCrossAPiece) {
    const std::string joined = "abcd";
    const std::vector<std::size_t> starts = {0, 2};
    std::vector<std::unique_ptr<gfx::FontRunIterator>> fonts;
    std::vector<std::unique_ptr<gfx::ScriptRunIterator>> scripts;
    for (std::size_t p = 0; p < 2; ++p) {
        fonts.push_back(gfx::make_trivial_font_runs(font_, 2));
        scripts.push_back(gfx::make_hb_script_runs(joined.data() + starts[p], 2, 0));
    }
    BatchFontRuns font_runs(std::move(fonts), &starts);
    BatchScriptRuns script_runs(std::move(scripts), &starts);
    auto bidi = gfx::make_trivial_bidi_runs(0, 4);
    auto lang = gfx::make_trivial_language_runs("", 4);
    std::vector<gfx::GlyphPoint> advances(2);
    BatchRunHandler batch(&starts, &advances);
    std::vector<std::size_t> ends;
    struct Ends : gfx::RunHandler {
        BatchRunHandler* inner;
        std::vector<std::size_t>* ends;
        Buffer run_buffer(const RunInfo& i) override { return inner->run_buffer(i); }
        void commit_run_buffer(const RunInfo& i) override {
            ends->push_back(i.utf8_range.begin + i.utf8_range.size);
            inner->commit_run_buffer(i);
        }
    } recording;
    recording.inner = &batch;
    recording.ends = &ends;
    gfx::Shaper::make_harfbuzz(gfx::Shaper::Order::kLogical)
        ->shape(joined.data(), 4, font_runs, *bidi, script_runs, *lang, nullptr, 0, 1e9f,
                recording);
    EXPECT_EQ(ends, (std::vector<std::size_t>{2, 4}));
    EXPECT_NEAR(advances[0].x, engine_.measure_text("ab", request_, false).width, 1e-3);
    EXPECT_NEAR(advances[1].x, engine_.measure_text("cd", request_, false).width, 1e-3);
}

TEST_F(RunHandlers, OpticalKerningMovesPairsWithinTheReferenceGap) {
    const double r = optical_reference_gap(font_);
    ASSERT_GT(r, 0);
    const std::uint16_t glyphs[2] = {font_.glyph_for('T'), font_.glyph_for('o')};
    gfx::GlyphPoint pos[2] = {{0, 0}, {font_.width(glyphs[0]), 0}};
    const float before = pos[1].x;
    const double shift = apply_optical_kerning(font_, glyphs, pos, 2);
    EXPECT_LT(shift, 0) << "\"To\" closes up";
    EXPECT_GE(shift, -r);
    EXPECT_FLOAT_EQ(pos[1].x, before + float(shift));
    const GlyphProfile t = glyph_profile(font_, glyphs[0]);
    const GlyphProfile o = glyph_profile(font_, glyphs[1]);
    double mean = 0, least = 0;
    ASSERT_TRUE(t.gap_to(o, &mean, &least));
    EXPECT_GE(least + shift, -1e-6) << "never closer than the nearest ink bands allow";
    gfx::GlyphPoint one[1] = {{0, 0}};
    EXPECT_EQ(apply_optical_kerning(font_, glyphs, one, 1), 0);

    GlyphProfile empty;
    EXPECT_FALSE(empty.gap_to(o, &mean, &least));
    const GlyphProfile space = glyph_profile(font_, font_.glyph_for(' '));
    EXPECT_FALSE(space.has_outline);
}

TEST_F(RunHandlers, NoReferenceGapWithoutRoundLetters) {
    const std::string dir = qv::test::fixture_font_dir();
    if (dir.empty()) GTEST_SKIP() << "fontTools is not installed";
    auto face = gfx::Typeface::make_from_file(dir + "/QvNoLatin.ttf", 0);
    ASSERT_TRUE(face);
    const gfx::Font cut(face, 30);
    EXPECT_EQ(optical_reference_gap(cut), -1.0);
    const std::uint16_t glyphs[2] = {cut.glyph_for('T'), cut.glyph_for('A')};
    gfx::GlyphPoint pos[2] = {{0, 0}, {10, 0}};
    EXPECT_EQ(apply_optical_kerning(cut, glyphs, pos, 2), 0);
    EXPECT_EQ(pos[1].x, 10.0f);
}

TEST(ProfilePath, SamplesLinesAndCurvesIntoBands) {
    gfx::GlyphOutline path;
    using V = gfx::GlyphOutline::Verb;
    path.verbs = {V::kMove, V::kLine, V::kQuad, V::kClose};
    path.points = {{1, 0}, {3, 7.5f}, {10, 4}, {2, 1}};
    GlyphProfile p;
    profile_path(path, 0, 1, &p);
    EXPECT_TRUE(p.has_outline);
    EXPECT_TRUE(p.ink[0]);
    EXPECT_TRUE(p.ink[7]);
    EXPECT_FLOAT_EQ(p.left[0], 1);
    EXPECT_GT(p.right[4], 3);  // the curve bulges right through the middle bands
}

}  // namespace
}  // namespace svgscene
