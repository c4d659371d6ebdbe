#include "idml/model/doc_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;
using fx::Doc;
using fx::with;

namespace {

// Two spreads share the Self "dup"; spread A also holds "twin" twice.
std::map<std::string, std::string> duplicate_parts() {
    auto parts = fx::default_parts();
    parts = with(parts, "Spreads/Spread_sa.xml",
                 fx::spread_part("sa", fx::page("pa1", 0) + "<Oval Self=\"twin\" Name=\"first\"/>"
                                                          "<Oval Self=\"twin\" Name=\"second\"/>"
                                                          "<Oval Self=\"dup\" Name=\"in A\"/>\n"));
    parts = with(parts, "Spreads/Spread_sb.xml",
                 fx::spread_part("sb", fx::page("pb1", 0) + "<Oval Self=\"dup\" Name=\"in B\"/>\n"));
    return parts;
}

}  // namespace

TEST(DocModel, EmptySelfFindsNothingAndBuildsNothing) {
    Doc doc;
    EXPECT_EQ(doc.model->find_self(""), (idml::PartNodeRef{-1, 0}));
    EXPECT_TRUE(doc.model->part_selfs.empty());
    EXPECT_TRUE(doc.model->self_index.empty());
    EXPECT_EQ(doc.model->find_self("no such"), (idml::PartNodeRef{-1, 0}));
    EXPECT_FALSE(doc.model->item_by_self("n").resolves());
    EXPECT_EQ(doc.model->find_self_checked("n"), (idml::PartNodeRef{-1, 0}));
}

TEST(DocModel, FindSelfTakesTheLowestPartThenTheNextAfterARemoval) {
    Doc doc(duplicate_parts());
    EXPECT_EQ(doc.name_of("twin"), "first");  // the first in document order within a part
    const int a = doc.part("Spreads/Spread_sa.xml");
    const int b = doc.part("Spreads/Spread_sb.xml");
    ASSERT_LT(a, b);
    EXPECT_EQ(doc.model->find_self("dup").part, a);
    EXPECT_EQ(doc.model->self_index["dup"].others.size(), 1u);

    // The element in A deleted: B's place answers; undone: A's again.
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) { t.remove_node(a, doc.id_of("dup")); }));
    EXPECT_EQ(doc.model->find_self("dup").part, b);
    EXPECT_EQ(doc.name_of("dup"), "in B");
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.name_of("dup"), "in A");

    // The whole part removed: B answers, also for a model built afterwards.
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) { EXPECT_TRUE(t.remove_part(a)); }));
    EXPECT_EQ(doc.name_of("dup"), "in B");
    EXPECT_EQ(doc.model->find_self("twin"), (idml::PartNodeRef{-1, 0}));
    idml::DocModel fresh(&doc.package);
    EXPECT_EQ(fresh.find_self("dup"), doc.model->find_self("dup"));
}

TEST(DocModel, NodeAtRefusesWhatIsNotAParsedPart) {
    Doc doc;
    const int story = doc.part("Stories/Story_u1.xml");
    const int binary = doc.part("Links/pic.bin");
    const int quarantined = doc.part("Spreads/Spread_sq.xml");
    ASSERT_EQ(doc.package.part(binary)->state, idml::PartState::Binary);
    ASSERT_EQ(doc.package.part(quarantined)->state, idml::PartState::Quarantined);
    const std::uint64_t csr = doc.id_of("csr1");
    ASSERT_NE(doc.model->node_at(story, csr), nullptr);
    const int count = static_cast<int>(doc.package.table.parts.size());
    const std::pair<int, std::uint64_t> refused[] = {
        {story, 0}, {-1, csr}, {count, csr}, {binary, 1}, {quarantined, 1}, {story, 999999}};
    for (const auto& [part, id] : refused) EXPECT_EQ(doc.model->node_at(part, id), nullptr) << part;
    EXPECT_EQ(doc.model->parsed_root(binary), nullptr);
    EXPECT_EQ(doc.model->part_root_element(quarantined), nullptr);
    EXPECT_EQ(doc.model->part_root_element(-1), nullptr);
    EXPECT_EQ(doc.model->find_self("pq"), (idml::PartNodeRef{-1, 0}));  // only in the Quarantined part
    EXPECT_EQ(doc.model->styles_part(), doc.part("Resources/Styles.xml"));
    EXPECT_EQ(doc.model->graphic_part(), -1);
}

TEST(DocModel, NodeAtFollowsTheLiveSceneOnceThePartHasOne) {
    Doc doc;
    const int story = doc.part("Stories/Story_u1.xml");
    const std::uint64_t csr = doc.id_of("csr1");
    const svgscene::Node* parsed = doc.model->node_at(story, csr);
    ASSERT_NE(parsed, nullptr);
    ASSERT_NE(doc.package.live_scene(story), nullptr);
    const svgscene::Node* live = doc.model->node_at(story, csr);
    ASSERT_NE(live, nullptr);
    EXPECT_NE(live, parsed);
    EXPECT_EQ(live, doc.package.live_scene(story)->find_node(csr));
}

