// Text outlines: glyph shapes then decoration bands per span, colour layers of a COLR fixture
// font with their palette colours, refused or truncated colour tables, and the chunk's placement.
#include "text/shaping/text_outlines.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "gfx/typeface.h"

#include "gfx/font_files.h"
#include "tests/gfx/fixture_fonts.h"
#include "tests/gfx/font_test_config.h"
#include "tests/text/shaping/chunk_fixture.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

class TextOutlinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        ASSERT_TRUE(engine.is_usable());
    }
    static DrawnTextBlock span(const std::string& text, const char* family = "DejaVu Sans") {
        return test::make_span(text, 20, family);
    }
    static TextChunk chunk(std::vector<DrawnTextBlock> spans, double x = 10, double y = 40) {
        return test::make_chunk(std::move(spans), x, y);
    }
    static bool colr_font_ready() {
        const std::string dir = qv::test::fixture_font_dir();
        return !dir.empty() && ovrafonts::register_font_file(dir + "/QvColr.ttf", nullptr, nullptr);
    }
    TextEngine engine;
};

TEST_F(TextOutlinesTest, GlyphsThenUnderlineThenLineThrough) {
    DrawnTextBlock a = span("Hi"), spaces = span("   ");
    a.decoration = 1 | 4;
    spaces.decoration = 1;
    spaces.white_space = true;
    const auto out = engine.shape_node_runs({chunk({span("o")}), chunk({a, spaces})});
    ASSERT_EQ(out.size(), 1u + 2 + 2 + 1);
    EXPECT_EQ(out[0].chunk_index, 0);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_EQ(out[i].chunk_index, 1);
    EXPECT_EQ(out[1].span_index, 0);
    EXPECT_EQ(out[5].span_index, 1) << "the spaces give just their underline band";
    const Rect under = out[3].path.bounds(), through = out[4].path.bounds();
    EXPECT_GT(under.top, 40) << "the underline lies below the baseline";
    EXPECT_LT(through.bottom, 40) << "the line-through above it";
    const gfx::FontMetrics m = engine.font_for(a.font).metrics();
    EXPECT_NEAR(under.bottom - under.top, m.underline_thickness, 1e-3);
    EXPECT_EQ(out[3].path.segments.size(), 5u);
    for (const TextOutline& o : out) EXPECT_TRUE(o.fill.empty() && o.opacity.empty());
    bool quadratic = false;
    for (const Segment& s : out[0].path.segments) quadratic = quadratic || s.kind == SegmentKind::quadratic;
    EXPECT_TRUE(quadratic) << "TrueType curves stay quadratic";
}

TEST_F(TextOutlinesTest, PlacementFollowsAnchorAndRotation) {
    TextChunk c = chunk({span("I")}, 10, 20);
    c.anchor = 2;
    c.rotation = 90;
    const auto out = engine.shape_node_runs({c});
    ASSERT_EQ(out.size(), 1u);
    const Rect b = out[0].path.bounds();
    // The text ended at (10, 20); turned a quarter towards y about that point, the stem that
    // stood above the baseline and left of x = 10 lies right of x = 10 and above y = 20.
    EXPECT_GT(b.left, 10 - 1e-6);
    EXPECT_LT(b.bottom, 20 + 1e-6);
    EXPECT_GT(b.right - b.left, b.bottom - b.top) << "the upright stem is lying down";
}

TEST_F(TextOutlinesTest, ColourLayers) {
    if (!colr_font_ready()) GTEST_SKIP() << "fontTools is not installed";
    TextEngine fresh;
    DrawnTextBlock s = span("ABC", "QvColr");
    s.decoration = 1;
    const auto out = fresh.shape_node_runs({chunk({s})});
    ASSERT_EQ(out.size(), 2u + 1 + 2 + 1);
    EXPECT_EQ(out[0].fill, "#ff0000");
    EXPECT_EQ(out[0].opacity, "");
    EXPECT_EQ(out[1].fill, "#0000ff");
    EXPECT_EQ(out[1].opacity, "0.502");
    EXPECT_EQ(out[2].fill, "") << "B has its own outline, which wins over its layers";
    EXPECT_EQ(out[3].fill, "") << "palette entry 0xFFFF: the text's colour";
    EXPECT_EQ(out[4].fill, "") << "an entry beyond the palette: the text's colour";
    EXPECT_NEAR(out[5].path.bounds().bottom - out[5].path.bounds().top, 1, 1e-6)
        << "a zero underline thickness gives a band 1 unit high";
}

TEST(ColrTables, MalformedTablesGiveNoLayers) {
    // One base glyph (5) with two layers; palette: 2 entries, 1 palette, 2 records.
    const std::vector<std::uint8_t> colr = {0, 0, 0, 1, 0, 0, 0, 14, 0, 0, 0, 20, 0, 2,
                                            0, 5, 0, 0, 0, 2,  // base record
                                            0, 9, 0, 1, 0, 10, 0xFF, 0xFF};
    const std::vector<std::uint8_t> cpal = {0, 0, 0, 2, 0, 1, 0, 2, 0, 0, 0, 14, 0, 0,
                                            0x10, 0x20, 0x30, 0xFF, 0, 0, 0xFF, 0x40};
    auto layers = colr_layers(colr.data(), colr.size(), cpal.data(), cpal.size(), 5);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].glyph, 9);
    EXPECT_EQ(layers[0].fill, "#ff0000");
    EXPECT_EQ(layers[0].opacity, "0.251");
    EXPECT_TRUE(layers[1].text_colour);
    EXPECT_TRUE(colr_layers(colr.data(), colr.size(), cpal.data(), cpal.size(), 6).empty());
    EXPECT_TRUE(colr_layers(colr.data(), 13, cpal.data(), cpal.size(), 5).empty());
    EXPECT_TRUE(colr_layers(colr.data(), 26, cpal.data(), cpal.size(), 5).empty())
        << "layer records cut off";
    EXPECT_TRUE(colr_layers(nullptr, 0, nullptr, 0, 5).empty());
    std::string fill, opacity;
    EXPECT_TRUE(cpal_color(cpal.data(), cpal.size(), 0, &fill, &opacity));
    EXPECT_EQ(fill, "#302010");
    EXPECT_EQ(opacity, "");
    EXPECT_FALSE(cpal_color(cpal.data(), cpal.size(), 2, &fill, &opacity)) << "beyond the entries";
    EXPECT_FALSE(cpal_color(cpal.data(), 20, 1, &fill, &opacity)) << "record cut off";
    EXPECT_FALSE(cpal_color(cpal.data(), 11, 0, &fill, &opacity));
    auto no_palette = colr_layers(colr.data(), colr.size(), nullptr, 0, 5);
    ASSERT_EQ(no_palette.size(), 2u);
    EXPECT_TRUE(no_palette[0].text_colour);
    EXPECT_FALSE(colr_tables_for(nullptr).has_colr);
}

TEST(ColrTables, ReadOnceForManyThreads) {
    auto face = gfx::Typeface::make_from_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
    ASSERT_NE(face, nullptr);
    std::atomic<int> with_colr{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) with_colr += colr_tables_for(face.get()).has_colr;
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(with_colr.load(), 0);
}

}  // namespace
}  // namespace svgscene
