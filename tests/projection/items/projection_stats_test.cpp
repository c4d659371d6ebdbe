// The statistics report: the exact text of an empty run, the optional lines, and a slowest
// story Self of any length printed whole.
#include <gtest/gtest.h>

#include "projection/items/projection_stats.h"

TEST(ProjectionStats, EmptyRunPrintsTheTwoBlocks) {
    idml::proxy::ProjectionStats s;
    EXPECT_EQ(s.summary(),
              "spreads=0 layer_groups=0 items=0 paths=0 groups=0 text_frames=0 gradients=0 "
              "empty_geometry=0 orphan_layer_items=0 skipped=0\n"
              "  masters groups=0 items=0 skipped_hidden=0 inherited=0 cycles=0\n"
              "  guides own=0 master=0 skipped=0\n"
              "  text stories=0 nodes=0 lines=0 run_tspans=0 overset=0 unresolved=0 measure=shaped\n"
              "  placed images=0 clips=0 unlinked=0 no_bounds=0 from_preview=0\n"
              "  frame content items=0\n"
              "  tables=0 cells=0 cell_texts=0 rules=0 unplaced=0 exhausted=0 overset=0 nested=0 "
              "cells_overset=0 nested_overset_marks=0\n"
              "  time text_layout=0ms (laid_out=0 reused=0 slowest=0ms -) master_layers=0ms");
}

TEST(ProjectionStats, OptionalLinesInOrder) {
    idml::proxy::ProjectionStats s;
    s.materialised = 3;
    EXPECT_EQ(s.summary().find("WINDOWED"), std::string::npos);
    s.stubbed = 2;
    s.guides_stubbed = -1;
    s.master_cycle = "A -> B -> A";
    s.master_only = true;
    s.pages = 2;
    s.kinds["Group"] = 2;
    s.placed["png"] = 1;
    s.skipped["Oval"] = 3;
    s.skipped["Bogus"] = 1;
    s.estimate_measure = true;
    s.stories = 5;
    s.reused = 2;
    s.text_layout_ms = 12.5;
    s.slowest_ms = 7.49;
    s.slowest_story = "u12";
    const std::string text = s.summary();
    EXPECT_NE(text.find("skipped=4\n"), std::string::npos);
    EXPECT_NE(text.find("measure=ESTIMATE"), std::string::npos);
    const std::string tail =
        "  time text_layout=12ms (laid_out=3 reused=2 slowest=7ms u12) master_layers=0ms\n"
        "  WINDOWED materialised=3 stubbed=2 guides_stubbed=-1\n"
        "  MASTER CYCLE (chain cut at the repeat): A -> B -> A\n"
        "  MASTER-ONLY self=(none) pages=2\n"
        "  kind Group = 2\n"
        "  placed png = 1\n"
        "  skipped Bogus = 1\n"
        "  skipped Oval = 3";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(ProjectionStats, ALongSlowestStoryIsPrintedWhole) {
    idml::proxy::ProjectionStats s;
    s.slowest_story = std::string(5000, 'u') + "%s%n";
    s.kinds["Rectangle"] = 1;
    const std::string text = s.summary();
    EXPECT_NE(text.find("slowest=0ms " + s.slowest_story + ") master_layers=0ms\n  kind Rectangle = 1"),
              std::string::npos);
}
