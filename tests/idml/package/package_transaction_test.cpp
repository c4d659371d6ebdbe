#include "idml/package/package_transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "idml/package/package_scene.h"
#include "idml/package/part_container_sync.h"
#include "idml/package/xml_node_text.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/package/zip/zip_test_util.h"

using idml::PartEditKind;
using idml::PartKind;
using svgscene::Direction;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

std::string designmap() {
    return kDecl + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">\n"
           "\t<idPkg:Graphic src=\"Resources/Graphic.xml\" />\n"
           "\t<idPkg:Styles src=\"Resources/Styles.xml\" />\n"
           "\t<idPkg:Preferences src=\"Resources/Preferences.xml\" />\n"
           "\t<Layer Self=\"ub\" Name=\"Layer 1\" />\n"
           "\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_u5.xml\" />\n"
           "\t<idPkg:Spread src=\"Spreads/Spread_u6.xml\" />\n"
           "\t<Section Self=\"u8\" />\n"
           "\t<idPkg:Story src=\"Stories/Story_u1a.xml\" />\n"
           "\t<idPkg:Story src=\"Stories/Story_u2b.xml\" />\n"
           "</Document>\n";
}

std::string idpkg(const std::string& element, const std::string& body) {
    return kDecl + "<idPkg:" + element + " " + kNs + " DOMVersion=\"19.0\">\n" + body +
           "</idPkg:" + element + ">\n";
}

std::string story(const std::string& self) {
    return idpkg("Story", "\t<Story Self=\"" + self + "\">\n"
                          "\t\t<ParagraphStyleRange Self=\"" + self + "p1\">\n"
                          "\t\t\t<Content>one</Content>\n\t\t</ParagraphStyleRange>\n"
                          "\t\t<ParagraphStyleRange Self=\"" + self + "p2\">\n"
                          "\t\t\t<Content>two</Content>\n\t\t</ParagraphStyleRange>\n"
                          "\t</Story>\n");
}

std::string nested(int depth) {
    std::string s = kDecl + "<a>";
    for (int i = 0; i < depth; ++i) s += "<b>";
    for (int i = 0; i < depth; ++i) s += "</b>";
    return s + "</a>\n";
}

struct Recorder : idml::PackageObserver {
    std::vector<const Recorder*>* order = nullptr;  // every recorder told, in the order told
    struct Call {
        std::string label;
        Direction direction;
        std::uint64_t revision;
        idml::TouchedIds touched;
    };
    std::vector<Call> calls;
    idml::PackageScene* package = nullptr;
    void on_step(const idml::PackageStep& step, Direction d, const idml::TouchedIds& t) override {
        calls.push_back({step.label, d, package->revision, t});
        if (order) order->push_back(this);
    }
};

// A package with resources, a master spread, a spread, two stories, a binary part and a part
// too deep to edit (kept Quarantined).
struct Pkg {
    idml::PackageScene package;
    Recorder recorder;

    Pkg() {
        const std::string bytes = qv::test::zipfx::package_bytes({
            {"META-INF/container.xml", qv::test::zipfx::kContainerXml},
            {"designmap.xml", designmap()},
            {"Resources/Graphic.xml", idpkg("Graphic", "\t<Color Self=\"Color/Black\" />\n")},
            {"Resources/Styles.xml", idpkg("Styles", "\t<RootParagraphStyleGroup Self=\"u70\" />\n")},
            {"Resources/Preferences.xml",
             idpkg("Preferences", "\t<TextDefault Self=\"u71\" />\n")},
            {"MasterSpreads/MasterSpread_u5.xml", idpkg("MasterSpread", "\t<MasterSpread Self=\"u5\" />\n")},
            {"Spreads/Spread_u6.xml", idpkg("Spread", "\t<Spread Self=\"u6\" />\n")},
            {"Stories/Story_u1a.xml", story("u1a")},
            {"Stories/Story_u2b.xml", story("u2b")},
            {"Links/picture.bin", std::string("\x89PNG\r\n\x1a\n", 8)},
            {"XML/Deep.xml", nested(300)},
        });
        EXPECT_TRUE(package.load(bytes).ok);
        recorder.package = &package;
        package.observers.push_back(&recorder);
    }

