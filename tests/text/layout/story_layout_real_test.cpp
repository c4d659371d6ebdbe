// The story layout driver over the real documents with the shaping measure: every story lays out
// keeping the record invariants (or has no frame), linked and threaded frames hold their lines
// in thread order, column balancing of the edito and of one-column frames, the layout queries
// answer on real layouts, and eight threads lay the same stories out as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "idml/model/doc_model.h"
#include "idml/model/story_frames.h"
#include "idml/package/package_scene.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"
#include "tests/text/layout/story_layout_invariants.h"
#include "text/layout/cell_area_attrs.h"
#include "text/layout/layout_contexts.h"
#include "text/layout/wrap_obstacle_set.h"
#include "text/layout/story_layout_driver.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"
#include "text/story/paragraph_starts.h"
#include "text/story/story_layout_queries.h"
#include "text/story/style_memo.h"

namespace {

using idml::proxy::StoryLayout;

class StoryLayoutReal : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        engine = std::make_unique<svgscene::TextEngine>();
        ASSERT_TRUE(engine->is_usable());
        measure = svgscene::area_measure_with(engine.get());
    }

    struct Opened {
        std::unique_ptr<idml::PackageScene> package;
        std::unique_ptr<idml::DocModel> model;
    };
    static std::optional<Opened> open(const std::string& file) {
        const std::string dir = qv::test::real_idml_dir();
        if (dir.empty() || !std::filesystem::exists(dir + "/" + file)) return std::nullopt;
        Opened opened;
        opened.package = std::make_unique<idml::PackageScene>();
        if (!opened.package->load(qv::test::read_file(dir + "/" + file)).ok) return std::nullopt;
        opened.model = std::make_unique<idml::DocModel>(opened.package.get());
        return opened;
    }
    StoryLayout lay_out(idml::DocModel& model, const idml::StoryModel& story) {
        return idml::proxy::layout_story(model, story, measure, true, nullptr);
    }

    std::unique_ptr<svgscene::TextEngine> engine;
    svgscene::AreaMeasureFn measure;
};

}  // namespace

TEST_F(StoryLayoutReal, EveryStoryOfEveryDocumentLaysOut) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real documents here";
    std::size_t composed = 0;
    std::vector<std::string> frameless;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".idml") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto opened = open(name);
        if (!opened) continue;
        for (const idml::StoryModel& story : opened->model->stories()) {
            const StoryLayout layout = lay_out(*opened->model, story);
            SCOPED_TRACE(layout.story_self);
            if (!layout.composed) {
                EXPECT_TRUE(idml::StoryFrames::of_story(story).areas.empty());
                frameless.push_back(name + " " + story.attr("Self"));
                continue;
            }
            ++composed;
            qv::test::expect_layout_invariants(layout);
            // The queries answer on the layout: each frame's text locates back to that frame.
            for (std::size_t f = 0; f < layout.frames.size(); ++f) {
                const auto& frame = layout.frames[f];
                if (frame.lines.empty()) continue;
                const idml::proxy::StoryPosition at =
                    idml::proxy::locate_story_offset(*opened->model, layout, frame.text_start);
                EXPECT_TRUE(at.ok);
                EXPECT_EQ(at.frame, f) << frame.frame_self;
                if (frame.length() > 0) {
                    const idml::proxy::StoryPosition last = idml::proxy::locate_story_offset(
                        *opened->model, layout, frame.text_start + frame.length() - 1);
                    EXPECT_EQ(last.frame, f) << frame.frame_self;
                    std::uint64_t back = 0;
                    EXPECT_TRUE(layout.story_offset(f, frame.length(), back));
                    EXPECT_EQ(back, frame.text_start + frame.length());
                }
                idml::proxy::FrameText text{frame.text_start, frame.frame_text, {}};
                (void)idml::proxy::frame_para_overrides(layout, text, false);
            }
        }
    }
    EXPECT_GT(composed, 50u);
    // The stories without frames, for the record.
    for (const std::string& story : frameless) std::cout << "no frame: " << story << "\n";
}

