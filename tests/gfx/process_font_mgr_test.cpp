// The process font manager over per-generation snapshots: strict family matching, registered
// fonts by every name they carry, character fallback, typeface ids, and readers that keep the
// snapshot they fetched while other threads register and unregister fonts.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "gfx/font_snapshot.h"
#include "gfx/system_font_probe.h"
#include "tests/gfx/fixture_fonts.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"

namespace ovrafonts {
namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

class ProcessFonts : public ::testing::Test {
protected:
    void SetUp() override { qv::test::use_test_fontconfig(); }
    std::shared_ptr<ProcessFontMgr> mgr_ = process_font_mgr();
};

TEST_F(ProcessFonts, FamilyMatchIsStrictAndLegacyStandsInADefault) {
    EXPECT_TRUE(mgr_->match_family("No Such Family").empty());
    EXPECT_FALSE(mgr_->match_family_style("No Such Family", {}));
    EXPECT_FALSE(mgr_->match_family_style("sans-serif", {}));  // an alias, not a family
    const auto faces = mgr_->match_family("DejaVu Serif");
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.front()->style(), gfx::FontStyle{});  // most regular first
    const auto fallback = mgr_->legacy_make_typeface("No Such Family", {});
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->family(), "DejaVu Sans");

    const int n = mgr_->count_families();
    ASSERT_GT(n, 3);
    bool listed = false;
    for (int i = 0; i < n; ++i) listed |= mgr_->family_name(i) == "Liberation Mono";
    EXPECT_TRUE(listed);
    EXPECT_EQ(mgr_->family_name(n), "");
    EXPECT_EQ(mgr_->family_name(-1), "");
}

TEST_F(ProcessFonts, CharacterFallbackFindsAFaceWithTheGlyph) {
    const auto kana = mgr_->match_family_style_character("DejaVu Sans", {}, {}, 0x3042);
    ASSERT_TRUE(kana) << "IPAex Gothic has hiragana";
    EXPECT_NE(kana->family().find("IPAex"), std::string::npos) << kana->family();
    const auto latin = mgr_->match_family_style_character("Liberation Serif", {}, {}, 'a');
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->family(), "Liberation Serif");
    EXPECT_FALSE(mgr_->match_family_style_character("DejaVu Sans", {}, {}, 0x10FFFD));
}

TEST_F(ProcessFonts, RegisteredFontResolvesByEveryNameUntilUnregistered) {
    const std::string dir = qv::test::fixture_font_dir();
    if (dir.empty()) GTEST_SKIP() << "fontTools is not installed";
    const std::string file = dir + "/QvTypo-SemiBold.ttf";
    const std::uint64_t before = font_set_generation();
    std::vector<std::string> families;
    ASSERT_TRUE(register_font_file(file, &families, nullptr));
    EXPECT_EQ(families, (std::vector<std::string>{"QvTypo SemiBold", "QvTypo"}));
    ASSERT_TRUE(register_font_file(file, nullptr, nullptr));
    EXPECT_EQ(font_set_generation(), before + 1) << "once per distinct path";

    for (const char* family : {"QvTypo SemiBold", "QvTypo", "qvtypo"}) {
        const auto t = mgr_->match_family_style(family, {600, 5, gfx::FontStyle::kUpright});
        ASSERT_TRUE(t) << family;
        EXPECT_EQ(t->file(), file);
        EXPECT_EQ(t->style().weight, 600);
    }
    std::string path;
    EXPECT_TRUE(font_file_for_postscript_name("QvTypo-SemiBold", &path, nullptr, nullptr));
    EXPECT_EQ(path, file);

    unregister_font_file(file);
    EXPECT_EQ(font_set_generation(), before + 2);
    EXPECT_FALSE(mgr_->match_family_style("QvTypo", {}));
    EXPECT_FALSE(font_file_for_postscript_name("QvTypo-SemiBold", nullptr, nullptr, nullptr));
}