    int index(const std::string& path) { return package.part_index(path); }
    // Id of the element with that Self in the part's live tree.
    std::uint64_t id(int part, const std::string& self) {
        std::uint64_t found = 0;
        package.live_scene(part)->document.root.for_each_element([&](const svgscene::Node& n) {
            if (!found && n.attr("Self") == self) found = n.nid;
        });
        return found;
    }
    std::string attr(int part, const std::string& self, const std::string& name, bool stored) {
        const svgscene::Node& root = stored ? package.part(part)->document.root
                                            : package.live_scene(part)->document.root;
        std::string value = "?";
        root.for_each_element([&](const svgscene::Node& n) {
            if (n.attr("Self") == self) value = n.attr(name);
        });
        return value;
    }
    std::string bytes() {
        auto r = package.serialize();
        EXPECT_TRUE(r.ok) << r.error;
        return r.bytes;
    }
    std::string designmap_text() { return package.part(package.table.designmap)->document.root.to_xml(); }
    // Every part's stored tree equals its live tree.
    void expect_in_step(const std::string& where) {
        for (std::size_t i = 0; i < package.table.parts.size(); ++i) {
            svgscene::Scene* live = package.scene(static_cast<int>(i));
            if (!live) continue;
            EXPECT_TRUE(idml::same_tree(package.part(static_cast<int>(i))->document.root,
                                        live->document.root))
                << where << ": part " << package.table.parts[i].path;
        }
    }
};

}  // namespace

TEST(PackageTransaction, CommitMakesOneStepAndTellsObserversInOrder) {
    Pkg p;
    Recorder second;
    second.package = &p.package;
    p.package.observers.push_back(&second);
    std::vector<const Recorder*> told;
    p.recorder.order = &told;
    second.order = &told;
    const int s1 = p.index("Stories/Story_u1a.xml");
    const int s2 = p.index("Stories/Story_u2b.xml");
    const int bin = p.index("Links/picture.bin");
    const std::string before = p.bytes();

    idml::PackageTransaction t = p.package.begin("Edit");
    EXPECT_TRUE(p.package.in_transaction);
    const auto a = p.id(s2, "u2bp1");
    t.set_attr(s2, a, "Mark", "1");
    t.set_attr(s1, p.id(s1, "u1ap2"), "Mark", "2");
    ASSERT_TRUE(t.remove_part(bin));
    const auto b = p.id(s2, "u2bp2");
    t.set_attr(s2, b, "Mark", "3");
    // Readers see the edit at once; the stored tree and the saved bytes do not.
    EXPECT_EQ(p.attr(s2, "u2bp1", "Mark", false), "1");
    EXPECT_EQ(p.attr(s2, "u2bp1", "Mark", true), "");
    EXPECT_EQ(p.bytes().size() > 0, true);
    ASSERT_TRUE(p.package.commit(t));
    EXPECT_FALSE(p.package.in_transaction);
    EXPECT_FALSE(t.open);

    ASSERT_EQ(p.package.history.steps.size(), 1u);
    const idml::PackageStep& step = p.package.history.steps[0];
    EXPECT_EQ(step.label, "Edit");
    ASSERT_EQ(step.edits.size(), 3u);
    EXPECT_EQ(step.edits[0].part, s2);
    EXPECT_EQ(step.edits[0].changes.changes.size(), 2u);  // both touches of that part
    EXPECT_EQ(step.edits[1].part, s1);
    EXPECT_EQ(step.edits[2].kind, PartEditKind::PartRemoved);
    EXPECT_EQ(step.edits[2].part, bin);
    EXPECT_EQ(p.package.revision, 1u);
    ASSERT_EQ(p.recorder.calls.size(), 1u);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(told, (std::vector<const Recorder*>{&p.recorder, &second}));
    EXPECT_EQ(p.recorder.calls[0].revision, 1u);
    EXPECT_EQ(p.recorder.calls[0].direction, Direction::commit);
    EXPECT_EQ(p.recorder.calls[0].touched.at(s2), (std::set<std::size_t>{a, b}));
    EXPECT_EQ(p.recorder.calls[0].touched.count(bin), 1u);
    p.expect_in_step("after commit");

    ASSERT_TRUE(p.package.undo());
    EXPECT_TRUE(p.bytes() == before);
    EXPECT_FALSE(p.package.part(bin)->removed);
    EXPECT_EQ(p.package.revision, 2u);
}