TEST_F(StoryLayoutReal, LinkedFramesOfOneStoryHoldTheirLinesInThreadOrder) {
    for (const char* file : {"PhilippePerret__IDML-APGenerator__doc-A4-textframes-linked.idml",
                             "PhilippePerret__IDML-APGenerator__C01_04.idml"}) {
        SCOPED_TRACE(file);
        auto opened = open(file);
        if (!opened) GTEST_SKIP() << "no real documents here";
        std::size_t threaded = 0;
        for (const idml::StoryModel& story : opened->model->stories()) {
            const StoryLayout layout = lay_out(*opened->model, story);
            if (!layout.composed) continue;
            qv::test::expect_layout_invariants(layout);
            qv::test::expect_thread_order(layout);
            if (layout.frames.size() > 1) ++threaded;
            if (std::string(file).find("linked") != std::string::npos && layout.frames.size() > 1) {
                EXPECT_EQ(layout.frames.size(), 8u);
            }
        }
        EXPECT_GE(threaded, 1u);
    }
}

TEST_F(StoryLayoutReal, TheEditosTwoColumnsAreBalancedOrCountedAsSkipped) {
    auto opened = open("Starou__SimpleIDML__magazineA-edito.idml");
    if (!opened) GTEST_SKIP() << "no real documents here";
    const idml::StoryModel story = opened->model->story_by_self("u11b");
    const StoryLayout layout = lay_out(*opened->model, story);
    ASSERT_TRUE(layout.composed);
    qv::test::expect_layout_invariants(layout);
    ASSERT_EQ(layout.frames.size(), 1u);
    ASSERT_EQ(layout.frames[0].columns.size(), 2u);
    if (layout.text.empty()) {
        // The story's paragraphs stand inside a story-level XMLElement, which flattening does
        // not read: with no line there is nothing to balance and nothing is refused.
        EXPECT_EQ(layout.balanced_frames, 0u);
        EXPECT_EQ(layout.balance_skipped, 0u);
        return;
    }
    if (layout.overset) {
        EXPECT_EQ(layout.balanced_frames, 0u);
        EXPECT_EQ(layout.balance_skipped, 1u);
        return;
    }
    EXPECT_EQ(layout.balanced_frames, 1u);
    std::set<std::uint32_t> columns;
    for (const auto& line : layout.frames[0].lines) columns.insert(line.column);
    EXPECT_EQ(columns.size(), 2u);
}

TEST_F(StoryLayoutReal, OneColumnFramesThatAskForBalanceAreNoCandidates) {
    auto opened = open("PhilippePerret__IDML-APGenerator__Wholesale_Catalog_Template.idml");
    if (!opened) GTEST_SKIP() << "no real documents here";
    for (const idml::StoryModel& story : opened->model->stories()) {
        const StoryLayout layout = lay_out(*opened->model, story);
        if (!layout.composed) continue;
        EXPECT_EQ(layout.balanced_frames, 0u) << layout.story_self;
        EXPECT_EQ(layout.balance_skipped, 0u) << layout.story_self;
    }
}

namespace {

// The fields of two layouts that must agree exactly.
void expect_same_layout(const StoryLayout& a, const StoryLayout& b) {
    EXPECT_EQ(a.composed, b.composed);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.run_starts, b.run_starts);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.cell_spans, b.cell_spans);
    EXPECT_EQ(a.cell_first_line, b.cell_first_line);
    EXPECT_EQ(a.overset, b.overset);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t f = 0; f < a.frames.size(); ++f) {
        EXPECT_EQ(a.frames[f].frame_text, b.frames[f].frame_text);
        ASSERT_EQ(a.frames[f].lines.size(), b.frames[f].lines.size());
        for (std::size_t i = 0; i < a.frames[f].lines.size(); ++i) {
            const auto& p = a.frames[f].lines[i];
            const auto& q = b.frames[f].lines[i];
            EXPECT_EQ(p.start, q.start);
            EXPECT_EQ(p.end, q.end);
            EXPECT_EQ(p.baseline, q.baseline);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.text, q.text);
        }
    }
}

}  // namespace

