// Area measuring for the composer: batch widths against widths measured alone, shaped
// segments and their sub-ranges against shaping the substring, refusals, prefetch counts,
// font metrics, many threads at once, and the batch self-check over a real document's words.
#include "text/shaping/area_measuring.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "idml/package/zip/zip_container.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_properties.h"

namespace svgscene {
namespace {

class AreaMeasuringTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        ASSERT_TRUE(engine.is_usable());
    }
    static AreaFont dejavu(double size = 20) {
        AreaFont a;
        a.family = "DejaVu Sans";
        a.size = size;
        return a;
    }
    std::shared_ptr<const AreaShapedText> segment(const std::string& text, const AreaFont& font,
                                                  bool* shaped_now = nullptr) {
        AreaMeasureFn fn = area_measure_with(&engine);
        const AreaShapingMeasure* m = fn.target<AreaShapingMeasure>();
        EXPECT_NE(m, nullptr);
        return m ? m->segment(text.data(), text.size(), font, shaped_now) : nullptr;
    }
    TextEngine engine;
};

TEST_F(AreaMeasuringTest, TheWidthFunctionCarriesTheSegmentFunction) {
    AreaMeasureFn fn = area_measure_with(&engine);
    ASSERT_NE(fn.target<AreaShapingMeasure>(), nullptr);
    EXPECT_DOUBLE_EQ(fn("Hello", dejavu()), area_measure_text(&engine, "Hello", dejavu()));
    bool shaped = false;
    EXPECT_NE(segment("Hello", dejavu(), &shaped), nullptr);
    EXPECT_TRUE(shaped);
    EXPECT_NE(segment("Hello", dejavu(), &shaped), nullptr);
    EXPECT_FALSE(shaped) << "the second request hits the cache";
    for (auto change : std::vector<std::function<void(AreaFont&)>>{
             [](AreaFont& a) { a.small_caps = true; }, [](AreaFont& a) { a.case_transform = 1; },
             [](AreaFont& a) { a.optical_kerning = true; }, [](AreaFont& a) { a.kern_value = 5; }}) {
        AreaFont a = dejavu();
        change(a);
        EXPECT_EQ(segment("Hello", a), nullptr);
    }
}

TEST_F(AreaMeasuringTest, RangeWidthsEqualShapingTheSubstring) {
    AreaFont a = dejavu();
    a.letter_spacing = "1.5";
    const TextFont request = text_font_from_area(a);
    for (const std::string word : {"Typewriter", "Hello, world!", "AVATAR Wolf", "naïve café"}) {
        auto seg = segment(word, a);
        ASSERT_NE(seg, nullptr) << word;
        int accepted = 0;
        for (std::size_t first = 0; first < word.size(); ++first) {
            for (std::size_t end = first + 1; end <= word.size(); ++end) {
                double w = -1;
                if (!seg->range_width(first, end, &w)) continue;
                ++accepted;
                EXPECT_NEAR(w, engine.measure_text(word.substr(first, end - first), request, false).width,
                            1e-3)
                    << word << " [" << first << ", " << end << ")";
            }
        }
        EXPECT_GT(accepted, 0) << word;
        double whole = 0;
        EXPECT_TRUE(seg->range_width(0, word.size(), &whole)) << word;
    }
}