TEST(PackageTransaction, EmptyCommitRecordsNothing) {
    Pkg p;
    p.package.commit_refusal = "earlier";
    idml::PackageTransaction t = p.package.begin("Nothing");
    (void)t.part_txn(p.index("Stories/Story_u1a.xml"));  // opened, never edited
    EXPECT_FALSE(p.package.commit(t));
    EXPECT_EQ(p.package.revision, 0u);
    EXPECT_TRUE(p.package.history.steps.empty());
    EXPECT_TRUE(p.recorder.calls.empty());
    EXPECT_EQ(p.package.commit_refusal, "");
    EXPECT_FALSE(p.package.in_transaction);
    EXPECT_FALSE(p.package.commit(t));  // closed
    // Rolling back a closed transaction leaves another open one's flag alone.
    idml::PackageTransaction other = p.package.begin("Other");
    t.rollback();
    EXPECT_TRUE(p.package.in_transaction);
    // A transaction of another package is not committed here.
    idml::PackageScene elsewhere;
    EXPECT_FALSE(elsewhere.commit(other));
    other.rollback();
    EXPECT_FALSE(p.package.in_transaction);
}

TEST(PackageTransaction, StaleTransactionIsRefusedAndLeavesTheCommittedState) {
    Pkg p;
    const int s1 = p.index("Stories/Story_u1a.xml");
    const auto node = p.id(s1, "u1ap1");
    {   // Move the package to revision 5 first.
        for (int i = 0; i < 5; ++i) {
            idml::PackageTransaction t = p.package.begin("warm");
            t.set_attr(s1, node, "N", std::to_string(i));
            ASSERT_TRUE(p.package.commit(t));
        }
    }
    idml::PackageTransaction first = p.package.begin("First");
    idml::PackageTransaction second = p.package.begin("Second");
    // The second edits the shared attribute before the first does: reverting its record alone
    // would bring back the value from before both.
    second.set_attr(s1, node, "Shared", "second");
    const int added = second.add_xml_part("Resources/Extra.xml", kDecl + "<Extra/>\n",
                                          ucf_zip::Compression::Deflate);
    ASSERT_GE(added, 0);
    second.set_attr(s1, p.id(s1, "u1ap2"), "OnlySecond", "x");
    first.set_attr(s1, node, "Shared", "first");
    ASSERT_TRUE(p.package.commit(first));
    const std::size_t calls = p.recorder.calls.size();

    EXPECT_FALSE(p.package.commit(second));
    const std::string message =
        "stale base revision: transaction \"Second\" opened at revision 5 and the document is "
        "now at revision 6 \xe2\x80\x94 refused, nothing written";
    EXPECT_EQ(p.package.commit_refusal, message);
    EXPECT_EQ(p.package.refusal, message);
    EXPECT_EQ(p.package.revision, 6u);
    EXPECT_EQ(p.recorder.calls.size(), calls);
    EXPECT_TRUE(p.package.part(added)->removed);
    EXPECT_EQ(p.attr(s1, "u1ap1", "Shared", false), "first");
    EXPECT_EQ(p.attr(s1, "u1ap1", "Shared", true), "first");
    EXPECT_EQ(p.attr(s1, "u1ap2", "OnlySecond", false), "");
    p.expect_in_step("after the refusal");

    idml::PackageTransaction again = p.package.begin("Again");
    EXPECT_EQ(again.add_xml_part("Resources/Extra.xml", kDecl + "<Extra/>\n",
                                 ucf_zip::Compression::Deflate), -1);
    again.rollback();

    // Inside a step group the refusal goes to the group.
    p.package.begin_step_group("Group", idml::StepGroupMode::KeepPartial);
    idml::PackageTransaction late = p.package.begin("Late");
    idml::PackageTransaction other = p.package.begin("Other");
    other.set_attr(s1, node, "N", "x");
    ASSERT_TRUE(p.package.commit(other));
    late.set_attr(s1, node, "N", "y");
    EXPECT_FALSE(p.package.commit(late));
    EXPECT_EQ(p.package.step_groups.back().refusal.find("stale base revision: transaction \"Late\""), 0u);
    (void)p.package.end_step_group();
    p.expect_in_step("after the group");
}