// Its own suite, so that the thread sanitizer runs it.
class StoryLayoutThreads : public StoryLayoutReal {};

TEST_F(StoryLayoutThreads, EightThreadsLayTheStoriesOutAsOneDoes) {
    auto opened = open("dimelords__idmllib__tripple.idml");
    if (!opened) GTEST_SKIP() << "no real documents here";
    idml::DocModel& model = *opened->model;
    model.warm_caches();
    const std::vector<idml::StoryModel> stories = model.stories();
    std::vector<StoryLayout> alone;
    for (const idml::StoryModel& story : stories) alone.push_back(lay_out(model, story));

    std::vector<std::vector<StoryLayout>> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            const idml::proxy::DocumentMemoScope memos(model);
            for (const idml::StoryModel& story : stories)
                results[t].push_back(
                    idml::proxy::layout_story(model, story, measure, true, nullptr));
        });
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < 8; ++t) {
        ASSERT_EQ(results[t].size(), alone.size());
        for (std::size_t s = 0; s < alone.size(); ++s) expect_same_layout(results[t][s], alone[s]);
    }
}

namespace {

// The attributes the pass gives the layout's cells, with each cell's obstacle ids.
std::vector<svgscene::AreaAttrs> cell_attrs(idml::DocModel& model, const idml::StoryModel& story,
                                            const StoryLayout& layout,
                                            std::vector<std::vector<std::string>>& ids) {
    std::vector<svgscene::AreaAttrs> out;
    std::uint64_t wrapped = 0;
    ids.clear();
    idml::proxy::build_cell_area_attrs(model, layout.cells, layout.paragraphs, false, nullptr,
                                       nullptr, {}, out, wrapped, nullptr, nullptr,
                                       layout.vertical_chain, layout.left_to_right, &story, &ids);
    return out;
}

bool overlaps(const idml::Rect& a, const idml::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

TEST_F(StoryLayoutReal, WrappedItemsReachTheCellsTheyOverlap) {
    for (const char* file :
         {"Starou__SimpleIDML__interview.idml", "dimelords__idmllib__example.idml",
          "dimelords__idmllib__tripple.idml", "transpect__idml2xml__testdokument.idml"}) {
        SCOPED_TRACE(file);
        auto opened = open(file);
        if (!opened) GTEST_SKIP() << "no real documents here";
        idml::DocModel& model = *opened->model;
        const idml::proxy::DocumentMemoScope scope(model);
        idml::proxy::WrapObstacleSet set;
        set.beneath_only = idml::proxy::text_wrap_beneath_only(model);
        std::size_t reached = 0;
        for (const idml::StoryModel& story : model.stories()) {
            const StoryLayout layout = lay_out(model, story);
            if (!layout.composed) continue;
            std::vector<std::vector<std::string>> ids;
            const auto attrs = cell_attrs(model, story, layout, ids);
            ASSERT_EQ(ids.size(), layout.cells.size());
            for (std::size_t c = 0; c < layout.cells.size(); ++c) {
                const idml::proxy::LayoutCell& cell = layout.cells[c];
                if (cell.frame_ref.part < 0) continue;
                idml::proxy::wrap_obstacles_for_spreads(model, {cell.frame_ref.part}, set);
                const auto& list = set.obstacles.at(cell.frame_ref.part);
                for (const idml::proxy::WrapObstacle& o : list) {
                    const bool named = std::find(ids[c].begin(), ids[c].end(), o.self) != ids[c].end();
                    // Every exclusion comes from an obstacle that reaches the cell's box.
                    if (named && o.mode != "NextColumnTextWrap")
                        EXPECT_TRUE(overlaps(o.bounds, cell.spread_bounds)) << o.self;
                    if (named) ++reached;
                }
                for (const std::string& self : ids[c]) {
                    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const auto& o) {
                        return o.self == self;
                    })) << self;
                }
                EXPECT_EQ(ids[c].size(), attrs[c].wrap_shapes.size());
            }
        }
        // The interview and the two idmllib documents wrap text around their pictures.
        if (std::string(file).find("testdokument") == std::string::npos) EXPECT_GT(reached, 0u);
    }
}

