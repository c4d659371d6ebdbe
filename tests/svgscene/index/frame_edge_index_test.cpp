// Frame edges, empty graphic frames and their layer colours.
#include "svgscene/index/frame_edge_index.h"

#include <gtest/gtest.h>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"

namespace svgscene {
namespace {

TEST(FrameEdges, HexColours) {
    struct Case {
        const char* text;
        std::uint32_t colour;
    } cases[] = {{"#4080ff", 0xFF4080FF}, {"#4080FFzz", 0xFF4080FF}, {"#0f0", 0xFF00FF00},
                 {"#0f0a", 0xFF00FF00},   {"#4080fg", 1},            {"#12", 1},
                 {"red", 1},              {"", 1},                   {"#ggg", 1}};
    for (const Case& c : cases) EXPECT_EQ(ovra_hex_color(c.text, 1), c.colour) << c.text;
}

constexpr const char* kFrames =
    "<svg><g data-ovra-color='#00f' transform='translate(1,0)'>"
    "<path data-idml-kind='TextFrame' data-idml-self='a'/>"
    "<g data-ovra-color='blue'><path data-idml-kind='TextFrame' data-idml-self='b'/>"
    "<rect data-idml-graphic-frame='empty' transform='translate(0,2)'/></g>"
    "<path data-idml-kind='TextFrame'/>"
    "<text><path data-idml-kind='TextFrame' data-idml-self='a'/>"
    "<polygon data-idml-graphic-frame='empty'/></text>"
    "<g data-idml-graphic-frame='empty'/></g></svg>";
// 1 root, 2 svg, 3 g, 4 path a, 5 g blue, 6 path b, 7 rect, 8 path, 9 text, 10 path a, 11 polygon, 12 g

TEST(FrameEdges, CollectAndLookUp) {
    Scene scene(parse_document(kFrames));
    FrameEdgeIndex index;
    EXPECT_TRUE(index.refresh({&scene, 1, true}));
    ASSERT_EQ(index.entries.size(), 3u);
    EXPECT_EQ(index.entries[0].colour, 0xFF0000FFu);
    EXPECT_EQ(index.entries[1].colour, kDefaultFrameColour);  // not a colour: default, not outer
    EXPECT_EQ(index.entries[0].world.e, 1);
    EXPECT_TRUE(index.text_frames_in_text);
    EXPECT_EQ(index.by_self.at("a"), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(frame_edge_entries_for(index.by_self, {"b", "a", "zz"}),
              (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_FALSE(index.refresh({&scene, 1, true}));
    EXPECT_TRUE(index.refresh({&scene, 1, false}));  // an unusable key always rebuilds
    EXPECT_EQ(index.builds, 2u);
    index.collect(nullptr, index.entries, index.by_self, index.text_frames_in_text);
    EXPECT_TRUE(index.entries.empty());
}

TEST(FrameEdges, EmptyFramesFromEverySource) {
    Scene scene(parse_document(kFrames));
    const auto frames = collect_empty_frames(scene.document.root);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].node_id, 7u);
    EXPECT_EQ(frames[0].world, Mat3::translate(1, 2));
    EXPECT_EQ(frames[0].colour_owner, 5u);
    EXPECT_FALSE(frames[0].in_text);
    EXPECT_EQ(frames[1].node_id, 11u);
    EXPECT_TRUE(frames[1].in_text);
    EXPECT_EQ(empty_frame_colour(scene, 5), kDefaultFrameColour);
    EXPECT_EQ(empty_frame_colour(scene, 3), 0xFF0000FFu);

    std::vector<std::uint64_t> seen;
    auto record = [&](const Node& n, const Mat3&, std::uint32_t) { seen.push_back(n.nid); };
    for_each_empty_graphic_frame(scene, nullptr, nullptr, record);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{7, 11, 12}));  // the walk reports the g too
    seen.clear();
    EmptyFrameList list;
    list.refresh(scene, 1);
    EXPECT_TRUE(list.frames_in_text);
    for_each_empty_graphic_frame(scene, nullptr, &list, record);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{7, 11}));
}

TEST(FrameEdges, DeepTreesAreWalkedWithoutRecursion) {
    std::string text = "<svg>";
    for (int i = 0; i < 100000; ++i) text += "<g>";
    text += "<path data-idml-kind='TextFrame' data-idml-self='x'/><rect data-idml-graphic-frame='empty'/>";
    Scene scene(parse_document(text));
    FrameEdgeIndex index;
    index.refresh({&scene, 1, true});
    EXPECT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(collect_empty_frames(scene.document.root).size(), 1u);
    int calls = 0;
    for_each_empty_graphic_frame(scene, nullptr, nullptr,
                                 [&](const Node&, const Mat3&, std::uint32_t) { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace svgscene
