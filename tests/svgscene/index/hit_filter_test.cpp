// Hidden, locked and non-rendering elements, and the filters the canvas runs over picks.
#include "svgscene/index/hit_filter.h"

#include <gtest/gtest.h>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::element_from;

TEST(HitFilter, ElementRules) {
    struct Case {
        const char* markup;
        bool hidden, locked;
    } cases[] = {
        {"<rect visibility='collapse'/>", true, false},
        {"<rect style='display:none'/>", false, false},
        {"<rect display='None'/>", false, false},
        {"<rect svg:display='none'/>", true, false},
        {"<rect locked='true'/>", false, false},
        {"<rect locked='1'/>", false, true},
        {"<rect data-locked='1'/>", false, false},
        {"<rect data-ovra-locked='true'/>", false, true},
        {"<rect data-locked='true' visibility='hidden'/>", true, true},
    };
    for (const Case& c : cases) {
        const Node n = element_from(c.markup);
        EXPECT_EQ(node_is_hidden(n), c.hidden) << c.markup;
        EXPECT_EQ(node_is_locked(n), c.locked) << c.markup;
    }
    Node text;
    text.kind = NodeKind::text;
    text.raw = "x";
    EXPECT_FALSE(node_is_hidden_or_locked(text));
}

TEST(HitFilter, NonRenderingKinds) {
    struct Case {
        const char* markup;
        bool non_rendering;
    } cases[] = {{"<defs/>", true},       {"<clipPath/>", true},   {"<feBlend/>", true},
                 {"<meshgradient/>", false}, {"<g/>", false},     {"<rdf:metadata/>", true},
                 {"<Symbol/>", true},     {"<mask/>", true},       {"<foo/>", false},
                 {"<sodipodi:namedview/>", true}};
    for (const Case& c : cases)
        EXPECT_EQ(node_is_non_rendering(element_from(c.markup)), c.non_rendering) << c.markup;
}

TEST(HitFilter, DropKeepsOrderAndUnknownIds) {
    // ids: 1 root, 2 svg, 3 g(locked), 4 rect, 5 rect, 6 g(locked=1 only), 7 rect
    const Document doc = parse_document(
        "<svg><g data-locked='true'><rect/></g><rect/><g locked='1'><rect/></g></svg>");
    std::vector<std::uint64_t> ids{4, 5, 4, 99, 7};
    drop_locked_or_hidden_ids(doc.root, ids);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{5, 99}));
    std::vector<std::uint64_t> none;
    drop_locked_or_hidden_ids(doc.root, none);
    EXPECT_TRUE(none.empty());
}

TEST(HitFilter, UnlockedAndVisibleClimbsToTheRoot) {
    Scene scene(parse_document(
        "<svg><g display='none'><g><g><rect/></g></g></g><g><rect/></g></svg>"));
    // 1 root, 2 svg, 3 g hidden, 4 g, 5 g, 6 rect, 7 g, 8 rect
    EXPECT_FALSE(scene.is_unlocked_and_visible(6));
    EXPECT_TRUE(scene.is_unlocked_and_visible(8));
    EXPECT_TRUE(scene.is_unlocked_and_visible(1));
    EXPECT_TRUE(scene.is_unlocked_and_visible(0));
    EXPECT_TRUE(scene.is_unlocked_and_visible(1234));
}

TEST(HitFilter, DeepTreesAreWalkedWithoutRecursion) {
    std::string text = "<svg>";
    for (int i = 0; i < 100000; ++i) text += "<g>";
    text += "<rect locked='1'/>";
    Scene scene(parse_document(text));
    const std::uint64_t deepest = scene.next_id - 1;
    std::vector<std::uint64_t> ids{deepest};
    drop_locked_or_hidden_ids(scene.document.root, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(scene.is_unlocked_and_visible(deepest));
}

}  // namespace
}  // namespace svgscene