TEST_F(StoryLayoutReal, RuledAndShadedParagraphsGetOneRecordPerCell) {
    for (const char* file : {"ElyaConrad__idml__featid-para-rules.idml",
                             "ElyaConrad__idml__featid-para-shading.idml"}) {
        SCOPED_TRACE(file);
        auto opened = open(file);
        if (!opened) GTEST_SKIP() << "no real documents here";
        std::size_t records = 0;
        for (const idml::StoryModel& story : opened->model->stories()) {
            const StoryLayout layout = lay_out(*opened->model, story);
            if (!layout.composed) continue;
            const auto& starts = layout.run_paragraph_starts;
            auto paragraph_of = [&](std::uint64_t offset) -> std::uint64_t {
                const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
                return after == starts.begin() ? 0 : after - starts.begin() - 1;
            };
            // The (paragraph, cell) pairs whose lines show a border or shading, and the cell of
            // each ruled paragraph's first line.
            std::set<std::pair<std::uint64_t, std::int32_t>> boxed, ruled, records_seen;
            std::set<std::uint64_t> first_seen;
            for (const auto& frame : layout.frames)
                for (const auto& line : frame.lines) {
                    const std::uint64_t p = paragraph_of(line.start);
                    const auto& para = layout.paragraphs.at(p);
                    if (para.border.on || para.shading_on) boxed.insert({p, line.cell});
                    if (para.rule_above.on && first_seen.insert(p).second &&
                        starts.at(p) >= line.start)
                        ruled.insert({p, line.cell});
                }
            for (const auto& d : layout.decorations) {
                EXPECT_TRUE(records_seen.insert({d.paragraph, d.cell}).second)
                    << "paragraph " << d.paragraph << " twice in cell " << d.cell;
                if (d.has_border || d.has_shading) EXPECT_GT(d.shading_width + d.border_width, 0);
            }
            for (const auto& pair : boxed) EXPECT_EQ(records_seen.count(pair), 1u) << pair.first;
            for (const auto& pair : ruled) {
                EXPECT_EQ(records_seen.count(pair), 1u) << pair.first;
            }
            records += layout.decorations.size();
        }
        EXPECT_GT(records, 0u);
    }
}

TEST_F(StoryLayoutReal, CellsOfGridAlignedParagraphsTakeTheirBaselineGrid) {
    for (const char* file : {"dimelords__idmllib__example.idml",
                             "PhilippePerret__IDML-APGenerator__C01_04.idml"}) {
        SCOPED_TRACE(file);
        auto opened = open(file);
        if (!opened) GTEST_SKIP() << "no real documents here";
        std::size_t gridded = 0;
        for (const idml::StoryModel& story : opened->model->stories()) {
            const StoryLayout layout = lay_out(*opened->model, story);
            if (!layout.composed) continue;
            const bool aligned =
                std::any_of(layout.paragraphs.begin(), layout.paragraphs.end(),
                            [](const auto& p) { return p.grid_alignment != 0; });
            std::vector<std::vector<std::string>> ids;
            const auto attrs = cell_attrs(*opened->model, story, layout, ids);
            for (std::size_t c = 0; c < attrs.size(); ++c) {
                if (!aligned) {
                    EXPECT_FALSE(attrs[c].has_baseline_grid);
                    continue;
                }
                if (!attrs[c].has_baseline_grid) continue;
                ++gridded;
                EXPECT_GT(attrs[c].grid_increment, 0);
                // The recorded frame carries the grid its first gridded cell took.
                const auto& frame = layout.frames.at(layout.cells[c].frame);
                EXPECT_TRUE(frame.baseline_grid.enabled);
            }
        }
        EXPECT_GT(gridded, 0u);
    }
}
