#include "idml/package/package_history.h"

#include <gtest/gtest.h>

#include <functional>

#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/part_container_sync.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/package/zip/zip_test_util.h"

using idml::PartEditKind;
using idml::StepGroupMode;
using svgscene::Direction;

namespace {

const std::string kStory =
    "<?xml version=\"1.0\"?>\n<idPkg:Story>\n\t<Story Self=\"u1a\">\n\t\t<PSR Self=\"p1\">"
    "<Content>a</Content></PSR>\n\t\t<PSR Self=\"p2\"><Content>b</Content></PSR>\n\t</Story>\n"
    "</idPkg:Story>\n";

// The id of the first element of the tree with that Self.
std::uint64_t self_id(const svgscene::Node& root, const std::string& self) {
    std::uint64_t id = 0;
    root.for_each_element([&](const svgscene::Node& n) {
        if (!id && n.attr("Self") == self) id = n.nid;
    });
    return id;
}

struct Recorder : idml::PackageObserver {
    std::vector<std::pair<std::string, Direction>> calls;
    idml::PackageScene* package = nullptr;
    std::vector<std::uint64_t> revisions;
    void on_step(const idml::PackageStep& step, Direction d, const idml::TouchedIds&) override {
        calls.emplace_back(step.label, d);
        revisions.push_back(package->revision);
    }
};

// A package holding one story part, with a live scene for it.
struct Fixture {
    idml::PackageScene package;
    int story = -1;
    Recorder recorder;

    Fixture() {
        EXPECT_TRUE(package
                        .load(qv::test::zipfx::package_bytes(
                            {{"designmap.xml", qv::test::zipfx::designmap_xml()},
                             {"Stories/Story_u1a.xml", kStory}}))
                        .ok);
        story = package.part_index("Stories/Story_u1a.xml");
        recorder.package = &package;
        package.observers.push_back(&recorder);
    }

    svgscene::Scene& live() { return *package.live_scene(story); }
    std::uint64_t id(const std::string& self) { return self_id(live().document.root, self); }

    // Edits the story in one package transaction and commits it as a step.
    void commit(const std::string& label, const std::function<void(svgscene::Transaction&)>& edit) {
        idml::PackageTransaction t = package.begin(label);
        edit(*t.part_txn(story));
        EXPECT_TRUE(package.commit(t));
    }

    void set(const std::string& self, const std::string& value) {
        commit("set " + value, [&](svgscene::Transaction& tx) { tx.set_attr(id(self), "Mark", value); });
    }

    std::string stored_xml() { return package.part(story)->document.root.to_xml(); }
    std::string live_xml() { return live().document.root.to_xml(); }
};

// A change that cannot describe itself.
struct Opaque : svgscene::Change {
    void apply(svgscene::Node&) override {}
    void revert(svgscene::Node&) override {}
    void collect_touched(std::set<std::uint64_t>&) const override {}
    std::int32_t kind() const override { return 0; }
    bool delta(svgscene::ChangeDelta&) const override { return false; }
};

}  // namespace

