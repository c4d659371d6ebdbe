// Named grids: listing and lookup order, applying to a story (Self stored, no-op, refusals), and
// which font a frame grid shows.

#include "idml/resources/named_grids.h"

#include <gtest/gtest.h>

#include "idml/package/preference_authoring.h"
#include "tests/idml/resources/resource_fixture.h"

namespace idml {
namespace {

using qv::test::ResourceDoc;

const std::string kGrids =
    "\n\t<NamedGrid Self=\"ng1\" Name=\"Body\">\n\t\t<GridDataInformation PointSize=\"9\" />"
    "\n\t</NamedGrid>\n\t<NamedGrid Self=\"ng2\" Name=\"ng1\" />";

std::string story_part(const std::string& story_attrs, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Story "
           "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
           "DOMVersion=\"19.0\">\n\t<Story Self=\"u1a\"" + story_attrs + ">" + body +
           "</Story>\n</idPkg:Story>\n";
}

std::string story_attr(ResourceDoc& doc) {
    const svgscene::Node* root = doc.package.root(doc.part("Stories/Story_u1a.xml"));
    std::string value;
    root->for_each_element([&](const svgscene::Node& n) {
        if (n.name == "Story") value = applied_named_grid(n);
    });
    return value;
}

TEST(NamedGrids, ListingAndLookupSearchSelfsBeforeNames) {
    ResourceDoc doc("", kGrids);
    const auto grids = named_grids(doc.model());
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0].Name, "Body");
    EXPECT_TRUE(grids[0].grid.present);
    EXPECT_EQ(grids[0].grid.PointSize, 9);
    EXPECT_FALSE(grids[1].grid.present);
    // "ng1" is the first grid's Self and the second's Name: Self wins.
    EXPECT_EQ(find_named_grid(grids, "ng1")->Self, "ng1");
    EXPECT_EQ(find_named_grid(grids, "Body")->Self, "ng1");
    EXPECT_FALSE(find_named_grid(grids, "n"));
    EXPECT_FALSE(find_named_grid(grids, ""));
    EXPECT_FALSE(find_named_grid(grids, "body"));
}

TEST(NamedGrids, ApplyingStoresTheSelfAndRepeatingIsANoOp) {
    ResourceDoc doc("", kGrids);
    const std::string before = doc.text("Stories/Story_u1a.xml");
    PrefEditResult r = named_grid_apply(doc.package, "u1a", "Body", "");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.label, "Apply Named Grid");
    EXPECT_EQ(story_attr(doc), "ng1");
    r = named_grid_apply(doc.package, "u1a", "ng1", "");
    EXPECT_TRUE(r.noop);
    EXPECT_EQ(r.error, "idml: this story already uses that named grid");
    EXPECT_EQ(doc.steps(), 1u);
    ASSERT_TRUE(named_grid_apply(doc.package, "u1a", "", "Clear Grid").ok);
    EXPECT_EQ(story_attr(doc), "n");
    r = named_grid_apply(doc.package, "u1a", "n", "");
    EXPECT_TRUE(r.noop);
    ASSERT_TRUE(doc.package.undo());
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.text("Stories/Story_u1a.xml"), before);
}

TEST(NamedGrids, RefusalsCheckTheGridBeforeTheStory) {
    ResourceDoc doc("", kGrids);
    PrefEditResult r = named_grid_apply(doc.package, "nostory", "nogrid", "");
    EXPECT_EQ(r.error,
              "idml: no <NamedGrid> in this document answers to \"nogrid\" \u2014 refused rather "
              "than pointed at nothing");
    EXPECT_EQ(r.label, "");
    r = named_grid_apply(doc.package, "nostory", "Body", "");
    EXPECT_EQ(r.error, "idml: no <Story> named nostory in this document");
    EXPECT_EQ(doc.steps(), 0u);
}

