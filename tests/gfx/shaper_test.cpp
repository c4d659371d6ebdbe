// The HarfBuzz shaper and its run iterators: the same glyphs, clusters and advances as the
// hb-shape tool, runs cut where font, BiDi level or script change, and font fallback for
// characters the primary font lacks.
#include "gfx/shaper.h"

#include <hb.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "gfx/unicode_breaks.h"
#include "gfx/utf8.h"
#include "tests/gfx/font_test_config.h"

namespace gfx {
namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Keeps every run as the shaper hands it over.
struct Collect : RunHandler {
    struct Run {
        std::string family;
        std::uint8_t level;
        Range range;
        std::vector<std::uint16_t> glyphs;
        std::vector<GlyphPoint> positions;
        std::vector<std::uint32_t> clusters;
        GlyphPoint advance;
    };
    std::vector<Run> runs;
    GlyphPoint pen;
    Buffer run_buffer(const RunInfo& info) override {
        Run r{info.font.typeface() ? info.font.typeface()->family() : "",
              info.bidi_level,
              info.utf8_range,
              std::vector<std::uint16_t>(info.glyph_count),
              std::vector<GlyphPoint>(info.glyph_count),
              std::vector<std::uint32_t>(info.glyph_count),
              info.advance};
        runs.push_back(std::move(r));
        Run& run = runs.back();
        return {run.glyphs.data(), run.positions.data(), nullptr, run.clusters.data(), pen};
    }
    void commit_run_buffer(const RunInfo& info) override {
        pen.x += info.advance.x;
        pen.y += info.advance.y;
    }
};

// "[g=c+adv|g=c@x,y+adv|...]" from hb-shape, in font units.
struct HbGlyph {
    unsigned glyph, cluster;
    int advance;
};
std::vector<HbGlyph> hb_shape_tool(const std::string& text) {
    const std::string cmd = "hb-shape --utf8-clusters --no-glyph-names --cluster-level=1 " + kDejaVuSans +
                            " '" + text + "' 2>/dev/null";
    std::vector<HbGlyph> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::string line;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) line += buf;
    pclose(p);
    std::size_t at = line.find('[');
    while (at != std::string::npos && at + 1 < line.size()) {
        HbGlyph g{};
        int x = 0, y = 0;
        const char* s = line.c_str() + at + 1;
        if (std::sscanf(s, "%u=%u@%d,%d+%d", &g.glyph, &g.cluster, &x, &y, &g.advance) != 5 &&
            std::sscanf(s, "%u=%u+%d", &g.glyph, &g.cluster, &g.advance) != 3)
            break;
        out.push_back(g);
        at = line.find('|', at + 1);
    }
    return out;
}

class Shaping : public ::testing::Test {
protected:
    void SetUp() override { qv::test::use_test_fontconfig(); }
};

TEST_F(Shaping, GivesTheGlyphsClustersAndAdvancesOfHbShape) {
    auto face = Typeface::make_from_file(kDejaVuSans, 0);
    ASSERT_TRUE(face);
    const Font font(face, float(face->units_per_em()));  // one unit per font unit
    struct Case {
        std::string text;
        std::uint8_t level;
        std::uint32_t script;
    } cases[] = {
        {"To AVé ffi", 0, HB_SCRIPT_LATIN},
        {"e\xcc\x81 x", 0, HB_SCRIPT_LATIN},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ab", 1, HB_SCRIPT_HEBREW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<HbGlyph> expected = hb_shape_tool(c.text);
        if (expected.empty()) GTEST_SKIP() << "hb-shape is not installed";
        auto shaper = Shaper::make_harfbuzz(Shaper::Order::kVisual);
        auto fonts = make_trivial_font_runs(font, c.text.size());
        auto bidi = make_trivial_bidi_runs(c.level, c.text.size());
        auto script = make_trivial_script_runs(c.script, c.text.size());
        auto lang = make_trivial_language_runs("", c.text.size());
        Collect got;
        shaper->shape(c.text.data(), c.text.size(), *fonts, *bidi, *script, *lang, nullptr, 0,
                      1e9f, got);
        ASSERT_EQ(got.runs.size(), 1u);
        const Collect::Run& run = got.runs[0];
        ASSERT_EQ(run.glyphs.size(), expected.size());
        float x = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(run.glyphs[i], expected[i].glyph) << i;
            EXPECT_EQ(run.clusters[i], expected[i].cluster) << i;
            const float next = i + 1 < expected.size() ? run.positions[i + 1].x : run.advance.x;
            EXPECT_FLOAT_EQ(next - run.positions[i].x, float(expected[i].advance)) << i;
            x += float(expected[i].advance);
        }
        EXPECT_FLOAT_EQ(run.advance.x, x);
    }
}

