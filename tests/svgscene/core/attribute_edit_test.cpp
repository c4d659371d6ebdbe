// Attribute edits through transactions: matching by local name, merging, cancelling, and the
// bytes that come back after undo.
#include <gtest/gtest.h>

#include "svgscene/core/change_records.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::text_of;

TEST(AttributeEdit, LocalNameMatchingAndNewAttributes) {
    Scene scene(parse_document("<svg><use xlink:href='#a'/><r a=1 b c/></svg>"));
    Transaction tx = scene.begin("Edit");
    tx.set_attr(3, "href", "#b");
    tx.set_attr(4, "xlink:href", "#c");
    tx.set_attr(3, "fill", "red");
    tx.set_attr(4, "b", "on");  // a bare attribute given a value writes it
    scene.commit(tx);
    EXPECT_EQ(text_of(scene),
              "<svg><use xlink:href='#b' fill='red'/><r a=1 b=\"on\" c xlink:href=\"#c\"/></svg>");
}

TEST(AttributeEdit, ControlCharactersXmlCannotCarryAreWrittenAsReplacementCharacters) {
    Scene scene(parse_document("<svg><r a='1'/></svg>"));
    Transaction tx = scene.begin("Edit");
    tx.set_attr(3, "a", std::string("x\x01y\tz\x1F") + std::string(1, '\0') + "w");
    scene.commit(tx);
    EXPECT_EQ(text_of(scene), "<svg><r a='x\xEF\xBF\xBDy&#x9;z\xEF\xBF\xBD\xEF\xBF\xBDw'/></svg>");
    // What is written reads back as well-formed XML with the same value.
    Scene again(parse_document(text_of(scene)));
    EXPECT_EQ(text_of(again), text_of(scene));
}

TEST(AttributeEdit, NoOpEditsRecordNothing) {
    Scene scene(parse_document("<svg><r x='10'/></svg>"));
    std::uint64_t rev = scene.revision;
    Transaction tx = scene.begin("Same");
    tx.set_attr(3, "x", "10");
    tx.set_attr(3, "y", std::nullopt);  // removing what is not there
    tx.set_attr(99, "x", "1");
    EXPECT_TRUE(tx.change_set.changes.empty());
    EXPECT_EQ(scene.revision, rev);
    scene.commit(tx);
    EXPECT_TRUE(scene.history.entries.empty());
}

TEST(AttributeEdit, ReturningToTheStartCancelsAndRestoresTheSourceBytes) {
    const std::string source = "<svg><r  x = '10'\n y=\"5\"/></svg>";
    Scene scene(parse_document(source));
    std::uint64_t rev = scene.revision;
    Transaction tx = scene.begin("Drag");
    tx.set_attr(3, "x", "20");
    EXPECT_EQ(text_of(scene), "<svg><r  x='20'\n y=\"5\"/></svg>");  // only x re-serialised
    tx.set_attr(3, "x", "10");
    EXPECT_TRUE(tx.change_set.changes.empty());
    EXPECT_EQ(tx.change_set.cancelled_count, 1u);
    EXPECT_EQ(tx.change_set.applied_count, 2u);
    EXPECT_EQ(scene.revision, rev + 2);
    EXPECT_FALSE(scene.find_node(3)->attrs[0].dirty);
    scene.commit(tx);
    EXPECT_TRUE(scene.history.entries.empty());
    EXPECT_EQ(text_of(scene), source);
}

TEST(AttributeEdit, RemovalRollsBackToItsOldPlace) {
    const std::string source = "<svg><r a='1' b='2' c='3'/></svg>";
    Scene scene(parse_document(source));
    Transaction tx = scene.begin("Remove");
    tx.set_attr(3, "b", std::nullopt);
    EXPECT_EQ(text_of(scene), "<svg><r a='1' c='3'/></svg>");
    scene.rollback(tx);
    EXPECT_EQ(text_of(scene), source);
}

// Malformed input may repeat an attribute name; each one is edited and restored on its own.
TEST(AttributeEdit, RepeatedAttributeNamesComeBackInPlace) {
    const std::string source = "<svg><r x='1' a:x='2' y='3'/></svg>";
    struct Case {
        const char* what;
        std::function<void(Transaction&)> edit;
        const char* edited;
    } cases[] = {
        {"first removed", [](Transaction& tx) { tx.set_attr(3, "x", std::nullopt); },
         "<svg><r a:x='2' y='3'/></svg>"},
        {"both removed",
         [](Transaction& tx) {
             tx.set_attr(3, "x", std::nullopt);
             tx.set_attr(3, "x", std::nullopt);
         },
         "<svg><r y='3'/></svg>"},
        {"first removed, second set",
         [](Transaction& tx) {
             tx.set_attr(3, "x", std::nullopt);
             tx.set_attr(3, "x", "1");
         },
         "<svg><r a:x='1' y='3'/></svg>"},
    };
    for (const Case& c : cases) {
        Scene scene(parse_document(source));
        Transaction tx = scene.begin("Edit");
        c.edit(tx);
        EXPECT_EQ(text_of(scene), c.edited) << c.what;
        scene.commit(tx);
        ChangeSet& step = *scene.history.entries.back();
        scene.replay(step, Direction::undo);
        EXPECT_EQ(text_of(scene), source) << c.what;
        scene.replay(step, Direction::redo);
        EXPECT_EQ(text_of(scene), c.edited) << c.what;
    }
}

