// Acceptance on IDML files written by other layout programs: every story that designmap.xml
// names is found, the threaded documents read as clean threads, every column area lies inside
// its frame's path bounds mapped to the spread, and the flattening of every story is censused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "idml/model/paragraphs.h"
#include "idml/model/story_frames.h"
#include "idml/package/package_scene.h"
#include "tests/idml/model/fixture_index.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::pair<std::string, std::size_t>> story_counts(const std::string& dir) {
    std::vector<std::pair<std::string, std::size_t>> rows;
    for (const auto& row : qv::test::read_fixture_index(dir))
        if (row.count("file") && row.count("stories"))
            rows.emplace_back(row.at("file"), std::stoul(row.at("stories")));
    return rows;
}

bool threaded(const std::string& file) {
    static const char* const kThreaded[] = {"C01_04",     "doc-A4-textframes-linked",
                                            "Line_Sheet_Template", "interview",
                                            "dimelords__idmllib__example", "testdokument",
                                            "Package_test"};
    for (const char* name : kThreaded)
        if (file.find(name) != std::string::npos) return true;
    return false;
}

bool inside(const idml::Rect& inner, const idml::Rect& outer) {
    constexpr double kSlack = 1e-6;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

}  // namespace

TEST(StoriesReal, StoriesThreadsColumnsAndCensusOfEveryFile) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    const auto rows = story_counts(dir);
    ASSERT_GE(rows.size(), 50u);
    std::size_t checked = 0, threaded_files = 0, linked_stories = 0, story_total = 0, areas = 0,
                broken = 0;
    std::map<std::string, std::set<std::string>> skipped_with_text;  // name -> files
    for (const auto& [file, count] : rows) {
        SCOPED_TRACE(file);
        idml::PackageScene package;
        if (!package.load(qv::test::read_file(dir + "/" + file)).ok) continue;
        ++checked;
        idml::DocModel model(&package);
        const std::vector<idml::StoryModel> stories = model.stories();
        EXPECT_EQ(stories.size(), count);
        const bool strict = threaded(file);
        threaded_files += strict ? 1 : 0;
        story_total += stories.size();
        for (const idml::StoryModel& story : stories) {
            SCOPED_TRACE(story.attr("Self"));
            const idml::StoryFrames sf = idml::StoryFrames::of_story(story);
            if (strict) {
                EXPECT_TRUE(sf.thread_clean) << sf.thread_message;
                EXPECT_EQ(sf.frames.size(), story.indexed_frames().size());
                linked_stories += sf.frames.size() > 1 ? 1 : 0;
            }
            areas += sf.areas.size();
            broken += sf.thread_broken ? 1 : 0;
            for (const idml::StoryFrameArea& area : sf.areas) {
                const idml::TextFrameModel frame(
                    idml::PageItemModel(&model, area.frame.part, area.frame.node));
                const idml::Rect frame_box =
                    idml::transformed_bounds(area.to_spread, frame.path_bounds());
                EXPECT_TRUE(inside(area.bounds_in_spread, frame_box));
                EXPECT_GE(area.column.width, 0);
                EXPECT_GE(area.column.height, 0);
            }
            idml::StoryLedger ledger;
            (void)story.paragraphs(&ledger);
            for (const std::string& name : ledger.skipped_with_text_names)
                skipped_with_text[name].insert(file);
        }
    }
    EXPECT_GE(checked, 50u);
    EXPECT_EQ(threaded_files, 7u);
    EXPECT_GE(linked_stories, 7u);  // the threads are real, not single frames
    std::cout << "[ stories ] " << checked << " files, " << story_total << " stories, "
              << linked_stories << " threads of several frames, " << areas << " column areas, " << broken
              << " broken threads\n";
    // The census of what flattening did not read although it held text, for the record.
    for (const auto& [name, files] : skipped_with_text) {
        std::cout << "[ skipped with text ] " << name << ":";
        for (const std::string& f : files) std::cout << " " << f;
        std::cout << "\n";
    }
}
