// Transactions: structural edits, closing forms, history, replay and the change-set walk.
#include "svgscene/core/transaction.h"

#include <gtest/gtest.h>

#include "svgscene/core/change_records.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::element_from;
using test::RecordingObserver;
using test::text_of;

TEST(Transaction, InsertClampsTheIndexAndRefusesUnknownParents) {
    Scene plain(parse_document("<svg>text</svg>"));
    Transaction t2 = plain.begin("Insert");
    EXPECT_EQ(t2.insert(77, 0, element_from("<b/>")), 0u);
    EXPECT_EQ(t2.insert(3, 0, element_from("<b/>")), 0u);  // a text node holds no children
    std::uint64_t id = t2.insert(2, 99, element_from("<b/>"));
    EXPECT_EQ(id, 4u);
    ChangeDelta d;
    ASSERT_TRUE(t2.change_set.changes.back()->delta(d));
    EXPECT_EQ(d.new_index, 1u);
    EXPECT_EQ(t2.change_set.changes.size(), 1u);
    plain.commit(t2);
    EXPECT_EQ(text_of(plain), "<svg>text<b/></svg>");
}

TEST(Transaction, InsertedSubtreesGetUsableIds) {
    Scene scene(parse_document("<svg><a/></svg>"));  // ids 1..3, next 4
    Node subtree = element_from("<g><c/><d/><e/><f/></g>");
    subtree.nid = 0;                      // no id yet
    subtree.children[0].nid = 3;          // already in the scene
    subtree.children[1].nid = 50;         // unique: kept
    subtree.children[2].nid = 50;         // repeated inside the subtree
    subtree.children[3].nid = 5;          // unique, and in the way of the counter
    Transaction tx = scene.begin("Insert");
    std::uint64_t root = tx.insert(2, 9, subtree);
    scene.commit(tx);
    const Node& g = *scene.find_node(root);
    EXPECT_EQ(root, 4u);
    EXPECT_EQ(g.children[0].nid, 6u);  // 5 is carried by the subtree and skipped
    EXPECT_EQ(g.children[1].nid, 50u);
    EXPECT_EQ(g.children[2].nid, 7u);
    EXPECT_EQ(g.children[3].nid, 5u);
    EXPECT_EQ(scene.next_id, 51u);
}

TEST(Transaction, ReorderClampsAndRefusesMovesThatWouldLoseTheNode) {
    Scene scene(parse_document("<svg><a/><b><c/></b><d/></svg>"));
    const std::string before = text_of(scene);
    Transaction tx = scene.begin("Move");
    tx.reorder(3, 2, 99);  // within its own parent, past the end
    EXPECT_EQ(text_of(scene), "<svg><b><c/></b><d/><a/></svg>");
    tx.reorder(4, 99, 0);  // no such parent
    tx.reorder(4, 4, 0);   // into itself
    tx.reorder(4, 5, 0);   // into its own child
    EXPECT_EQ(tx.change_set.changes.size(), 1u);
    EXPECT_EQ(tx.change_set.applied_count, 1u);
    scene.rollback(tx);
    EXPECT_EQ(text_of(scene), before);
}

// An element read as self-closing is opened when it receives children, so that the text reads
// back with the children inside it, written as a copied-and-opened element is (no blank before
// ">"); undo restores the original form.
TEST(Transaction, SelfClosingParentIsOpenedForChildrenAndClosedAgainOnUndo) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"<svg><g id='x'/><r/></svg>", "<svg><g id='x'><r/></g></svg>"},
        {"<svg><g id='x' /><r/></svg>", "<svg><g id='x'><r/></g></svg>"},
        {"<svg><g id='x'\n   /><r/></svg>", "<svg><g id='x'><r/></g></svg>"},
        {"<svg><a:g/><r/></svg>", "<svg><a:g><r/></a:g></svg>"},
    };
    for (const Case& c : cases) {
        Scene scene(parse_document(c.source));
        Transaction tx = scene.begin("Group");
        tx.reorder(4, 3, 0);
        scene.commit(tx);
        EXPECT_EQ(text_of(scene), c.expected);
        Document reread = parse_document(c.expected);
        EXPECT_EQ(reread.root.children[0].children.size(), 1u) << "children stay inside";
        scene.replay(*scene.history.entries.back(), Direction::undo);
        EXPECT_EQ(text_of(scene), c.source);
        scene.replay(*scene.history.entries.back(), Direction::redo);
        EXPECT_EQ(text_of(scene), c.expected);
    }

    Scene scene(parse_document("<svg><g/></svg>"));
    Transaction tx = scene.begin("Insert");
    tx.insert(3, 0, element_from("<r/>"));
    EXPECT_EQ(text_of(scene), "<svg><g><r/></g></svg>");
    scene.rollback(tx);
    EXPECT_EQ(text_of(scene), "<svg><g/></svg>");
}

// An element without an end tag (closed implicitly, or open at the end) would swallow a node
// placed after it when the text is read again: it gets an end tag, and undo takes it away.
TEST(Transaction, ElementsWithoutEndTagsAreClosedWhenSomethingFollowsThem) {
    struct Case {
        const char* source;
        std::function<void(Transaction&)> edit;
        const char* expected;
    } cases[] = {
        {"<a><b>x</a>", [](Transaction& tx) { tx.insert(2, 9, element_from("<n/>")); },
         "<a><b>x</b><n/></a>"},
        {"<a><b>x</a>", [](Transaction& tx) { tx.reorder(3, 1, 9); }, "<a></a><b>x"},  // still last
        {"<a><b>x</a><c/>", [](Transaction& tx) { tx.reorder(3, 1, 0); }, "<b>x</b><a></a><c/>"},
        {"<u>open", [](Transaction& tx) { tx.insert(1, 9, element_from("<n/>")); },
         "<u>open</u><n/>"},
    };
    for (const Case& c : cases) {
        Scene scene(parse_document(c.source));
        Transaction tx = scene.begin("Edit");
        c.edit(tx);
        scene.commit(tx);
        EXPECT_EQ(text_of(scene), c.expected) << c.source;
        ChangeSet& step = *scene.history.entries.back();
        scene.replay(step, Direction::undo);
        EXPECT_EQ(text_of(scene), c.source);
        scene.replay(step, Direction::redo);
        EXPECT_EQ(text_of(scene), c.expected) << c.source;
    }
}

