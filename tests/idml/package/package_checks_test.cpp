// A save after edits: Errors the file held when it was opened, on elements the edits left alone,
// are saved as they were and reported as Warnings; new Errors, and old ones on edited elements,
// refuse the save. The validation runs once per revision.
#include <gtest/gtest.h>

#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

std::string idpkg(const std::string& element, const std::string& body) {
    return kDecl + "<idPkg:" + element + " " + kNs + " DOMVersion=\"19.0\">\n" + body +
           "\n</idPkg:" + element + ">\n";
}

const std::string kSoundStory =
    "\t<Story Self=\"st\"><CharacterStyleRange Self=\"c1\" FillColor=\"Color/Black\" /></Story>";

// The spread's first rectangle names a layer the file never had: an Error at open.
struct Damaged {
    idml::PackageScene package;
    int spread = -1;
    int story = -1;

    explicit Damaged(const std::string& story_body = kSoundStory) {
        const std::string bytes = qv::test::zipfx::package_bytes({
            {"META-INF/container.xml", qv::test::zipfx::kContainerXml},
            {"designmap.xml",
             kDecl + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">\n"
                     "\t<idPkg:Graphic src=\"Resources/Graphic.xml\" />\n"
                     "\t<Layer Self=\"L1\" Name=\"Layer 1\" />\n"
                     "\t<idPkg:Spread src=\"Spreads/Spread_s.xml\" />\n"
                     "\t<idPkg:Story src=\"Stories/Story_st.xml\" />\n"
                     "</Document>\n"},
            {"Resources/Graphic.xml", idpkg("Graphic", "\t<Color Self=\"Color/Black\" />")},
            {"Spreads/Spread_s.xml",
             idpkg("Spread", "\t<Spread Self=\"s\"><Rectangle Self=\"r1\" ItemLayer=\"gone\" />"
                             "<Rectangle Self=\"r2\" ItemLayer=\"L1\" /></Spread>")},
            {"Stories/Story_st.xml", idpkg("Story", story_body)},
        });
        EXPECT_TRUE(package.load(bytes).ok);
        spread = package.part_index("Spreads/Spread_s.xml");
        story = package.part_index("Stories/Story_st.xml");
    }

    std::uint64_t id(int part, const std::string& self) {
        std::uint64_t found = 0;
        package.live_scene(part)->document.root.for_each_element([&](const svgscene::Node& n) {
            if (!found && n.attr("Self") == self) found = n.nid;
        });
        return found;
    }
    void set(int part, const std::string& self, const std::string& name, const std::string& value) {
        idml::PackageTransaction t = package.begin("Edit");
        t.set_attr(part, id(part, self), name, value);
        ASSERT_TRUE(package.commit(t));
    }
};

const std::string kOld =
    "Spreads/Spread_s.xml: <Rectangle Self=\"r1\"> ItemLayer=\"gone\" does not resolve to a "
    "<Layer> in the designmap";

}  // namespace

TEST(PackageChecks, ErrorsTheFileAlreadyHadDoNotBlockASaveOfOtherEdits) {
    Damaged d;
    ASSERT_EQ(d.package.table.report.errors, 1u);
    d.set(d.story, "c1", "PointSize", "12");
    std::vector<idml::ValidationFinding> findings;
    const idml::SerializeResult saved = d.package.serialize_checked(&findings);
    ASSERT_TRUE(saved.ok) << saved.error;
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, idml::FindingSeverity::Warning);
    EXPECT_EQ(findings[0].message,
              kOld + " \xe2\x80\x94 already in the file when it was opened; saved as it was");
    d.package.mark_saved();

    // The next save after an unrelated edit goes through as well.
    d.set(d.story, "c1", "PointSize", "14");
    EXPECT_TRUE(d.package.serialize_checked(nullptr).ok);

    // An edit that breaks a reference is refused, and the refusal names only the new Error.
    d.set(d.story, "c1", "FillColor", "Color/Gone");
    const idml::SerializeResult refused = d.package.serialize_checked(&findings);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.bytes.empty());
    EXPECT_EQ(refused.error, idml::save_refusal_text(findings, 4));
    EXPECT_EQ(idml::count_findings(findings, idml::FindingSeverity::Error), 1u);
    EXPECT_NE(refused.error.find("FillColor=\"Color/Gone\""), std::string::npos) << refused.error;
    EXPECT_EQ(refused.error.find("ItemLayer"), std::string::npos) << refused.error;
    // Undone, the package saves again.
    ASSERT_TRUE(d.package.undo());
    EXPECT_TRUE(d.package.serialize_checked(nullptr).ok);
}