TEST(PackageTransaction, UndoAndRedoWaitForTheOpenTransaction) {
    Pkg p;
    const int s1 = p.index("Stories/Story_u1a.xml");
    const auto node = p.id(s1, "u1ap1");
    idml::PackageTransaction t0 = p.package.begin("one");
    t0.set_attr(s1, node, "Shared", "committed");
    ASSERT_TRUE(p.package.commit(t0));

    idml::PackageTransaction open = p.package.begin("open");
    open.set_attr(s1, node, "Shared", "pending");
    EXPECT_FALSE(p.package.undo());
    EXPECT_FALSE(p.package.redo());
    EXPECT_EQ(p.package.history.position, 1u);
    // A Rollback group ending while the transaction is open keeps its steps rather than hang.
    open.rollback();
    p.package.begin_step_group("g", idml::StepGroupMode::Rollback);
    idml::PackageTransaction in_group = p.package.begin("in group");
    in_group.set_attr(s1, node, "Shared", "group");
    ASSERT_TRUE(p.package.commit(in_group));
    p.package.set_refusal("no");
    idml::PackageTransaction blocking = p.package.begin("blocking");
    EXPECT_FALSE(p.package.end_step_group());
    EXPECT_EQ(p.package.history.position, 2u);
    blocking.rollback();
    p.expect_in_step("after the group");

    // A transaction closed while another is still open does not let undo or redo in: the open
    // one's edit sits in the live scene, and each step is checked where it stands.
    ASSERT_TRUE(p.package.undo());
    ASSERT_EQ(p.attr(s1, "u1ap1", "Shared", false), "committed");
    idml::PackageTransaction a = p.package.begin("A");
    a.set_attr(s1, node, "Shared", "pending");
    idml::PackageTransaction b = p.package.begin("B");
    b.rollback();
    EXPECT_FALSE(p.package.undo());
    EXPECT_FALSE(p.package.redo());
    EXPECT_EQ(p.package.history.position, 1u);
    EXPECT_EQ(p.attr(s1, "u1ap1", "Shared", false), "pending");
    EXPECT_EQ(p.attr(s1, "u1ap1", "Shared", true), "committed");
    idml::PackageTransaction c = p.package.begin("C");
    ASSERT_TRUE(p.package.commit(a));  // closes A; C, with nothing in it, is still open
    EXPECT_FALSE(p.package.undo());
    EXPECT_FALSE(p.package.merge_steps_since(0));
    EXPECT_FALSE(p.package.discard_steps_since(0));
    c.rollback();
    EXPECT_EQ(p.attr(s1, "u1ap1", "Shared", false), "pending");
    p.expect_in_step("after the transactions closed");
    ASSERT_TRUE(p.package.undo());
    EXPECT_EQ(p.attr(s1, "u1ap1", "Shared", false), "committed");
    p.expect_in_step("after the undo");

    // The sequence of the report: A rolled back after an undo that slipped in would leave the
    // live scene on the committed value and the stored tree on the undone one.
    idml::PackageTransaction a2 = p.package.begin("A2");
    a2.set_attr(s1, node, "Shared", "pending again");
    idml::PackageTransaction b2 = p.package.begin("B2");
    b2.rollback();
    EXPECT_FALSE(p.package.undo());
    a2.rollback();
    EXPECT_EQ(p.attr(s1, "u1ap1", "Shared", false), "committed");
    p.expect_in_step("after rolling A2 back");
}