TEST_F(ProcessFonts, TypefaceIdsOnlyGrow) {
    const std::string file = kDejaVu + "DejaVuSans.ttf";
    auto a = mgr_->make_from_file(file, 0);
    ASSERT_TRUE(a);
    const std::uint32_t first = a->unique_id();
    a.reset();
    auto b = mgr_->make_from_file(file, 0);
    ASSERT_TRUE(b);
    EXPECT_GT(b->unique_id(), first) << "a dropped typeface's id is not given out again";
    EXPECT_FALSE(mgr_->make_from_file(file, 7));
    EXPECT_FALSE(mgr_->make_from_data("not a font", 0));
    auto c = mgr_->make_from_data(qv::test::read_file(file), 0);
    ASSERT_TRUE(c);
    EXPECT_GT(c->unique_id(), b->unique_id());
    EXPECT_EQ(c->family(), "DejaVu Sans");
    // While a face is held, the manager hands out the same typeface for it.
    auto d = mgr_->match_family_style("DejaVu Sans Mono", {});
    auto e = mgr_->match_family_style("DejaVu Sans Mono", {});
    EXPECT_EQ(d.get(), e.get());
}

TEST_F(ProcessFonts, AReaderKeepsItsSnapshotAcrossAChange) {
    qv::test::TempDir tmp;
    const std::string copy = tmp.file("kept.ttf");
    ASSERT_TRUE(qv::test::write_file(copy, qv::test::read_file(kDejaVu + "DejaVuSansMono.ttf")));
    const std::shared_ptr<const Snapshot> old = current_snapshot();
    const std::size_t faces = old->faces().size();
    ASSERT_TRUE(register_font_file(copy, nullptr, nullptr));
    const std::shared_ptr<const Snapshot> now = current_snapshot();
    EXPECT_NE(old.get(), now.get());
    EXPECT_EQ(now->faces().size(), faces + 1);
    unregister_font_file(copy);
    // The old snapshot's configuration and faces are still whole.
    EXPECT_EQ(old->faces().size(), faces);
    EXPECT_FALSE(old->family_faces("DejaVu Sans Mono").empty());
    EXPECT_EQ(old->face_at(copy, 0), -1);
}

TEST_F(ProcessFonts, AFontFileReplacedInPlaceIsReadAgain) {
    qv::test::TempDir tmp;
    const std::string path = tmp.file("doc-font.ttf");
    ASSERT_TRUE(qv::test::write_file(path, qv::test::read_file(kDejaVu + "DejaVuSerif.ttf")));
    std::vector<std::string> families;
    ASSERT_TRUE(register_font_file(path, &families, nullptr));
    EXPECT_EQ(families, std::vector<std::string>{"DejaVu Serif"});
    unregister_font_file(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later modification time
    ASSERT_TRUE(qv::test::write_file(path, qv::test::read_file(kDejaVu + "DejaVuSansMono.ttf")));
    ASSERT_TRUE(register_font_file(path, &families, nullptr));
    EXPECT_EQ(families, std::vector<std::string>{"DejaVu Sans Mono"});
    std::string found;
    EXPECT_TRUE(font_file_for_postscript_name("DejaVuSansMono", &found, nullptr, nullptr));
    unregister_font_file(path);
}

// Registering and unregistering while eight threads match and probe: each reader works on a
// snapshot of its own, so none walks a font set being rebuilt (run under ThreadSanitizer).
TEST_F(ProcessFonts, RegisterLoopWhileEightThreadsMatch) {
    qv::test::TempDir tmp;
    const std::string copy = tmp.file("loop.ttf");
    ASSERT_TRUE(qv::test::write_file(copy, qv::test::read_file(kDejaVu + "DejaVuSerif.ttf")));
    (void)current_snapshot();
    std::atomic<bool> stop{false};
    std::atomic<int> misses{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([&, t] {
            while (!stop.load()) {
                if (!mgr_->match_family_style("DejaVu Sans", {700, 5, 0})) ++misses;
                if (!mgr_->default_typeface({})) ++misses;
                if (t % 2 == 0 && !idml::system_font_probe()->probe("Liberation Sans", "Bold").found)
                    ++misses;
                if (t % 2 == 1 && !mgr_->match_family_style_character("DejaVu Sans", {}, {}, 'x'))
                    ++misses;
            }
        });
    }
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(register_font_file(copy, nullptr, nullptr));
        unregister_font_file(copy);
    }
    stop = true;
    for (std::thread& r : readers) r.join();
    EXPECT_EQ(misses.load(), 0);
}

}  // namespace
}  // namespace ovrafonts