TEST(PackageChecks, AnOldErrorBlocksTheSaveOnceTheEditsTouchItsElement) {
    Damaged d;
    // An edit of the broken element that was rolled back changed nothing.
    idml::PackageTransaction abandoned = d.package.begin("Abandoned");
    abandoned.set_attr(d.spread, d.id(d.spread, "r1"), "ItemLayer", "L1");
    abandoned.rollback();
    EXPECT_FALSE(d.package.edited_since_load(d.spread));
    // Its neighbour in the same spread: the old Error is still the file's own.
    d.set(d.spread, "r2", "Name", "moved");
    EXPECT_TRUE(d.package.edited_since_load(d.spread));
    EXPECT_FALSE(d.package.edited_since_load(d.story));
    std::vector<idml::ValidationFinding> findings;
    EXPECT_TRUE(d.package.serialize_checked(&findings).ok);
    EXPECT_EQ(idml::count_findings(findings, idml::FindingSeverity::Warning), 1u);

    // The broken element itself: the save would now write an edit over the damage.
    d.set(d.spread, "r1", "Name", "moved too");
    const idml::SerializeResult refused = d.package.serialize_checked(&findings);
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, idml::FindingSeverity::Error);
    EXPECT_EQ(findings[0].message, kOld);

    // A range without a Self of its own belongs to its story: an edit inside the story's own
    // elements touches it, an edit of a range with its own Self does not.
    Damaged story(
        "\t<Story Self=\"st\"><ParagraphStyleRange FillColor=\"Color/Gone\"><CharacterStyleRange "
        "Self=\"c1\" FillColor=\"Color/Black\" /></ParagraphStyleRange></Story>");
    ASSERT_EQ(story.package.table.report.errors, 2u);
    story.set(story.story, "c1", "PointSize", "12");
    EXPECT_TRUE(story.package.serialize_checked(nullptr).ok);
    story.set(story.story, "st", "UserText", "true");
    EXPECT_FALSE(story.package.serialize_checked(&findings).ok);
    EXPECT_EQ(idml::count_findings(findings, idml::FindingSeverity::Error), 1u);

    // A part changed outside the history cannot be told apart element by element.
    Damaged direct;
    direct.package.part(direct.spread)->changed = true;
    EXPECT_FALSE(direct.package.serialize_checked(nullptr).ok);
}

TEST(PackageChecks, ValidationRunsOncePerRevision) {
    Damaged d;
    EXPECT_EQ(d.package.validation_runs(), 1u);  // loading's own
    EXPECT_EQ(d.package.validation().size(), 1u);
    EXPECT_EQ(d.package.validation_runs(), 1u);

    d.set(d.story, "c1", "FillColor", "Color/Gone");
    EXPECT_FALSE(d.package.serialize_checked(nullptr).ok);
    EXPECT_EQ(d.package.validation().size(), 2u);
    EXPECT_FALSE(d.package.serialize_checked(nullptr).ok);
    EXPECT_EQ(d.package.validation_runs(), 2u);

    ASSERT_TRUE(d.package.undo());
    EXPECT_EQ(d.package.validation().size(), 1u);
    EXPECT_EQ(d.package.validation_runs(), 3u);

    // A part added inside an open transaction is seen before the commit.
    idml::PackageTransaction t = d.package.begin("Add");
    ASSERT_GE(t.add_xml_part("Stories/Story_x.xml",
                             idpkg("Story", "<Story Self=\"x\" FillColor=\"Color/None\" />"),
                             ucf_zip::Compression::Deflate),
              0);
    EXPECT_EQ(d.package.validation().size(), 2u);
    t.rollback();
    EXPECT_EQ(d.package.validation().size(), 1u);
}