TEST(PackageTransaction, CreatePartAddsTheReferenceAtItsGroupAndUndoRemovesBoth) {
    Pkg p;
    const std::string before = p.bytes();
    const std::string designmap_before = p.designmap_text();
    idml::PackageTransaction t = p.package.begin("New Spread");
    const int index = t.create_part(static_cast<int>(PartKind::Spread), "u7",
                                    "\t<Spread Self=\"u7\" />", ucf_zip::Compression::Deflate);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(p.package.commit(t));
    EXPECT_EQ(p.package.part(index)->path, "Spreads/Spread_u7.xml");
    // Package order: after the last spread, before the stories.
    const auto& order = p.package.table.order;
    const auto at = std::find(order.begin(), order.end(), index) - order.begin();
    EXPECT_EQ(p.package.part(order[at - 1])->path, "Spreads/Spread_u6.xml");
    EXPECT_EQ(p.package.part(order[at + 1])->path, "Stories/Story_u1a.xml");
    const std::string text = p.designmap_text();
    EXPECT_NE(text.find("\t<idPkg:Spread src=\"Spreads/Spread_u6.xml\" />\n"
                        "\t<idPkg:Spread src=\"Spreads/Spread_u7.xml\" />\n\t<Section"),
              std::string::npos)
        << text;
    EXPECT_TRUE(p.package.selfs.contains("u7"));
    p.expect_in_step("after create");

    ASSERT_TRUE(p.package.undo());
    EXPECT_EQ(p.designmap_text(), designmap_before);
    EXPECT_TRUE(p.package.part(index)->removed);
    EXPECT_TRUE(p.bytes() == before);
    ASSERT_TRUE(p.package.redo());
    EXPECT_EQ(p.designmap_text(), text);

    // The packaging wrapper may use its own prefix for the packaging namespace.
    idml::PackageTransaction own_prefix = p.package.begin("Own prefix");
    EXPECT_GE(own_prefix.add_idpkg_part(
                  "Stories/Story_u9.xml",
                  kDecl + "<pkg:Story xmlns:pkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/"
                          "packaging\" DOMVersion=\"19.0\"><Story Self=\"u9\" /></pkg:Story>",
                  ucf_zip::Compression::Deflate),
              0);
    ASSERT_TRUE(p.package.commit(own_prefix));
}

TEST(PackageTransaction, RefusedEditsAndParts) {
    Pkg p;
    const int s1 = p.index("Stories/Story_u1a.xml");
    const int bin = p.index("Links/picture.bin");
    const int deep = p.index("XML/Deep.xml");
    ASSERT_EQ(p.package.part(deep)->state, idml::PartState::Quarantined);
    using Check = std::function<bool(idml::PackageTransaction&)>;
    const std::vector<std::pair<const char*, Check>> refusals{
        {"story body for a spread",
         [](auto& t) {
             return t.create_part(static_cast<int>(PartKind::Spread), "u9",
                                  "\t<Story Self=\"u9\" />", ucf_zip::Compression::Deflate) == -1;
         }},
        {"story wrapper around a spread at a spread path",
         [](auto& t) {
             return t.add_idpkg_part("Spreads/Spread_u9.xml",
                                     idpkg("Story", "\t<Spread Self=\"u9\" />\n"),
                                     ucf_zip::Compression::Deflate) == -1;
         }},
        {"spread without its packaging wrapper",
         [](auto& t) {
             return t.add_idpkg_part("Spreads/Spread_u9.xml",
                                     kDecl + "<Spread " + kNs + "><Spread Self=\"u9\" /></Spread>",
                                     ucf_zip::Compression::Deflate) == -1;
         }},
        {"kind without a reference",
         [](auto& t) {
             return t.create_part(static_cast<int>(PartKind::Resources), "u9", "",
                                  ucf_zip::Compression::Deflate) == -1;
         }},
        {"too deep to edit",
         [](auto& t) {
             return t.add_xml_part("Resources/Deep2.xml", nested(300),
                                   ucf_zip::Compression::Deflate) == -1;
         }},
        {"existing path",
         [](auto& t) {
             return t.add_binary_part("Links/picture.bin", "x", ucf_zip::Compression::Stored) == -1;
         }},
        {"mimetype path",
         [](auto& t) { return t.add_binary_part("mimetype", "x", ucf_zip::Compression::Stored) == -1; }},
        {"empty path",
         [](auto& t) { return t.add_binary_part("", "x", ucf_zip::Compression::Stored) == -1; }},
        {"remove the designmap", [&](auto& t) { return !t.remove_part(p.package.table.designmap); }},
        {"remove mimetype", [&](auto& t) { return !t.remove_part(p.index("mimetype")); }},
        {"restore a present part", [&](auto& t) { return !t.restore_part(bin); }},
        {"same bytes", [&](auto& t) { return !t.replace_binary_part(bin, p.package.part(bin)->bytes); }},
        {"replace an XML part", [&](auto& t) { return !t.replace_binary_part(s1, "x"); }},
        {"insert into a binary part",
         [&](auto& t) { return t.insert_node(bin, 1, 0, idml::make_designmap_reference("a", "b")) == 0; }},
        {"insert into a quarantined part",
         [&](auto& t) { return t.insert_node(deep, 1, 0, idml::make_designmap_reference("a", "b")) == 0; }},
    };
    const std::string before = p.bytes();
    for (const auto& [what, check] : refusals) {
        SCOPED_TRACE(what);
        idml::PackageTransaction t = p.package.begin(what);
        EXPECT_TRUE(check(t));
        t.set_attr(bin, 1, "x", "y");
        t.remove_node(deep, 1);
        EXPECT_FALSE(p.package.commit(t));
        EXPECT_EQ(p.package.revision, 0u);
    }
    EXPECT_TRUE(p.bytes() == before);

    // A closed transaction refuses everything.
    idml::PackageTransaction closed;
    EXPECT_EQ(closed.new_self(), "");
    EXPECT_EQ(closed.part_txn(s1), nullptr);
    EXPECT_EQ(closed.add_binary_part("Links/x.bin", "x", ucf_zip::Compression::Stored), -1);
    idml::PackageTransaction done = p.package.begin("done");
    done.rollback();
    EXPECT_EQ(done.new_self(), "");
    EXPECT_EQ(done.insert_node(s1, p.id(s1, "u1a"), 0, idml::make_text_node("x")), 0u);
}