TEST_F(Shaping, RunsSplitAtBidiScriptAndFontChanges) {
    auto mgr = ovrafonts::process_font_mgr();
    const Font font(mgr->match_family_style("DejaVu Sans", {}), 20);
    // Latin, Hebrew, Latin, then hiragana that DejaVu lacks.
    const std::string text = "ab \xd7\xa9\xd7\x9c cd \xe3\x81\x82";
    auto fonts = make_font_mgr_runs(text.data(), text.size(), font, mgr);
    auto bidi = make_icu_bidi_runs(text.data(), text.size(), 0);
    ASSERT_TRUE(bidi);
    auto script = make_hb_script_runs(text.data(), text.size(), HB_SCRIPT_UNKNOWN);
    auto lang = make_trivial_language_runs("en", text.size());
    Collect got;
    Shaper::make_harfbuzz(Shaper::Order::kLogical)
        ->shape(text.data(), text.size(), *fonts, *bidi, *script, *lang, nullptr, 0, 1e9f, got);
    ASSERT_GE(got.runs.size(), 4u);
    EXPECT_EQ(got.runs.front().range.begin, 0u);
    std::size_t at = 0;
    for (const auto& r : got.runs) {
        EXPECT_EQ(r.range.begin, at) << "logical order, no gaps";
        at = r.range.begin + r.range.size;
    }
    EXPECT_EQ(at, text.size());
    bool hebrew_rtl = false;
    for (const auto& r : got.runs) hebrew_rtl |= r.range.begin == 3 && (r.level & 1);
    EXPECT_TRUE(hebrew_rtl);
    EXPECT_NE(got.runs.back().family.find("IPAex"), std::string::npos) << got.runs.back().family;
    EXPECT_EQ(got.runs.front().family, "DejaVu Sans");
}

TEST_F(Shaping, EmptyFontAndPrimitiveShaper) {
    const std::string text = "ab\xc3\xa9";
    Collect empty;
    auto fonts = make_trivial_font_runs(Font(), text.size());
    auto bidi = make_trivial_bidi_runs(0, text.size());
    auto script = make_trivial_script_runs(0, text.size());
    auto lang = make_trivial_language_runs("", text.size());
    Shaper::make_harfbuzz(Shaper::Order::kVisual)
        ->shape(text.data(), text.size(), *fonts, *bidi, *script, *lang, nullptr, 0, 1e9f, empty);
    ASSERT_EQ(empty.runs.size(), 1u);
    EXPECT_EQ(empty.runs[0].glyphs.size(), 3u);
    EXPECT_EQ(empty.runs[0].advance.x, 0.0f);

    auto face = Typeface::make_from_file(kDejaVuSans, 0);
    Collect prim;
    auto fonts2 = make_trivial_font_runs(Font(face, 10), text.size());
    Shaper::make_primitive()->shape(text.data(), text.size(), *fonts2, *bidi, *script, *lang,
                                    nullptr, 0, 1e9f, prim);
    ASSERT_EQ(prim.runs.size(), 1u);
    EXPECT_EQ(prim.runs[0].clusters, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_GT(prim.runs[0].advance.x, 0.0f);
}

TEST(Utf8, DecodingAndValidity) {
    struct Case {
        std::string bytes;
        bool valid;
        std::uint32_t first;
    } cases[] = {
        {"a", true, 'a'},
        {"\xc3\xa9", true, 0xE9},
        {"\xe3\x81\x82", true, 0x3042},
        {"\xf0\x9f\x98\x80", true, 0x1F600},
        {"\xc3", false, 0xFFFD},              // cut short
        {"\xc3x", false, 0xFFFD},             // not a continuation
        {"\xc0\xaf", false, 0x2F},            // overlong
        {"\xed\xa0\x80", false, 0xD800},     // a surrogate
        {"\xf4\x90\x80\x80", false, 0x110000},
        {"\xff", false, 0xFFFD},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valid_utf8(c.bytes.data(), c.bytes.size()), c.valid) << c.bytes;
        std::size_t i = 0;
        EXPECT_EQ(decode_utf8(c.bytes.data(), c.bytes.size(), i), c.first) << c.bytes;
        EXPECT_GT(i, 0u);
        EXPECT_LE(i, c.bytes.size());
    }
    EXPECT_TRUE(valid_utf8("", 0));
}

TEST(UnicodeBreaks, GraphemeStartsAreByteOffsets) {
    std::vector<std::size_t> starts;
    const std::string text = "e\xcc\x81x\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa!";  // é, x, flag, !
    ASSERT_TRUE(grapheme_starts(text.data(), text.size(), &starts));
    EXPECT_EQ(starts, (std::vector<std::size_t>{3, 4, 12}));
    ASSERT_TRUE(grapheme_starts("", 0, &starts));
    EXPECT_TRUE(starts.empty());
}

}  // namespace
}  // namespace gfx