TEST_F(AreaMeasuringTest, RefusedRanges) {
    auto ffi = segment("office", dejavu());
    ASSERT_NE(ffi, nullptr);
    double w = 0;
    EXPECT_TRUE(ffi->range_width(0, 6, &w));
    EXPECT_FALSE(ffi->range_width(0, 2, &w)) << "ends inside the ffi ligature";
    EXPECT_FALSE(ffi->range_width(2, 6, &w)) << "starts inside it";
    EXPECT_FALSE(ffi->range_width(3, 3, &w));
    EXPECT_FALSE(ffi->range_width(0, 7, &w));

    auto mixed = segment("ab12", dejavu());
    EXPECT_FALSE(mixed->range_width(2, 4, &w)) << "digits alone inside a Latin run";
    EXPECT_TRUE(mixed->range_width(1, 4, &w));
    auto digits = segment("12.5", dejavu());
    EXPECT_TRUE(digits->range_width(0, 2, &w)) << "a run of script Common";

    auto accent = segment("\xc3\xa9t\xc3\xa9", dejavu());
    EXPECT_FALSE(accent->range_width(1, 3, &w)) << "not at a code point start";

    for (const std::string text : {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xe0\xa4\xa8\xe0\xa4\xae"}) {
        auto seg = segment(text, dejavu());
        ASSERT_NE(seg, nullptr) << "Hebrew and Devanagari segments are built";
        for (std::size_t f = 0; f < text.size(); ++f)
            for (std::size_t e = f + 1; e <= text.size(); ++e) EXPECT_FALSE(seg->range_width(f, e, &w));
    }
    EXPECT_EQ(segment("\xff", dejavu()), nullptr) << "invalid UTF-8";
}

TEST_F(AreaMeasuringTest, BatchWidthsEqualWidthsMeasuredAlone) {
    TextFont sans;
    sans.family = "DejaVu Sans";
    sans.size = 13;
    TextFont serif = sans;
    serif.family = "Liberation Serif";
    TextFont spaced = serif;
    spaced.letter_spacing = 0.5;
    spaced.word_spacing = 2;
    const std::vector<std::pair<std::string, const TextFont*>> words = {
        {"Typewriter", &sans}, {"office", &serif}, {"AV", &sans}, {"a b", &spaced},
        {"\xd7\xa9\xd7\x9c", &sans}, {"Tj\xc3\xa4", &serif}, {"", &sans}, {"WAVE", &serif}};
    std::vector<TextEngine::BatchItem> items;
    for (const auto& [w, f] : words) items.push_back({w.data(), w.size(), f});
    std::vector<double> widths;
    EXPECT_EQ(engine.measure_batch(items, &widths), words.size());
    ASSERT_EQ(widths.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(widths[i], engine.measure_text(words[i].first, *words[i].second, false).width)
            << words[i].first;
    EXPECT_EQ(engine.measure_batch(items, &widths), 0u) << "all cached now";
    EXPECT_EQ(widths[0], engine.text_width("Typewriter", sans));
}

TEST_F(AreaMeasuringTest, PrefetchCountsDistinctNewStringsAndSkipsCaseAndSmallCaps) {
    auto prefetch = area_measure_prefetch_with(&engine);
    const AreaFont a = dejavu(11);
    AreaFont caps = a;
    caps.small_caps = true;
    const std::string w = "prefetch";
    EXPECT_EQ(prefetch({{w.data(), w.size(), &a}, {w.data(), w.size(), &a}}), 1u);
    EXPECT_EQ(prefetch({{w.data(), w.size(), &a}}), 0u);
    EXPECT_EQ(prefetch({{w.data(), w.size(), &caps}, {w.data(), 0, &a}, {w.data(), w.size(), nullptr}}), 0u);
    EXPECT_EQ(prefetch({}), 0u);
}

TEST_F(AreaMeasuringTest, FontMetrics) {
    auto metrics = area_font_metrics_with(&engine);
    const AreaFontMetrics m = metrics(dejavu(20));
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
    EXPECT_GT(m.cap_height, m.x_height);
    EXPECT_FALSE(m.no_metrics);
    AreaFont missing = dejavu(20);
    missing.family = "No Such Family Anywhere";
    const AreaFontMetrics fb = metrics(missing);
    EXPECT_GT(fb.ascent, 0) << "from the font that shaped the x";
    EXPECT_FALSE(fb.no_metrics);
    EXPECT_TRUE(area_font_metrics_with(nullptr)(dejavu()).no_metrics);
}

TEST_F(AreaMeasuringTest, ManyThreadsMeasureAsOne) {
    const std::vector<std::string> words = {"alpha", "beta", "gamma", "delta", "office", "Wave",
                                            "Tj", "12.50", "naïve", "quartz"};
    const AreaFont a = dejavu(12);
    TextEngine reference;
    std::vector<double> want;
    for (const std::string& w : words) want.push_back(area_measure_text(&reference, w, a));
    const double want_ascent = area_font_metrics_with(&reference)(a).ascent;
    auto width = area_measure_with(&engine);
    auto metrics = area_font_metrics_with(&engine);
    auto prefetch = area_measure_prefetch_with(&engine);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 30; ++round) {
                std::vector<AreaMeasurePiece> pieces;
                for (const std::string& w : words) pieces.push_back({w.data(), w.size(), &a});
                if ((round + t) % 3 == 0) (void)prefetch(pieces);
                if (round % 10 == 9 && t == 0) engine.purge_caches();
                for (std::size_t i = 0; i < words.size(); ++i) {
                    if (width(words[i], a) != want[i]) ++wrong;
                    auto seg = width.target<AreaShapingMeasure>()->segment(words[i].data(), words[i].size(), a, nullptr);
                    double w = 0;
                    if (seg && seg->range_width(0, words[i].size(), &w) && std::fabs(w - want[i]) > 1e-3) ++wrong;
                }
                if (metrics(a).ascent != want_ascent) ++wrong;
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(AreaMeasuringTest, RealDocumentWordsMeasureTheSameInBatches) {
    ::setenv("OVRA_MEASURE_BATCH_VERIFY", "1", 1);
    const std::string path =
        qv::test::real_idml_dir() + "/PhilippePerret__IDML-APGenerator__C01_04.idml";
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << "real fixtures not present";
    std::stringstream bytes;
    bytes << in.rdbuf();
    const ucf_zip::ReadResult zip = ucf_zip::read_archive(bytes.str(), true, nullptr);
    ASSERT_TRUE(zip.ok) << zip.error;
    std::vector<std::string> words;
    const std::regex content("<Content>([^<]*)</Content>");
    for (const ucf_zip::Entry& e : zip.entries) {
        if (e.path.rfind("Stories/", 0) != 0) continue;
        for (std::sregex_iterator it(e.data.begin(), e.data.end(), content), end; it != end; ++it) {
            std::istringstream text(decode_xml_entities((*it)[1].str()));
            for (std::string w; text >> w;) words.push_back(w);
        }
    }
    ASSERT_GT(words.size(), 20u);
    for (const char* family : {"DejaVu Sans", "Liberation Serif"}) {
        AreaFont a;
        a.family = family;
        a.size = 12;
        std::vector<AreaMeasurePiece> pieces;
        for (const std::string& w : words) pieces.push_back({w.data(), w.size(), &a});
        testing::internal::CaptureStderr();
        for (std::size_t at = 0; at < pieces.size(); at += 40) {
            std::vector<AreaMeasurePiece> batch(
                pieces.begin() + std::ptrdiff_t(at),
                pieces.begin() + std::ptrdiff_t(std::min(pieces.size(), at + 40)));
            (void)area_measure_prefetch_with(&engine)(batch);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("measure-batch-verify:"), std::string::npos) << err;
        const TextFont request = text_font_from_area(a);
        for (const std::string& w : words)
            ASSERT_EQ(engine.text_width(w, request), engine.measure_text(w, request, false).width)
                << family << ": " << w;
    }
}

}  // namespace
}  // namespace svgscene