TEST(Transaction, RollbackRevertsLastFirstAndRestoresTheSelection) {
    Scene scene(parse_document("<svg/>"));
    const std::string before = text_of(scene);
    scene.set_selection({2});
    RecordingObserver observer;
    scene.observers.push_back(&observer);
    std::uint64_t rev = scene.revision;
    Transaction tx = scene.begin("Three");
    std::uint64_t a = tx.insert(2, 0, element_from("<a/>"));
    tx.insert(a, 0, element_from("<b/>"));  // depends on the first: must go first on revert
    tx.insert(2, 0, element_from("<c/>"));
    tx.set_selection({a});
    scene.rollback(tx);
    EXPECT_EQ(text_of(scene), before);
    EXPECT_EQ(scene.selection, std::vector<std::uint64_t>{2});
    EXPECT_EQ(scene.revision, rev + 4);
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].direction, Direction::undo);
    EXPECT_FALSE(scene.in_transaction);
}

TEST(Transaction, ClosingFormsAndReplay) {
    Scene scene(parse_document("<svg><a/></svg>"));
    RecordingObserver observer;
    scene.observers.push_back(&observer);
    const std::string original = text_of(scene);

    Transaction detached = scene.begin("Detached");
    detached.remove(3);
    ChangeSet kept = scene.commit_detached(detached);
    EXPECT_TRUE(scene.history.entries.empty());
    EXPECT_EQ(kept.changes.size(), 1u);
    scene.replay(kept, Direction::undo);
    EXPECT_EQ(text_of(scene), original);

    Transaction unrecorded = scene.begin("Publish");
    unrecorded.set_attr(3, "x", "1");
    scene.commit_unrecorded(unrecorded, 1);
    EXPECT_TRUE(scene.history.entries.empty());
    EXPECT_EQ(unrecorded.change_set.changes.size(), 1u);
    ASSERT_EQ(observer.calls.size(), 2u);

    std::uint64_t rev = scene.revision;
    scene.replay(unrecorded.change_set, Direction::commit);
    EXPECT_EQ(scene.revision, rev);
    scene.replay(unrecorded.change_set, Direction::undo);
    EXPECT_EQ(text_of(scene), original);
    EXPECT_EQ(scene.revision, rev + 1);
    EXPECT_EQ(observer.calls.size(), 2u);  // replay tells nobody

    Transaction empty = scene.begin("Nothing");
    scene.commit(empty);
    EXPECT_TRUE(scene.history.entries.empty());
    EXPECT_EQ(observer.calls.size(), 2u);
    EXPECT_EQ(scene.changeset_serial, 3u);
}

TEST(Transaction, ForEachDeltaWalksNestedSetsAndReportsUndescribableRecords) {
    struct Opaque : Change {
        void apply(Node&) override {}
        void revert(Node&) override {}
        void collect_touched(std::set<std::uint64_t>&) const override {}
        std::int32_t kind() const override { return 9; }
        bool delta(ChangeDelta&) const override { return false; }
    };
    Scene scene(parse_document("<svg><a/></svg>"));
    Transaction inner = scene.begin("Inner");
    inner.set_attr(3, "x", "1");
    ChangeSet nested = scene.commit_detached(inner);
    Transaction outer = scene.begin("Outer");
    outer.remove(3);
    ChangeSet top = scene.commit_detached(outer);
    top.changes.insert(top.changes.begin(), std::make_unique<ChangeSet>(std::move(nested)));
    top.changes.push_back(std::make_unique<Opaque>());
    std::vector<std::int32_t> kinds;
    EXPECT_FALSE(top.for_each_delta([&](const ChangeDelta& d) { kinds.push_back(d.kind); }));
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{0, 3}));
}

// Observers that cut or clear the history or replay from inside their notification must stay
// memory-safe (run under AddressSanitizer).
struct HistoryMeddler : UndoObserver {
    Scene* scene = nullptr;
    std::string seen_label;
    void on_applied(const ChangeSet& cs, Direction d, const std::set<std::uint64_t>&) override {
        if (d != Direction::commit) return;
        scene->truncate_history();
        scene->truncate_history();  // the entry being announced is no longer even retired
        scene->clear_history();
        scene->replay(const_cast<ChangeSet&>(cs), Direction::undo);
        scene->replay(const_cast<ChangeSet&>(cs), Direction::redo);
        seen_label = cs.label;
        scene->remove_observer(this);
    }
};

TEST(Transaction, ObserverMeddlingWithHistoryInsideANotificationIsSafe) {
    Scene scene(parse_document("<svg><a/></svg>"));
    HistoryMeddler meddler;
    meddler.scene = &scene;
    RecordingObserver after;
    scene.observers = {&meddler, &after};
    Transaction tx = scene.begin("Meddle");
    tx.set_attr(3, "x", "1");
    scene.commit(tx);
    EXPECT_EQ(meddler.seen_label, "Meddle");
    EXPECT_EQ(after.calls.size(), 1u);
    EXPECT_TRUE(scene.history.entries.empty());
    EXPECT_EQ(text_of(scene), "<svg><a x=\"1\"/></svg>");
}

}  // namespace
}  // namespace svgscene
