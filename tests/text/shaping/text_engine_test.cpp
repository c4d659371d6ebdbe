// The text engine: measuring with spacing, scales, graphemes and fallback fonts; the caches and
// the memoised font; every engine following the process font set; many threads measuring at
// once with purges and font registrations mid-run.
#include "text/shaping/text_engine.h"

#include <atomic>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "tests/gfx/fixture_fonts.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"

namespace svgscene {
namespace {

class TextEngineTest : public ::testing::Test {
protected:
    void SetUp() override { qv::test::use_test_fontconfig(); }
    static TextFont dejavu(double size = 20) {
        TextFont f;
        f.family = "DejaVu Sans";
        f.size = size;
        return f;
    }
};

TEST_F(TextEngineTest, EmptyTextHasTheMetricsOfThePrimaryFont) {
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    const MeasuredText m = engine.measure_text("", dejavu(), true);
    EXPECT_EQ(m.width, 0);
    EXPECT_TRUE(m.clusters.empty());
    EXPECT_LT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
    EXPECT_GT(m.cap_height, 0);
    EXPECT_GT(m.x_height, 0);
    EXPECT_EQ(engine.text_width("", dejavu()), 0);
}

TEST_F(TextEngineTest, SpacingAndScalesMoveClustersAndWidth) {
    TextEngine engine;
    const MeasuredText plain = engine.measure_text("a b", dejavu(), true);
    ASSERT_EQ(plain.clusters.size(), 3u);
    TextFont spaced = dejavu();
    spaced.letter_spacing = 1;
    spaced.word_spacing = 5;
    const MeasuredText m = engine.measure_text("a b", spaced, true);
    ASSERT_EQ(m.clusters.size(), 3u);
    EXPECT_NEAR(m.width, plain.width + 3 * 1 + 5, 1e-4);
    EXPECT_NEAR(m.clusters[1].x_end, plain.clusters[1].x_end + 2 + 5, 1e-4) << "the space";
    EXPECT_NEAR(m.clusters[2].x_start, plain.clusters[2].x_start + 2 + 5, 1e-4);
    EXPECT_NEAR(engine.measure_text("a b", spaced, false).width, m.width, 1e-4)
        << "spacing on the bare width agrees with the detailed one";

    TextFont scaled = dejavu();
    scaled.horizontal_scale = 0.5;
    scaled.vertical_scale = 2;
    const MeasuredText s = engine.measure_text("a b", scaled, true);
    EXPECT_NEAR(s.width, plain.width / 2, 1e-4);
    EXPECT_NEAR(s.clusters[2].x_start, plain.clusters[2].x_start / 2, 1e-4);
    EXPECT_NEAR(s.ascent, plain.ascent * 2, 1e-4);
    EXPECT_NEAR(s.descent, plain.descent * 2, 1e-4);
    EXPECT_NEAR(s.cap_height, plain.cap_height, 1e-4);
    TextFont offset = dejavu();
    offset.leading_offset = 3;
    EXPECT_NEAR(engine.text_width("a b", offset), plain.width + 3, 1e-4);
}

TEST_F(TextEngineTest, GraphemesBearingsAndFallbackFonts) {
    TextEngine engine;
    const MeasuredText accent = engine.measure_text("e\xcc\x81x", dejavu(), true);
    ASSERT_EQ(accent.clusters.size(), 2u);
    EXPECT_EQ(accent.clusters[0].end, 3u);
    EXPECT_GT(accent.clusters[0].x_end, 0);

    EXPECT_EQ(engine.measure_text(" a", dejavu(), true).left_bearing, 0);
    EXPECT_EQ(engine.measure_text("a ", dejavu(), true).right_bearing, 0);
    EXPECT_NE(engine.measure_text("a", dejavu(), true).right_bearing, 0);

    // Hiragana DejaVu lacks comes from IPAex Gothic, whose metrics then hold.
    const MeasuredText latin = engine.measure_text("ab", dejavu(), true);
    const MeasuredText kana = engine.measure_text("a\xe3\x81\x82", dejavu(), true);
    ASSERT_EQ(kana.clusters.size(), 2u);
    EXPECT_GT(kana.clusters[1].x_end - kana.clusters[1].x_start, 15.0) << "a full-width glyph";
    EXPECT_NE(kana.ascent, latin.ascent);
    EXPECT_NEAR(engine.text_width("a\xe3\x81\x82", dejavu()), kana.width, 1e-3);
}

TEST_F(TextEngineTest, RightToLeftClustersRunBackwards) {
    TextEngine engine;
    const MeasuredText m = engine.measure_text("\xd7\xa9\xd7\x9c\xd7\x95", dejavu(), true);
    ASSERT_EQ(m.clusters.size(), 3u);
    EXPECT_GT(m.clusters[1].x_start, m.clusters[1].x_end);
    EXPECT_GT(m.width, 0);
}

TEST_F(TextEngineTest, OpticalKerningTightensTo) {
    TextEngine engine;
    TextFont none = dejavu(40);
    none.kerning = false;
    TextFont optical = none;
    optical.optical_kerning = true;
    const double loose = engine.text_width("To", none);
    const double tight = engine.text_width("To", optical);
    EXPECT_LT(tight, loose);
    EXPECT_GT(tight, loose * 0.7);
}

TEST_F(TextEngineTest, CachesAndTheMemoisedFont) {
    TextEngine engine;
    const MeasuredText a = engine.shaped_text("Hello", dejavu());
    const MeasuredText b = engine.shaped_text("Hello", dejavu());
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(engine.text_width("Hello", dejavu()), a.width) << "from the measured-texts cache";
    TextFont spaced = dejavu();
    spaced.letter_spacing = 2;
    EXPECT_NE(shape_cache_key(spaced, "x", 1, true), shape_cache_key(dejavu(), "x", 1, true));
    EXPECT_NE(shape_cache_key(dejavu(), "x", 1, true), shape_cache_key(dejavu(), "x", 1, false));
    EXPECT_EQ(engine.font_for(spaced).typeface(), engine.font_for(dejavu()).typeface());

    const auto misses = engine.typeface_cache_counts().second;
    engine.purge_caches();
    EXPECT_EQ(engine.typeface_cache_entries(), 0u);
    EXPECT_EQ(engine.shaped_text("Hello", dejavu()).width, a.width);
    EXPECT_EQ(engine.typeface_cache_counts().second, misses + 1) << "shaped again after a purge";
}

TEST_F(TextEngineTest, TypefaceCacheClampsAndEvictsTheLeastRecentlyUsed) {
    TextEngine engine;
    TextFont f = dejavu();
    f.weight = 0;  // resolves as 400
    const auto t400 = engine.resolve_typeface(f);
    f.weight = 400;
    f.size = 99;  // size takes no part in the typeface
    EXPECT_EQ(engine.resolve_typeface(f), t400);
    EXPECT_EQ(engine.typeface_cache_counts(), std::make_pair(std::uint64_t(1), std::uint64_t(1)));
    f.style = 3;  // upright
    f.width_class = 12;  // 9
    EXPECT_EQ(engine.resolve_typeface(f), t400);
    EXPECT_EQ(engine.typeface_cache_entries(), 2u);

    engine.purge_caches();
    TextFont first = dejavu();
    first.weight = 100;
    (void)engine.resolve_typeface(first);
    for (int w = 101; w <= 228; ++w) {  // 128 more requests
        TextFont g = dejavu();
        g.weight = w;
        (void)engine.resolve_typeface(g);
        if (w == 150) (void)engine.resolve_typeface(first);  // touched: stays
    }
    EXPECT_EQ(engine.typeface_cache_entries(), 128u);
    const auto before = engine.typeface_cache_counts();
    (void)engine.resolve_typeface(first);
    EXPECT_EQ(engine.typeface_cache_counts().first, before.first + 1);
    TextFont w101 = dejavu();
    w101.weight = 101;
    (void)engine.resolve_typeface(w101);
    EXPECT_EQ(engine.typeface_cache_counts().second, before.second + 1) << "evicted";
}

TEST_F(TextEngineTest, AscenderRatioAndBoundaries) {
    auto mgr = ovrafonts::process_font_mgr();
    const auto dv = mgr->match_family_style("DejaVu Sans", {});
    EXPECT_DOUBLE_EQ(typo_ascender_ratio(dv.get()), 1556.0 / 2048.0);
    EXPECT_DOUBLE_EQ(typo_ascender_ratio(dv.get()), 1556.0 / 2048.0);
    const auto lib = mgr->match_family_style("Liberation Sans", {});
    EXPECT_EQ(typo_ascender_ratio(lib.get()), 0) << "1491 + 431 is not the em";
    EXPECT_EQ(typo_ascender_ratio(nullptr), 0);

    EXPECT_EQ(grapheme_boundaries("", 0), std::vector<std::size_t>{0});
    EXPECT_EQ(grapheme_boundaries("e\xcc\x81z", 4), (std::vector<std::size_t>{0, 3, 4}));
    TextEngine engine;
    EXPECT_EQ(text_cluster_boundaries(engine, "ab", dejavu()), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(text_cluster_boundaries(engine, "", dejavu()), std::vector<std::size_t>{0});
    EXPECT_TRUE(engine.variation_axes("DejaVu Sans", 400, 0).empty());
    EXPECT_TRUE(engine.variation_axes("", 400, 0).empty());
}

TEST_F(TextEngineTest, StretchSetsAPercentWidthAxisOnly) {
    const std::string dir = qv::test::fixture_font_dir();
    if (dir.empty()) GTEST_SKIP() << "fontTools is not installed";
    const std::string percent = dir + "/QvWidthVF.ttf", classes = dir + "/QvClassVF.ttf";
    ASSERT_TRUE(ovrafonts::register_font_file(percent, nullptr, nullptr));
    ASSERT_TRUE(ovrafonts::register_font_file(classes, nullptr, nullptr));
    TextEngine engine;
    const std::uint32_t wdth = gfx::tag4('w', 'd', 't', 'h');
    TextFont f;
    f.family = "QvWidthVF";
    f.size = 1000;  // one unit per font unit: each box is 500 wide, 300 at wdth 75
    EXPECT_NEAR(engine.text_width("an", f), 1000, 1e-3);
    f.stretch = 75;
    EXPECT_EQ(engine.resolve_typeface(f)->variations(),
              (std::vector<gfx::VariationCoordinate>{{wdth, 75}}));
    EXPECT_NEAR(engine.text_width("an", f), 600, 1e-3);
    f.variations = {{wdth, 87.5f}};  // an explicit coordinate wins over the stretch
    EXPECT_NEAR(engine.text_width("an", f), 800, 1e-3);

    TextFont c;
    c.family = "QvClassVF";
    c.size = 1000;
    c.stretch = 75;  // the axis counts width classes: the stretch is not a coordinate there
    EXPECT_TRUE(engine.resolve_typeface(c)->variations().empty());
    EXPECT_NEAR(engine.text_width("an", c), 1000, 1e-3);

    const std::vector<VariationAxisInfo> axes = engine.variation_axes("QvWidthVF", 400, 0);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].tag, wdth);
    EXPECT_EQ(axes[0].min, 75);
    EXPECT_EQ(axes[0].def, 100);
    EXPECT_EQ(axes[0].max, 125);
    EXPECT_FALSE(axes[0].hidden);
    ovrafonts::unregister_font_file(percent);
    ovrafonts::unregister_font_file(classes);
}

// Every engine, not only the shared one, drops what it made before the font set changed: a
// private engine that measured a family before its document font was registered sees the
// font afterwards, and loses it again when it is unregistered.
TEST_F(TextEngineTest, PrivateEnginesFollowTheFontSet) {
    const std::string dir = qv::test::fixture_font_dir();
    if (dir.empty()) GTEST_SKIP() << "fontTools is not installed";
    const std::string file = dir + "/QvTypo-SemiBold.ttf";
    TextEngine engine;
    TextFont f = dejavu();
    f.family = "QvTypo";
    const double standin = engine.text_width("Quorvel", f);
    EXPECT_EQ(engine.resolve_typeface(f)->family(), "Liberation Serif");  // "Times"

    ASSERT_TRUE(ovrafonts::register_font_file(file, nullptr, nullptr));
    EXPECT_EQ(engine.resolve_typeface(f)->family(), "QvTypo");
    EXPECT_EQ(engine.font_for(f).typeface()->file(), file);
    const double registered = engine.text_width("Quorvel", f);
    EXPECT_NE(registered, standin);

    ovrafonts::unregister_font_file(file);
    EXPECT_EQ(engine.text_width("Quorvel", f), standin);
    EXPECT_EQ(engine.resolve_typeface(f)->family(), "Liberation Serif");
}

// Threads measuring random strings (with characters only a fallback font has) get the results
// one thread gets, while caches are purged and the font set changes under them.
TEST_F(TextEngineTest, ThreadsMeasureLikeOneThread) {
    const std::vector<std::string> pieces = {"a", "b", "To", " ", "\xc3\xa9", "\xe3\x81\x82",
                                             "\xd7\xa9", "fi", "W", "e\xcc\x81", "7"};
    std::mt19937 rng(42);
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        std::string s;
        const int n = 1 + int(rng() % 8);
        for (int k = 0; k < n; ++k) s += pieces[rng() % pieces.size()];
        texts.push_back(s);
    }
    TextFont fonts[3] = {dejavu(), dejavu(13), dejavu()};
    fonts[2].family = "Liberation Serif, serif";
    fonts[2].optical_kerning = true;
    TextEngine& engine = shared_text_engine();
    std::vector<double> expected;
    std::vector<std::size_t> clusters;
    for (const std::string& t : texts) {
        for (const TextFont& f : fonts) {
            expected.push_back(engine.measure_text(t, f, false).width);
            clusters.push_back(engine.measure_text(t, f, true).clusters.size());
        }
    }
    qv::test::TempDir tmp;
    const std::string extra = tmp.file("extra.ttf");
    ASSERT_TRUE(qv::test::write_file(
        extra, qv::test::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")));
    std::atomic<int> wrong{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    for (int k = 0; k < 3; ++k) {
                        const std::size_t at = i * 3 + std::size_t(k);
                        const double w = (t + round) % 2 ? engine.text_width(texts[i], fonts[k])
                                                         : engine.shaped_text(texts[i], fonts[k]).width;
                        if (std::abs(w - expected[at]) > 1e-3) ++wrong;
                        if ((t + round) % 2 == 0 &&
                            engine.shaped_text(texts[i], fonts[k]).clusters.size() != clusters[at])
                            ++wrong;
                    }
                }
            }
            ++finished;
        });
    }
    while (finished.load() < 3) {
        engine.purge_caches();
        ASSERT_TRUE(ovrafonts::register_font_file(extra, nullptr, nullptr));
        ovrafonts::unregister_font_file(extra);
        std::this_thread::yield();
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace svgscene