TEST(AttributeEdit, SeAttributesDeclareTheirNamespaceOnce) {
    Scene scene(parse_document("<!--x--><svg><r/></svg>"));
    Transaction tx = scene.begin("Se");
    tx.set_attr(4, "se:a", std::nullopt);  // a removal declares nothing
    EXPECT_TRUE(tx.change_set.changes.empty());
    tx.set_attr(4, "se:a", "1");
    tx.set_attr(4, "se:b", "2");
    ASSERT_EQ(tx.change_set.changes.size(), 3u);
    ChangeDelta d;
    ASSERT_TRUE(tx.change_set.changes[0]->delta(d));
    EXPECT_EQ(d.node, 3u);
    EXPECT_EQ(d.name, "se");  // local name of xmlns:se
    scene.commit(tx);
    EXPECT_EQ(text_of(scene), std::string("<!--x--><svg xmlns:se=\"") + kSeNamespaceUri +
                                  "\"><r se:a=\"1\" se:b=\"2\"/></svg>");
}

TEST(AttributeEdit, OrderedAttributesListTheirChangedNames) {
    Scene scene(parse_document("<svg><r b='2' c='3'/></svg>"));
    Document replacement = parse_document("<x a='1' b='2'/>");
    Transaction tx = scene.begin("Replace");
    tx.set_ordered_attrs(3, replacement.root.children[0].attrs);
    ChangeDelta d;
    ASSERT_TRUE(tx.change_set.changes[0]->delta(d));
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(text_of(scene), "<svg><r a='1' b='2'/></svg>");
    tx.set_ordered_attrs(3, scene.find_node(3)->attrs);  // equal vector: still one change
    EXPECT_EQ(tx.change_set.applied_count, 2u);
    scene.rollback(tx);
    EXPECT_EQ(text_of(scene), "<svg><r b='2' c='3'/></svg>");
}

// An attribute edit merges into an earlier record of the same attribute only when nothing
// recorded after it depends on the element's attributes; otherwise redo would reach another
// final state than the edit did.
TEST(AttributeEdit, MergingNeverChangesWhatRedoGivesBack) {
    struct Case {
        const char* name;
        std::function<void(Transaction&)> edit;
        std::size_t records;
    } cases[] = {
        {"plain repeat merges",
         [](Transaction& tx) {
             tx.set_attr(3, "x", "2");
             tx.set_attr(3, "x", "3");
         },
         1},
        {"value edit of another attribute between",
         [](Transaction& tx) {
             tx.set_attr(3, "x", "2");
             tx.set_attr(3, "y", "9");
             tx.set_attr(3, "x", "3");
         },
         2},
        {"ordered attributes between",
         [](Transaction& tx) {
             tx.set_attr(3, "x", "2");
             tx.set_ordered_attrs(3, {});
             tx.set_attr(3, "x", "1");
         },
         3},
        {"attribute removed before it",
         [](Transaction& tx) {
             tx.set_attr(3, "x", std::nullopt);
             tx.set_attr(3, "a", std::nullopt);
             tx.set_attr(3, "x", "5");
         },
         3},
        {"node removed and re-inserted",
         [](Transaction& tx) {
             tx.set_attr(3, "x", "2");
             Node copy = *tx.scene->find_node(3);
             tx.remove(3);
             tx.insert(2, 0, copy);
             tx.set_attr(3, "x", "1");
         },
         4},
    };
    for (const Case& c : cases) {
        Scene scene(parse_document("<svg><r a='0' x='1' y='1'/></svg>"));
        const std::string before = text_of(scene);
        Transaction tx = scene.begin("Edit");
        c.edit(tx);
        const std::string edited = text_of(scene);
        EXPECT_EQ(tx.change_set.changes.size(), c.records) << c.name;
        scene.commit(tx);
        ASSERT_FALSE(scene.history.entries.empty()) << c.name;
        ChangeSet& stored = *scene.history.entries.back();
        scene.replay(stored, Direction::undo);
        EXPECT_EQ(text_of(scene), before) << c.name;
        scene.replay(stored, Direction::redo);
        EXPECT_EQ(text_of(scene), edited) << c.name;
    }
}

}  // namespace
}  // namespace svgscene