TEST(DocModel, SelfIndexKeepsTheLowestPartFirst) {
    Doc doc(duplicate_parts());
    const int a = doc.part("Spreads/Spread_sa.xml");
    const int b = doc.part("Spreads/Spread_sb.xml");
    idml::DocModel& m = *doc.model;
    m.part_selfs[b] = {{"x", 5}};
    m.part_selfs[a] = {{"x", 7}};
    m.index_part_selfs(b);
    m.index_part_selfs(a);
    EXPECT_EQ(m.self_index["x"].first, (idml::PartNodeRef{a, 7}));
    EXPECT_EQ(m.self_index["x"].others, (std::vector<idml::PartNodeRef>{{b, 5}}));
    m.unindex_part_selfs(a);
    EXPECT_EQ(m.self_index["x"].first, (idml::PartNodeRef{b, 5}));
    m.unindex_part_selfs(b);
    EXPECT_EQ(m.self_index.count("x"), 0u);
    EXPECT_NE((idml::PartNodeRef{3, 17}), (idml::PartNodeRef{4, 17}));
}

TEST(DocModel, PreferenceIsFoundAtAnyDepth) {
    Doc doc;
    const svgscene::Node* p = doc.model->preference("DocumentPreference");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->attr("FacingPages"), "true");
    EXPECT_EQ(doc.model->preference("NoSuchPreference"), nullptr);
}

TEST(DocModel, StoryResultsStayUntilTheNextLayout) {
    Doc doc;
    idml::DocModel& m = *doc.model;
    EXPECT_FALSE(m.has_story_layout("u1"));
    m.record_story_overset("u1", true, 40);
    EXPECT_TRUE(m.story_overset("u1"));
    EXPECT_EQ(m.story_overset_bytes("u1"), 40u);
    m.invalidate_part(doc.part("Stories/Story_u1.xml"));
    EXPECT_EQ(m.story_overset_bytes("u1"), 40u);
    m.record_story_overset("u1", true, 0);  // overset, count unknown
    EXPECT_TRUE(m.story_overset("u1"));
    EXPECT_EQ(m.story_overset_bytes("u1"), 0u);
    m.record_story_overset("u1", false, 12);
    EXPECT_TRUE(m.has_story_layout("u1"));
    EXPECT_EQ(m.story_overset_bytes("u1"), 0u);
    m.record_story_overset("", true, 3);
    EXPECT_FALSE(m.has_story_layout(""));
}

TEST(DocModel, OnlyNonStoryEditsMoveTheLayoutGeneration) {
    Doc doc;
    idml::DocModel& m = *doc.model;
    const int story = doc.part("Stories/Story_u1.xml");
    const int spread = doc.part("Spreads/Spread_sa.xml");
    const std::uint64_t csr = doc.id_of("csr1");
    const std::uint64_t group = doc.id_of("g1");
    (void)doc.id_of("ov1");
    const std::uint64_t before = m.layout_generation;
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) { t.set_attr(story, csr, "PointSize", "9"); }));
    (void)m.find_self("csr1");
    EXPECT_EQ(m.layout_generation, before);
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) { t.set_attr(spread, group, "Name", "g"); }));
    (void)m.find_self("g1");
    EXPECT_GT(m.layout_generation, before);
    // Only the touched parts' caches were dropped: spread B's Self map survived every step,
    // undo and redo included, and B's edit count never moved.
    const int b = doc.part("Spreads/Spread_sb.xml");
    const std::uint64_t b_count = m.part_invalidations[b];
    const std::uint64_t story_count = m.part_invalidations[story];
    ASSERT_TRUE(doc.package.undo());
    ASSERT_TRUE(doc.package.undo());
    ASSERT_TRUE(doc.package.redo());
    (void)m.find_self("ov1");
    EXPECT_EQ(m.part_selfs.count(b), 1u);
    EXPECT_EQ(m.part_invalidations[b], b_count);
    EXPECT_GT(m.part_invalidations[story], story_count);
}

TEST(DocModel, SyncKeepsPerPartCachesWhenOnlyTheRevisionMoved) {
    Doc doc;
    idml::DocModel& m = *doc.model;
    const int story = doc.part("Stories/Story_u1.xml");
    (void)m.find_self("csr1");
    (void)m.node_at(story, doc.id_of("csr1"));
    m.build_page_table();
    ASSERT_TRUE(m.page_table.built);
    ++doc.package.revision;  // an attribute edit that is not structural moves only the revision
    m.sync();
    EXPECT_FALSE(m.page_table.built);
    EXPECT_EQ(m.part_selfs.count(story), 1u);
    EXPECT_TRUE(m.node_index[static_cast<std::size_t>(story)] != nullptr);
    ++doc.package.part_generations[story];
    ++doc.package.structure_generation;
    const std::uint64_t invalidations = m.part_invalidations[story];
    m.sync();
    EXPECT_EQ(m.part_selfs.count(story), 0u);
    EXPECT_EQ(m.part_invalidations[story], invalidations + 1);
}

