// The tab-list text of paragraph tab stops: conversion around the composer's list text, and
// the stops of every real paragraph written and read back.
#include "text/story/tab_list_text.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/text/story/real_stories.h"
#include "text/story/flat_blocks.h"

using idml::proxy::TabStop;

namespace {

TEST(TabListText, ConvertsAroundTheComposerText) {
    const std::vector<TabStop> stops = {{72, 0, ".", ""}, {36, 2, ".", " ."}, {12, 7, ",", "-"}};
    const std::string text = idml::proxy::tab_list_text(stops);
    EXPECT_EQ(text, "72|Left|.|;36|Right|.| .;12|Left|,|-");
    std::vector<TabStop> back = {{1, 1, "x", "y"}};
    ASSERT_TRUE(idml::proxy::read_tab_list(text, back));
    const std::vector<TabStop> expected = {{12, 0, ",", "-"}, {36, 2, ".", " ."}, {72, 0, ".", ""}};
    EXPECT_EQ(back, expected);

    idml::proxy::ResolvedParaAttrs attrs;
    attrs.tab_stops = stops;
    EXPECT_EQ(idml::proxy::para_tab_list_text(attrs), text);
    attrs.tab_stops.clear();
    EXPECT_EQ(idml::proxy::para_tab_list_text(attrs), "");

    // A leader holding a separator makes the text unreadable: nothing comes back.
    back = stops;
    EXPECT_FALSE(idml::proxy::read_tab_list(idml::proxy::tab_list_text({{36, 0, ".", "a;b"}}), back));
    EXPECT_TRUE(back.empty());
    back = stops;
    EXPECT_FALSE(idml::proxy::read_tab_list("36|Decimal", back));
    EXPECT_TRUE(back.empty());
    ASSERT_TRUE(idml::proxy::read_tab_list("", back));
    EXPECT_TRUE(back.empty());
}

// Every TabList of the real documents writes to a text that reads back to the same stops; the
// feature sample's one stop (right aligned at 820 with a "." leader) is checked against its XML.
TEST(TabListText, EveryRealTabListRoundTrips) {
    std::size_t lists = 0;
    std::set<std::string> texts;
    const bool any = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node) {
            idml::StoryLedger ledger;
            for (const auto& block : idml::proxy::text_detail::flatten_blocks(node, ledger))
                for (const auto& paragraph : block.paragraphs) {
                    const idml::proxy::TabListHit hit = idml::proxy::paragraph_tab_list(
                        model, {story.part, paragraph.paragraph_range});
                    if (hit.stops.empty()) continue;
                    ++lists;
                    const std::string text = idml::proxy::tab_list_text(hit.stops);
                    texts.insert(text);
                    std::vector<TabStop> back;
                    ASSERT_TRUE(idml::proxy::read_tab_list(text, back)) << text;
                    EXPECT_EQ(back, hit.stops) << text;
                }
        });
    if (!any) GTEST_SKIP() << "no real IDML files here";
    EXPECT_GT(lists, 0u);
    EXPECT_TRUE(texts.count("820|Right|.|."));
}

}  // namespace