const std::string kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Styles "
    "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"19.0\">"
    "<RootParagraphStyleGroup><ParagraphStyle Self=\"ParagraphStyle/Base\"><Properties>"
    "<AppliedFont type=\"string\">Kozuka Mincho Pr6N</AppliedFont></Properties></ParagraphStyle>"
    "<ParagraphStyle Self=\"ParagraphStyle/Body\" FontStyle=\"$ID/Regular\"><Properties>"
    "<BasedOn type=\"object\">ParagraphStyle/Base</BasedOn></Properties></ParagraphStyle>"
    "<ParagraphStyle Self=\"ParagraphStyle/LoopA\" BasedOn=\"ParagraphStyle/LoopB\" />"
    "<ParagraphStyle Self=\"ParagraphStyle/LoopB\" BasedOn=\"ParagraphStyle/LoopA\" />"
    "</RootParagraphStyleGroup></idPkg:Styles>\n";

TEST(NamedGrids, FrameGridFontFromTheFrameTheStoryOrTheStoryGrid) {
    const std::string body =
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">"
        "<CharacterStyleRange><Content></Content></CharacterStyleRange>"
        "<CharacterStyleRange FontStyle=\"Light\"><Content /></CharacterStyleRange>"
        "<CharacterStyleRange FontStyle=\"Bold\"><Content>text</Content></CharacterStyleRange>"
        "</ParagraphStyleRange>";
    ResourceDoc doc("\n\t<StoryGridDataInformation FontStyle=\"$ID/W3\"><Properties><AppliedFont>"
                    "Grid Font</AppliedFont></Properties></StoryGridDataInformation>",
                    "", {{"Resources/Styles.xml", kStyles}}, story_part("", body));
    const auto frame = [](const std::string& xml) { return parse_detached_element(xml); };

    GridFontChoice c = frame_grid_font(
        doc.model(), frame("<TextFrame ParentStory=\"u1a\"><GridDataInformation "
                           "FontStyle=\"$ID/Regular\"><Properties><AppliedFont>Frame Font"
                           "</AppliedFont></Properties></GridDataInformation></TextFrame>"));
    EXPECT_EQ(c.family, "Frame Font");
    EXPECT_EQ(c.style, "Regular");
    EXPECT_EQ(c.source, "TextFrame");

    // An empty frame grid font does not stop the search; the third range has the text.
    c = frame_grid_font(doc.model(), frame("<TextFrame ParentStory=\"u1a\"><GridDataInformation />"
                                           "</TextFrame>"));
    EXPECT_EQ(c.family, "Kozuka Mincho Pr6N");
    EXPECT_EQ(c.style, "Bold");
    EXPECT_EQ(c.source, "Story");

    c = frame_grid_font(doc.model(), frame("<TextFrame ParentStory=\"nope\" />"));
    EXPECT_EQ(c.family, "Grid Font");
    EXPECT_EQ(c.style, "W3");
    EXPECT_EQ(c.source, "StoryGridDataInformation");

    ResourceDoc loop("", "", {{"Resources/Styles.xml", kStyles}},
                     story_part("", "<ParagraphStyleRange AppliedParagraphStyle="
                                    "\"ParagraphStyle/LoopA\"><CharacterStyleRange><Content>x"
                                    "</Content></CharacterStyleRange></ParagraphStyleRange>"));
    c = frame_grid_font(loop.model(), frame("<TextFrame ParentStory=\"u1a\" />"));
    EXPECT_EQ(c.source, "") << "a BasedOn loop ends; nothing found anywhere";
    EXPECT_EQ(c.family, "");

    c = frame_grid_font(doc.model(), frame("<TextFrame><GridDataInformation FontStyle=\"$ID/\">"
                                           "<Properties><AppliedFont>F</AppliedFont></Properties>"
                                           "</GridDataInformation></TextFrame>"));
    EXPECT_EQ(c.style, "$ID/") << "a bare prefix is kept as it is";
}

}  // namespace
}  // namespace idml