TEST(DocModel, ObserverLeavesThePackageWithTheModel) {
    idml::PackageScene package;
    ASSERT_TRUE(fx::load(package));
    const std::size_t before = package.observers.size();
    {
        idml::DocModel model(&package);
        EXPECT_EQ(package.observers.size(), before + 1);
        EXPECT_EQ(package.observers.back(), &model);
    }
    EXPECT_EQ(package.observers.size(), before);
}

TEST(DocModel, WarmCachesBuildsEveryIndex) {
    Doc doc;
    idml::DocModel& m = *doc.model;
    m.warm_caches();
    EXPECT_TRUE(m.page_table.built);
    EXPECT_FALSE(m.self_index_dirty);
    for (std::size_t i = 0; i < doc.package.table.parts.size(); ++i) {
        if (!m.usable_part(static_cast<int>(i))) continue;
        EXPECT_TRUE(m.node_index[i] != nullptr) << i;
        EXPECT_EQ(m.part_selfs.count(static_cast<int>(i)), 1u) << i;
    }
    const auto selfs = m.self_index.size();
    (void)m.find_self("tf1");
    EXPECT_EQ(m.self_index.size(), selfs);
}

// The stamps by which the story layout knows whether a story's range contexts still hold.
class LayoutStamp : public ::testing::Test {
public:
    Doc doc;
    int story = doc.part("Stories/Story_u1.xml");
    int spread = doc.part("Spreads/Spread_sa.xml");

    std::uint64_t stamp() { return doc.model->layout_stamp(story); }
    std::uint64_t id(const std::string& self) { return doc.id_of(self); }
    static svgscene::Node parse(const std::string& xml) {
        auto d = svgscene::parse_document(xml);
        return *svgscene::Node::first_element_child(&d.root);
    }
};

TEST_F(LayoutStamp, TypingKeepsIt) {
    const std::uint64_t before = stamp();
    ASSERT_NE(before, 0u);
    const std::uint64_t csr = id("csr1");
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) {
        (void)t.insert_node(story, csr, 0, parse("<Content>typed</Content>"));
    }));
    EXPECT_EQ(stamp(), before);
    const std::uint64_t psr = id("psr1");
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) {
        (void)t.insert_node(story, psr, 0,
                      parse("<CharacterStyleRange FontStyle=\"Bold\"><Content>b</Content>"
                            "</CharacterStyleRange>"));
    }));
    EXPECT_EQ(stamp(), before);
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) { t.remove_node(story, id("csr2")); }));
    EXPECT_EQ(stamp(), before);
}

TEST_F(LayoutStamp, NewStampForEditsThatChangeRanges) {
    struct Case {
        const char* what;
        std::function<void(LayoutStamp&, idml::PackageTransaction&)> edit;
    };
    const std::vector<Case> cases = {
        {"attribute on an old node",
         [](LayoutStamp& f, idml::PackageTransaction& t) {
             t.set_attr(f.story, f.id("csr1"), "PointSize", "14");
         }},
        {"a range moved",
         [](LayoutStamp& f, idml::PackageTransaction& t) {
             const svgscene::Node moved = *f.doc.model->resolve(f.doc.model->find_self("csr2"));
             t.remove_node(f.story, moved.nid);
             (void)t.insert_node(f.story, f.id("psr1"), 0, moved);
         }},
        {"Properties inserted",
         [](LayoutStamp& f, idml::PackageTransaction& t) {
             (void)t.insert_node(f.story, f.id("csr1"), 0, parse("<Properties/>"));
         }},
        {"inserted under an element that holds no text",
         [](LayoutStamp& f, idml::PackageTransaction& t) {
             (void)t.insert_node(f.story, f.id("sp1"), 0, parse("<Content>x</Content>"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = stamp();
        ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) { c.edit(*this, t); }));
        const std::uint64_t after = stamp();
        EXPECT_GT(after, before);
        // Undo and redo always draw a new one.
        ASSERT_TRUE(doc.package.undo());
        EXPECT_GT(stamp(), after);
        const std::uint64_t undone = stamp();
        ASSERT_TRUE(doc.package.redo());
        EXPECT_GT(stamp(), undone);
        ASSERT_TRUE(doc.package.undo());
    }
}

TEST_F(LayoutStamp, ZeroInsideAnOpenTransactionAndOtherPartsKeepTheirs) {
    const std::uint64_t before = stamp();
    idml::PackageTransaction txn = doc.package.begin("open");
    txn.set_attr(spread, id("g1"), "Name", "x");
    EXPECT_EQ(stamp(), 0u);
    ASSERT_TRUE(doc.package.commit(txn));
    EXPECT_EQ(stamp(), before);  // the step did not edit the story part
    // A whole-part edit raises the floor of every part.
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) {
        EXPECT_TRUE(t.remove_part(doc.part("Links/pic.bin")));
    }));
    EXPECT_GT(stamp(), before);
}