TEST(PackageTransaction, ReplaceAndRestoreParts) {
    Pkg p;
    const int bin = p.index("Links/picture.bin");
    const std::string old_bytes = p.package.part(bin)->bytes;
    const std::string before = p.bytes();
    idml::PackageTransaction t = p.package.begin("Replace");
    ASSERT_TRUE(t.replace_binary_part(bin, "new bytes"));
    EXPECT_TRUE(p.package.part(bin)->original_compressed.empty());
    ASSERT_TRUE(p.package.commit(t));
    ASSERT_TRUE(p.package.undo());
    EXPECT_EQ(p.package.part(bin)->bytes, old_bytes);
    EXPECT_TRUE(p.bytes() == before);

    // A removed part comes back through restore_part, never through a second add.
    idml::PackageTransaction r = p.package.begin("Remove");
    ASSERT_TRUE(r.remove_part(bin));
    ASSERT_TRUE(p.package.commit(r));
    idml::PackageTransaction back = p.package.begin("Restore");
    EXPECT_EQ(back.add_binary_part("Links/picture.bin", "x", ucf_zip::Compression::Stored), -1);
    ASSERT_TRUE(back.restore_part(bin));
    ASSERT_TRUE(p.package.commit(back));
    EXPECT_TRUE(p.bytes() == before);
    // A story is referenced from the designmap: it cannot be restored that way.
    const int s1 = p.index("Stories/Story_u1a.xml");
    idml::PackageTransaction gone = p.package.begin("Remove story");
    ASSERT_TRUE(gone.remove_part(s1));
    ASSERT_TRUE(p.package.commit(gone));
    EXPECT_EQ(p.designmap_text().find("Story_u1a"), std::string::npos);
    idml::PackageTransaction again = p.package.begin("Restore story");
    EXPECT_FALSE(again.restore_part(s1));
    again.rollback();
}

TEST(PackageTransaction, RemovalMarksThePackageForValidation) {
    // A removed story also changed the designmap, whose text then differs from what was read.
    const std::vector<std::pair<std::string, bool>> cases{
        {"Resources/Styles.xml", false}, {"Resources/Graphic.xml", false},
        {"Resources/Preferences.xml", false}, {"Links/picture.bin", false},
        {"Stories/Story_u2b.xml", true}};
    for (const auto& [path, after_save] : cases) {
        SCOPED_TRACE(path);
        Pkg p;
        EXPECT_FALSE(p.package.needs_validation());
        idml::PackageTransaction t = p.package.begin("Remove");
        ASSERT_TRUE(t.remove_part(p.index(path)));
        EXPECT_FALSE(p.package.needs_validation());  // nothing committed yet
        ASSERT_TRUE(p.package.commit(t));
        EXPECT_TRUE(p.package.needs_validation());
        p.package.mark_saved();
        EXPECT_EQ(p.package.needs_validation(), after_save);
    }
}

