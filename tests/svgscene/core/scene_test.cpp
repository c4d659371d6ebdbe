// The scene around a parsed document: id lookups, index upkeep, observers and trace scopes.
#include "svgscene/core/scene.h"

#include <gtest/gtest.h>

#include "svgscene/core/perf_scope.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::element_from;
using test::RecordingObserver;
using test::text_of;

TEST(Scene, LookupsAnswerThroughTheIndexes) {
    Scene scene(parse_document("<svg><a/><b/></svg>"));
    EXPECT_EQ(scene.next_id, 5u);
    EXPECT_EQ(scene.find_node(0), nullptr);
    EXPECT_FALSE(scene.index_valid);  // id 0 answers at once, without a rebuild

    Node* parent = nullptr;
    std::size_t index = 0;
    EXPECT_FALSE(scene.locate(4, parent, index));  // stale right after construction
    ASSERT_NE(scene.find_node(4), nullptr);
    ASSERT_TRUE(scene.locate(4, parent, index));
    EXPECT_EQ(parent->nid, 2u);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(scene.find_node(99), nullptr);
}

TEST(Scene, RepeatedIdsAnswerTheFirstInDocumentOrder) {
    Document doc = parse_document("<svg><a/><b/></svg>");
    doc.root.children[0].children[1].nid = 3;
    Scene scene(std::move(doc));
    EXPECT_EQ(scene.find_node(3)->name, "a");
}

TEST(Scene, FrontInsertionKeepsEverySiblingAddressCurrent) {
    std::string text = "<g>";
    for (int i = 0; i < 200; ++i) text += "<r/>";
    text += "</g>";
    Scene scene(parse_document(text));
    ASSERT_NE(scene.find_node(2), nullptr);
    Transaction tx = scene.begin("Insert");
    std::uint64_t id = tx.insert(2, 0, element_from("<first/>"));
    scene.commit(tx);
    Node* group = scene.find_node(2);
    for (std::size_t i = 0; i < group->children.size(); ++i) {
        EXPECT_EQ(scene.find_node(group->children[i].nid), &group->children[i]);
    }
    EXPECT_EQ(scene.find_node(id)->name, "first");
}

TEST(Scene, ObserversAreToldInRegistrationOrderOnlyWhileRegistered) {
    Scene scene(parse_document("<svg><a x='1'/></svg>"));
    int counter = 0;
    RecordingObserver first, second, third;
    for (RecordingObserver* o : {&first, &second, &third}) {
        o->counter = &counter;
        scene.observers.push_back(o);
    }
    scene.observers.push_back(&second);
    scene.remove_observer(&second);  // every occurrence goes
    Transaction tx = scene.begin("Edit");
    tx.set_attr(3, "x", "2");
    scene.commit(tx);
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(third.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_LT(first.calls[0].order, third.calls[0].order);
    EXPECT_EQ(first.calls[0].touched, (std::set<std::uint64_t>{3}));
    EXPECT_EQ(first.calls[0].touched, third.calls[0].touched);
}

std::vector<std::string> g_trace;
std::uint64_t fake_begin() { return 42; }
void fake_end(std::uint64_t token, const char* label, const char*) {
    g_trace.push_back(std::to_string(token) + " " + label);
}

TEST(Scene, TraceScopesNeedBothHooks) {
    g_trace.clear();
    perf_begin_hook = &fake_begin;
    PerfScope half;
    half.begin("half", nullptr);
    perf_end_hook = &fake_end;
    half.end();
    EXPECT_TRUE(g_trace.empty());
    PerfScope full;
    full.begin("full", nullptr);
    full.end();
    full.end();  // a second end calls nothing
    perf_begin_hook = nullptr;
    perf_end_hook = nullptr;
    EXPECT_EQ(g_trace, (std::vector<std::string>{"42 full"}));
}

}  // namespace
}  // namespace svgscene