TEST(PartContainerSync, CopiesTouchedNodesAndFollowsTheLiveTree) {
    struct Case {
        const char* what;
        std::function<void(Fixture&, svgscene::Transaction&)> edit;
        bool incremental;
    };
    const std::vector<Case> cases{
        {"attribute deep inside",
         [](Fixture& f, svgscene::Transaction& tx) { tx.set_attr(f.id("p2"), "Mark", "x"); }, true},
        {"insert and set on the new child",
         [](Fixture& f, svgscene::Transaction& tx) {
             svgscene::Node n = svgscene::parse_document("<Br Self=\"b9\"/>").root.children[0];
             n.nid = 0;
             const auto added = tx.insert(f.id("p1"), 0, n);
             tx.set_attr(added, "Mark", "new");
         },
         true},
        {"move between parents",
         [](Fixture& f, svgscene::Transaction& tx) {
             const auto content = f.live().document.root.children[2].children[1].children[1].children[0].nid;
             tx.reorder(content, f.id("p2"), 0);
         },
         true},
        {"remove the top element",
         [](Fixture& f, svgscene::Transaction& tx) {
             for (const auto& c : f.live().document.root.children)
                 if (c.is_element()) {
                     tx.remove(c.nid);
                     break;
                 }
         },
         true},
        {"attribute then removal of that node",
         [](Fixture& f, svgscene::Transaction& tx) {
             tx.set_attr(f.id("p1"), "Mark", "gone");
             tx.remove(f.id("p1"));
         },
         true},
        {"nothing", [](Fixture&, svgscene::Transaction&) {}, true},
        {"undescribable change",
         [](Fixture&, svgscene::Transaction& tx) { tx.change_set.changes.push_back(std::make_unique<Opaque>()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        svgscene::Transaction tx = f.live().begin(c.what);
        c.edit(f, tx);
        svgscene::ChangeSet changes = f.live().commit_detached(tx);
        svgscene::Document container = f.package.part(f.story)->document;
        EXPECT_EQ(idml::sync_containers(container.root, f.live(), changes), c.incremental);
        if (c.incremental) {
            EXPECT_TRUE(idml::same_tree(container.root, f.live().document.root));
        }
        // The package's own sync always ends equal, by a whole copy when it must.
        testing::internal::CaptureStderr();
        f.package.sync_part_container(f.story, &changes);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(idml::same_tree(f.package.part(f.story)->document.root, f.live().document.root));
        EXPECT_EQ(f.stored_xml(), f.live_xml());
        EXPECT_TRUE(f.package.part(f.story)->changed);
    }
}

TEST(PartContainerSync, OracleRepairsAContainerThatDriftedFromTheLiveTree) {
    Fixture f;
    (void)f.live();
    // The stored tree drifts where no later edit looks: only a full comparison notices.
    f.package.part(f.story)->document.root.children[1].raw = "\n\n";
    svgscene::Transaction tx = f.live().begin("set");
    tx.set_attr(f.id("p2"), "Mark", "x");
    svgscene::ChangeSet changes = f.live().commit_detached(tx);
    testing::internal::CaptureStderr();
    f.package.sync_part_container(f.story, &changes);
    const std::string said = testing::internal::GetCapturedStderr();
    const bool repaired = idml::same_tree(f.package.part(f.story)->document.root,
                                          f.live().document.root);
    EXPECT_EQ(repaired, idml::part_sync_oracle_on());
    EXPECT_EQ(said, idml::part_sync_oracle_on()
                        ? "OVRA_PART_SYNC_ORACLE: part " + std::to_string(f.story) +
                              ": the container sync differs from the working tree \xe2\x80\x94 "
                              "repaired by a whole copy\n"
                        : "");
}

TEST(PartContainerSync, SameTreeSeesEveryField) {
    const svgscene::Document doc = svgscene::parse_document("<a x=\"1\"><b>t</b></a>");
    std::vector<std::function<void(svgscene::Node&)>> changes{
        [](svgscene::Node& r) { r.children[0].attrs[0].value = "2"; },
        [](svgscene::Node& r) { r.children[0].attrs[0].lead = "  "; },
        [](svgscene::Node& r) { r.children[0].children[0].children[0].raw = "u"; },
        [](svgscene::Node& r) { r.children[0].children[0].nid += 100; },
        [](svgscene::Node& r) { r.children[0].children.pop_back(); },
    };
    EXPECT_TRUE(idml::same_tree(doc.root, svgscene::Document(doc).root));
    for (const auto& change : changes) {
        svgscene::Document other = doc;
        change(other.root);
        EXPECT_FALSE(idml::same_tree(doc.root, other.root));
    }
}

TEST(PackageHistory, UndoRedoAndTheRedoStash) {
    Fixture f;
    f.set("p1", "1");
    f.set("p1", "2");
    f.set("p1", "3");
    const std::string after_first = [&] {
        EXPECT_TRUE(f.package.undo());
        EXPECT_TRUE(f.package.undo());
        return f.stored_xml();
    }();
    EXPECT_NE(after_first.find("Mark=\"1\""), std::string::npos);
    EXPECT_EQ(f.live_xml(), after_first);
    f.set("p2", "other");
    EXPECT_FALSE(f.package.redo());
    EXPECT_EQ(f.package.history.redo_stash.size(), 2u);

    ASSERT_TRUE(f.package.discard_steps_since(1));
    EXPECT_EQ(f.package.history.position, 1u);
    EXPECT_EQ(f.package.history.steps.size(), 3u);
    EXPECT_TRUE(f.package.history.redo_stash.empty());
    ASSERT_TRUE(f.package.redo());
    EXPECT_NE(f.stored_xml().find("Mark=\"2\""), std::string::npos);
    EXPECT_EQ(f.stored_xml(), f.live_xml());

    const std::vector<std::pair<std::string, Direction>> expected{
        {"set 1", Direction::commit}, {"set 2", Direction::commit}, {"set 3", Direction::commit},
        {"set 3", Direction::undo},   {"set 2", Direction::undo},   {"set other", Direction::commit},
        {"set 2", Direction::redo}};
    EXPECT_EQ(f.recorder.calls, expected);
    EXPECT_EQ(f.package.revision, 7u);
    EXPECT_EQ(f.recorder.revisions.back(), 7u);  // observers see the moved revision
}

TEST(PackageHistory, SavedPosition) {
    Fixture f;
    f.set("p1", "1");
    f.set("p1", "2");
    f.package.mark_saved();
    EXPECT_FALSE(f.package.history.edited());
    EXPECT_FALSE(f.package.part(f.story)->changed);
    ASSERT_TRUE(f.package.undo());
    EXPECT_TRUE(f.package.history.edited());
    ASSERT_TRUE(f.package.redo());
    EXPECT_FALSE(f.package.history.edited());
    ASSERT_TRUE(f.package.undo());
    f.set("p1", "3");
    EXPECT_EQ(f.package.history.saved_position, -1);
    while (f.package.undo()) {
    }
    EXPECT_TRUE(f.package.history.edited());
}

TEST(PackageHistory, StepGroups) {
    struct Case {
        StepGroupMode mode;
        bool refuse;
        int steps;
        bool result;
        std::size_t steps_after;
    };
    const std::vector<Case> cases{
        {StepGroupMode::Rollback, true, 3, false, 0},
        {StepGroupMode::KeepPartial, true, 3, true, 1},
        {StepGroupMode::Rollback, false, 0, false, 0},
        {StepGroupMode::Rollback, false, 1, true, 1},
        {StepGroupMode::KeepPartial, false, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.mode)) + (c.refuse ? " refused " : " ") +
                     std::to_string(c.steps));
        Fixture f;
        const std::string before = f.stored_xml();
        f.package.refusal = "old";
        f.package.begin_step_group("outer", StepGroupMode::KeepPartial);
        {
            idml::PackageStepGroup group(f.package, "Group", c.mode);
            for (int i = 0; i < c.steps; ++i) f.set("p1", std::to_string(i));
            if (c.refuse) group.refuse("no");
            if (c.refuse) group.refuse("ignored second refusal");
            EXPECT_EQ(group.close(), c.result);
            EXPECT_EQ(group.close(), c.result);
        }
        EXPECT_EQ(f.package.history.steps.size(), c.steps_after);
        EXPECT_EQ(f.package.refusal, c.refuse ? "no" : "");
        if (c.steps_after == 1) {
            EXPECT_EQ(f.package.history.steps[0].label, "Group");
            EXPECT_EQ(f.package.history.steps[0].edits.size(), static_cast<std::size_t>(c.steps));
        }
        if (c.mode == StepGroupMode::Rollback && c.refuse) {
            EXPECT_EQ(f.stored_xml(), before);
            EXPECT_EQ(f.package.revision, 6u);
            EXPECT_EQ(f.recorder.calls.back().second, Direction::undo);
            EXPECT_FALSE(f.package.step_groups.back().has_refusal);
        }
        if (c.mode == StepGroupMode::KeepPartial && c.refuse) {
            EXPECT_EQ(f.package.step_groups.back().refusal, "no");
        }
        f.package.end_step_group();
        EXPECT_FALSE(f.package.end_step_group());
    }
}

TEST(PackageHistory, TypingBurstMergesAndRefusals) {
    Fixture f;
    f.set("p1", "1");
    EXPECT_FALSE(f.package.merge_steps_since(0));  // one step only
    f.set("p1", "2");
    f.set("p1", "3");
    f.package.begin_step_group("g", StepGroupMode::Rollback);
    EXPECT_FALSE(f.package.merge_steps_since(0));
    EXPECT_FALSE(f.package.discard_steps_since(0));
    (void)f.package.end_step_group();
    ASSERT_TRUE(f.package.merge_steps_since(1));
    ASSERT_EQ(f.package.history.steps.size(), 2u);
    EXPECT_EQ(f.package.history.steps[1].label, "set 2");
    EXPECT_EQ(f.package.history.steps[1].parts(), std::vector<std::int32_t>{f.story});
    ASSERT_TRUE(f.package.undo());
    EXPECT_NE(f.stored_xml().find("Mark=\"1\""), std::string::npos);
    EXPECT_FALSE(f.package.merge_steps_since(0));  // redo steps present
}

TEST(PackageHistory, WholePartEdits) {
    Fixture f;
    idml::PackagePart extra;
    extra.path = "Resources/Extra.bin";
    extra.set_bytes("old bytes");
    extra.original_compressed = "kept";
    const int index = f.package.append_part(std::move(extra));

    idml::PackageStep step;
    step.label = "parts";
    idml::PartEdit added;
    added.kind = PartEditKind::PartAdded;
    added.part = index;
    step.edits.push_back(std::move(added));
    idml::PartEdit replaced;
    replaced.kind = PartEditKind::PartReplaced;
    replaced.part = index;
    replaced.before = "old bytes";
    replaced.after = "new bytes";
    step.edits.push_back(std::move(replaced));
    idml::PartEdit ignored;
    ignored.kind = PartEditKind::PartRemoved;
    step.edits.push_back(std::move(ignored));
    EXPECT_EQ(step.parts(), std::vector<std::int32_t>{index});
    f.package.part(index)->set_bytes("new bytes");
    (void)f.package.history.push(std::move(step));

    ASSERT_TRUE(f.package.undo());
    const idml::PackagePart* p = f.package.part(index);
    EXPECT_TRUE(p->removed);
    EXPECT_EQ(p->bytes, "old bytes");
    EXPECT_EQ(p->crc32, ucf_zip::entry_crc32("old bytes"));
    EXPECT_TRUE(p->original_compressed.empty());
    EXPECT_TRUE(p->changed);
    ASSERT_TRUE(f.package.redo());
    EXPECT_FALSE(f.package.part(index)->removed);
    EXPECT_EQ(f.package.part(index)->bytes, "new bytes");
    EXPECT_EQ(f.package.part_index("Resources/Extra.bin"), index);
}

TEST(PackageHistory, SavedPositionFollowsTheHistoryEdits) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> run;
        std::uint64_t position;
        std::size_t steps;
        std::int32_t saved;
    };
    auto commits = [](Fixture& f, int n) {
        for (int i = 0; i < n; ++i) f.set("p1", std::to_string(f.package.history.steps.size()));
    };
    const std::vector<Case> cases{
        {"a push below the saved position cuts it; discarding the burst brings it back",
         [&](Fixture& f) {
             commits(f, 3);
             f.package.mark_saved();
             ASSERT_TRUE(f.package.undo());
             ASSERT_TRUE(f.package.undo());
             commits(f, 1);
             EXPECT_EQ(f.package.history.saved_position, -1);
             ASSERT_TRUE(f.package.discard_steps_since(1));
         },
         1, 3, 3},
        {"merging from below the saved position", [&](Fixture& f) {
             commits(f, 2);
             f.package.mark_saved();
             commits(f, 2);
             ASSERT_TRUE(f.package.merge_steps_since(1));
         },
         2, 2, -1},
        {"merging from the saved position keeps it", [&](Fixture& f) {
             commits(f, 1);
             f.package.mark_saved();
             commits(f, 2);
             ASSERT_TRUE(f.package.merge_steps_since(1));
         },
         2, 2, 1},
        {"discarding below the saved position", [&](Fixture& f) {
             commits(f, 3);
             f.package.mark_saved();
             ASSERT_TRUE(f.package.discard_steps_since(1));
         },
         1, 1, -1},
        {"a rolled-back group that had been saved", [&](Fixture& f) {
             commits(f, 1);
             f.package.begin_step_group("g", StepGroupMode::Rollback);
             commits(f, 2);
             f.package.mark_saved();
             f.package.set_refusal("no");
             EXPECT_FALSE(f.package.end_step_group());
         },
         1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.run(f);
        EXPECT_EQ(f.package.history.position, c.position);
        EXPECT_EQ(f.package.history.steps.size(), c.steps);
        EXPECT_EQ(f.package.history.saved_position, c.saved);
        EXPECT_EQ(f.stored_xml(), f.live_xml());
    }
}
