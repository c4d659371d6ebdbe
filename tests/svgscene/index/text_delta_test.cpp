// The text delta ledger: which applied change sets count as text-only.
#include "svgscene/index/text_delta.h"

#include <gtest/gtest.h>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::element_from;

constexpr const char* kDoc = "<svg><text><tspan>a</tspan></text><rect/></svg>";
// 1 root, 2 svg, 3 text, 4 tspan, 5 "a", 6 rect

struct Ledgered {
    Ledgered() : scene(parse_document(kDoc)) { ledger.reset(scene.revision, 0, 0); }
    template <class Edit>
    bool commit(Edit&& edit) {
        Transaction tx = scene.begin("Type");
        edit(tx);
        scene.commit(tx);
        ledger.on_applied(scene, *scene.history.entries.back(), Direction::commit);
        return ledger.text_only;
    }
    Scene scene;
    TextDeltaLedger ledger;
};

TEST(TextDelta, WhatCountsAsTextOnly) {
    struct Case {
        const char* what;
        std::function<void(Transaction&)> edit;
        bool text_only;
    } cases[] = {
        {"font-size on the text", [](Transaction& t) { t.set_attr(3, "font-size", std::string("9")); }, true},
        {"transform on the text", [](Transaction& t) { t.set_attr(3, "transform", std::string("scale(2)")); }, false},
        {"transform on a tspan", [](Transaction& t) { t.set_attr(4, "transform", std::string("scale(2)")); }, true},
        {"insert a tspan", [](Transaction& t) { t.insert(3, 0, element_from("<tspan/>")); }, true},
        {"insert a g under the root", [](Transaction& t) { t.insert(1, 0, element_from("<g/>")); }, false},
        {"remove the last child of the text", [](Transaction& t) { t.remove(4); }, true},
        {"edit the rect", [](Transaction& t) { t.set_attr(6, "x", std::string("1")); }, false},
        {"insert then delete", [](Transaction& t) {
             const std::uint64_t id = t.insert(3, 0, element_from("<tspan/>"));
             t.remove(id);
         }, true},
    };
    for (const Case& c : cases) {
        Ledgered l;
        EXPECT_EQ(l.commit(c.edit), c.text_only) << c.what;
        if (c.text_only) {
            EXPECT_EQ(l.ledger.texts, std::unordered_set<std::uint64_t>{3}) << c.what;
        }
    }
}

TEST(TextDelta, UndoRedoAndTheOpenTransaction) {
    Ledgered l;
    ASSERT_TRUE(l.commit([](Transaction& t) { t.set_attr(4, "x", std::string("1")); }));
    EXPECT_EQ(l.ledger.changes, 1u);
    l.ledger.on_applied(l.scene, *l.scene.history.entries.back(), Direction::undo);
    EXPECT_FALSE(l.ledger.text_only);
    // Stays off until the next reset.
    EXPECT_FALSE(l.commit([](Transaction& t) { t.set_attr(4, "x", std::string("2")); }));
    l.ledger.reset(l.scene.revision, l.scene.changeset_serial + 1, 5);
    EXPECT_FALSE(l.commit([](Transaction& t) { t.set_attr(4, "x", std::string("3")); }));  // 1 < 5
    l.ledger.reset(l.scene.revision, l.scene.changeset_serial + 1, 1);
    EXPECT_TRUE(l.commit([](Transaction& t) {
        t.set_attr(4, "x", std::string("4"));
        t.set_attr(4, "y", std::string("4"));
    }));
    EXPECT_TRUE(l.ledger.continued_open);
    EXPECT_EQ(l.ledger.changes, 1u);
    EXPECT_EQ(l.ledger.raw_changes, 2u);
    TextDeltaLedger unarmed;
    unarmed.on_applied(l.scene, *l.scene.history.entries.back(), Direction::commit);
    EXPECT_FALSE(unarmed.text_only);
    EXPECT_TRUE(is_text_attribute("data-ovra-space-runs"));
    EXPECT_FALSE(is_text_attribute("Font-size"));
}

}  // namespace
}  // namespace svgscene
