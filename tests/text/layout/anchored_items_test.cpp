// Anchored page items of real stories: every one gets a placement record, placed whenever its
// anchor lies in a composed line, an inline one standing on its line's baseline.
#include "text/layout/anchored_items.h"

#include <gtest/gtest.h>

#include "tests/text/layout/real_layout_documents.h"
#include "text/layout/story_layout_driver.h"

TEST(AnchoredItemsReal, EveryAnchoredItemIsRecordedAndInlineOnesStandOnTheirBaseline) {
    const qv::test::RealLayoutDocuments real;
    ASSERT_TRUE(real.measure);
    const svgscene::AreaMeasureFn& measure = real.measure;
    std::size_t seen = 0;
    for (const char* file : {"PhilippePerret__IDML-APGenerator__Line_Sheet_Template.idml",
                             "Starou__SimpleIDML__magazineA-bloc-notes.idml",
                             "transpect__idml2xml__testdokument.idml",
                             "yanntrividic__idml2docbook__Package_test.idml"}) {
        auto opened = qv::test::RealLayoutDocuments::open(file);
        if (!opened) continue;
        idml::DocModel& model = *opened->model;
        for (const idml::StoryModel& story : model.stories()) {
            auto layout = idml::proxy::layout_story(model, story, measure, true, nullptr);
            idml::proxy::place_anchored_items(model, measure, layout);
            if (layout.cells.empty()) continue;
            std::size_t anchored_runs = 0;
            for (const auto& run : layout.runs)
                if (run.anchored_item != 0 &&
                    idml::PageItemModel(&model, story.part, run.anchored_item).resolves())
                    ++anchored_runs;
            EXPECT_EQ(layout.anchored.size(), anchored_runs) << file;
            seen += layout.anchored.size();
            std::uint64_t unplaced = 0;
            for (const auto& a : layout.anchored) {
                SCOPED_TRACE(std::string(file) + " " + a.self);
                if (!a.placed) {
                    ++unplaced;
                    continue;
                }
                ASSERT_GE(a.frame, 0);
                const auto& line = layout.frames[static_cast<std::size_t>(a.frame)]
                                       .lines[static_cast<std::size_t>(a.line)];
                EXPECT_LE(line.start, a.offset);
                EXPECT_LT(a.offset, line.end);
                if (a.anchored_position != "AboveLine" && a.anchored_position != "Anchored")
                    EXPECT_NEAR(a.box_y, line.baseline + a.settings.anchor_y_offset - a.height,
                                1e-9);
            }
            EXPECT_EQ(layout.anchors_unplaced, unplaced);
        }
    }
    if (seen == 0) GTEST_SKIP() << "no anchored items in the real documents at hand";
}