TEST(PackageTransaction, SaveAfterRemovingAReferencedResourceIsRefused) {
    Pkg p;
    idml::PackageTransaction t = p.package.begin("Remove");
    ASSERT_TRUE(t.remove_part(p.index("Resources/Styles.xml")));
    ASSERT_TRUE(p.package.commit(t));
    std::vector<idml::ValidationFinding> findings;
    const idml::SerializeResult r = p.package.serialize_checked(&findings);
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings[0].message.find("Resources/Styles.xml"), std::string::npos);
    EXPECT_EQ(r.error, idml::save_refusal_text(findings, 4));
    EXPECT_TRUE(r.bytes.empty());
}

// Random commits of node edits and whole-part changes, undos and redos: after every step every
// stored tree equals its live tree and the package writes exactly the bytes it wrote when the
// history last stood at that position.
TEST(PackageTransaction, RandomEditsUndoAndRedoKeepTreesAndBytes) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Pkg p;
        std::mt19937 rng(seed);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        std::vector<std::string> at_position{p.bytes()};
        int extra = 0;
        for (int round = 0; round < 60; ++round) {
            const std::string where = "round " + std::to_string(round);
            const int action = static_cast<int>(pick(10));
            if (action < 2) {
                if (p.package.undo()) {
                    EXPECT_TRUE(p.bytes() == at_position[p.package.history.position]) << where;
                }
            } else if (action < 3) {
                if (p.package.redo()) {
                    EXPECT_TRUE(p.bytes() == at_position[p.package.history.position]) << where;
                }
            } else {
                idml::PackageTransaction t = p.package.begin(where);
                const int edits = 1 + static_cast<int>(pick(3));
                for (int e = 0; e < edits; ++e) {
                    std::vector<int> parsed;
                    for (std::size_t i = 0; i < p.package.table.parts.size(); ++i) {
                        const auto& part = p.package.table.parts[i];
                        if (!part.removed && part.state == idml::PartState::Parsed &&
                            part.path != "designmap.xml")
                            parsed.push_back(static_cast<int>(i));
                    }
                    const int part = parsed[pick(parsed.size())];
                    std::vector<std::uint64_t> ids;
                    p.package.live_scene(part)->document.root.for_each_element(
                        [&](const svgscene::Node& n) { ids.push_back(n.nid); });
                    const std::uint64_t node = ids[pick(ids.size())];
                    const std::uint64_t other = ids[pick(ids.size())];
                    switch (pick(6)) {
                        case 0: t.set_attr(part, node, "R", std::to_string(rng() % 100)); break;
                        case 1: t.set_attr(part, node, "Self", t.new_self()); break;
                        case 2:
                            (void)t.insert_node(part, node, pick(3),
                                                svgscene::parse_document("<Br Mark=\"n\"><i/></Br>").root.children[0]);
                            break;
                        case 3:
                            if (node != ids[0]) t.remove_node(part, node);
                            break;
                        case 4:
                            if (node != ids[0]) t.reorder_node(part, node, other, pick(4));
                            break;
                        default:
                            if (pick(2) == 0) {
                                (void)t.create_part(static_cast<int>(PartKind::Story), t.new_self(),
                                                    "\t<Story />", ucf_zip::Compression::Deflate);
                            } else if (pick(2) == 0) {
                                (void)t.add_binary_part("Links/extra" + std::to_string(extra++) + ".bin",
                                                        "bytes", ucf_zip::Compression::Deflate);
                            } else if (pick(2) == 0) {
                                (void)t.replace_binary_part(p.index("Links/picture.bin"),
                                                            "replaced " + std::to_string(rng() % 4));
                            } else {
                                (void)t.remove_part(part);
                            }
                    }
                }
                if (p.package.commit(t)) {
                    at_position.resize(p.package.history.position);
                    at_position.push_back(p.bytes());
                }
            }
            p.expect_in_step(where);
            EXPECT_EQ(p.recorder.calls.empty() ? 0u : p.recorder.calls.back().revision,
                      p.package.revision);
        }
        while (p.package.undo()) {
        }
        EXPECT_TRUE(p.bytes() == at_position[0]);
    }
}
