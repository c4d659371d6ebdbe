// Baseline frame grids: reading with defaults, the checks of a request, the element text, and
// writing into a text frame (new element at its place, patching, colours, no change).

#include "idml/resources/baseline_frame_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "tests/idml/resources/resource_fixture.h"

namespace idml {
namespace {

using qv::test::FrameDoc;
using qv::test::kSpreadHead;
using qv::test::kSpreadTail;

// A new element's start tag with every default, up to its increment.
const std::string kDefaultStart =
    "<BaselineFrameGridOption UseCustomBaselineFrameGrid=\"false\" "
    "StartingOffsetForBaselineFrameGrid=\"0\" BaselineFrameGridRelativeOption=\"TopOfInset\" ";

bool author(FrameDoc& doc, const BaselineFrameGridPatch& patch, bool& changed,
            std::string& message) {
    return doc.edit([&](PackageTransaction& t) {
        return baseline_frame_grid_author(doc.package, t, doc.spread(), doc.frame_id(), patch,
                                          changed, message);
    });
}

TEST(BaselineFrameGrid, ReadingWithDefaults) {
    BaselineFrameGrid g = read_baseline_frame_grid(parse_detached_element("<TextFrame />"));
    EXPECT_FALSE(g.present);
    EXPECT_FALSE(g.use_custom_grid);
    EXPECT_EQ(g.starting_offset, 0);
    EXPECT_EQ(g.relative_option, "TopOfInset");
    EXPECT_EQ(g.increment, 12);
    EXPECT_FALSE(g.colour.present);
    EXPECT_TRUE(g.colour.resolved);
    EXPECT_EQ(g.colour.red, 127);
    EXPECT_EQ(g.colour.blue, 229);

    g = read_baseline_frame_grid(parse_detached_element(
        "<TextFrame><BaselineFrameGridOption UseCustomBaselineFrameGrid=\"1\" "
        "BaselineFrameGridIncrement=\"x\" BaselineFrameGridRelativeOption=\"TopOfPage\"><Properties>"
        "<BaselineFrameGridColor type=\"enumeration\">Red</BaselineFrameGridColor></Properties>"
        "</BaselineFrameGridOption></TextFrame>"));
    EXPECT_TRUE(g.present);
    EXPECT_TRUE(g.use_custom_grid);
    EXPECT_EQ(g.increment, 12);
    EXPECT_EQ(g.relative_option, "TopOfPage");
    EXPECT_TRUE(g.colour.present);
    EXPECT_EQ(g.colour.red, 237);
}

TEST(BaselineFrameGrid, RequestChecks) {
    const auto check = [](auto fill) {
        BaselineFrameGridPatch p;
        fill(p);
        return validate_baseline_frame_grid_patch(p);
    };
    EXPECT_EQ(check([](auto& p) { p.starting_offset = 8640; }), "");
    EXPECT_EQ(check([](auto& p) { p.starting_offset = 8640.5; }),
              "idml: the baseline grid starting offset must be between 0 and 8640 (this document "
              "was asked for 8640.5)");
    EXPECT_EQ(check([](auto& p) { p.increment = std::nan(""); }),
              "idml: the baseline grid increment must be a number");
    EXPECT_EQ(check([](auto& p) { p.increment = 0.5; }),
              "idml: the baseline grid increment must be between 1 and 8640 (this document was "
              "asked for 0.5)");
    EXPECT_EQ(check([](auto& p) { p.relative_option = "topofpage"; }),
              "idml: \"topofpage\" is not one of IDML's baseline frame grid origins");
    EXPECT_EQ(check([](auto& p) { p.colour = "Blurple"; }),
              "idml: \"Blurple\" is not an InDesign UI colour");
}

TEST(BaselineFrameGrid, ANewElementGoesBeforeTextWrapPreference) {
    FrameDoc doc("\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<TextFramePreference />"
                 "\n\t\t\t<TextWrapPreference />\n\t\t\t<Story />\n\t\t</TextFrame>");
    BaselineFrameGridPatch p;
    p.increment = 18;
    bool changed = false;
    std::string message;
    ASSERT_TRUE(author(doc, p, changed, message)) << message;
    EXPECT_TRUE(changed);
    EXPECT_EQ(doc.spread_text(),
              kSpreadHead +
                  "\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<TextFramePreference />"
                  "\n\t\t\t" + kDefaultStart + "BaselineFrameGridIncrement=\"18\" />"
                  "\n\t\t\t<TextWrapPreference />\n\t\t\t<Story />\n\t\t</TextFrame>" +
                  kSpreadTail);
    // The same request again writes nothing.
    ASSERT_TRUE(author(doc, p, changed, message));
    EXPECT_FALSE(changed);
}

TEST(BaselineFrameGrid, ANewElementWithAColourIsIndentedUnderTheFrame) {
    FrameDoc doc("\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<TextFramePreference />\n\t\t</TextFrame>");
    BaselineFrameGridPatch p;
    p.colour = "GridBlue";
    bool changed = false;
    std::string message;
    ASSERT_TRUE(author(doc, p, changed, message)) << message;
    EXPECT_EQ(doc.spread_text(),
              kSpreadHead +
                  "\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<TextFramePreference />"
                  "\n\t\t\t" + kDefaultStart + "BaselineFrameGridIncrement=\"12\">\n\t\t\t\t<Properties>"
                  "\n\t\t\t\t\t<BaselineFrameGridColor type=\"enumeration\">GridBlue"
                  "</BaselineFrameGridColor>\n\t\t\t\t</Properties>\n\t\t\t"
                  "</BaselineFrameGridOption>\n\t\t</TextFrame>" +
                  kSpreadTail);
}

TEST(BaselineFrameGrid, AColourOnASelfClosingOptionOpensItInPlace) {
    FrameDoc doc("\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<BaselineFrameGridOption "
                 "UseCustomBaselineFrameGrid=\"true\" BaselineFrameGridIncrement=\"14\" />"
                 "\n\t\t\t<TextWrapPreference />\n\t\t</TextFrame>");
    const std::string before = doc.spread_text();
    BaselineFrameGridPatch p;
    p.colour = "Red";
    p.use_custom_grid = true;  // already so
    bool changed = false;
    std::string message;
    ASSERT_TRUE(author(doc, p, changed, message)) << message;
    EXPECT_TRUE(changed);
    EXPECT_EQ(doc.spread_text(),
              kSpreadHead +
                  "\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<BaselineFrameGridOption "
                  "UseCustomBaselineFrameGrid=\"true\" BaselineFrameGridIncrement=\"14\">"
                  "\n\t\t\t\t<Properties>\n\t\t\t\t\t<BaselineFrameGridColor type=\"enumeration\">"
                  "Red</BaselineFrameGridColor>\n\t\t\t\t</Properties>\n\t\t\t"
                  "</BaselineFrameGridOption>\n\t\t\t<TextWrapPreference />\n\t\t</TextFrame>" +
                  kSpreadTail);
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.spread_text(), before);
}

TEST(BaselineFrameGrid, PatchingWritesOnlyWhatDiffers) {
    FrameDoc doc("\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<BaselineFrameGridOption "
                 "StartingOffsetForBaselineFrameGrid=\"4\" BaselineFrameGridIncrement=\"12\" />"
                 "\n\t\t</TextFrame>");
    BaselineFrameGridPatch p;
    p.starting_offset = 4;
    p.increment = 13.5;
    p.relative_option = "TopOfFrame";
    bool changed = false;
    std::string message;
    ASSERT_TRUE(author(doc, p, changed, message));
    EXPECT_TRUE(changed);
    EXPECT_NE(doc.spread_text().find("StartingOffsetForBaselineFrameGrid=\"4\" "
                                     "BaselineFrameGridIncrement=\"13.5\" "
                                     "BaselineFrameGridRelativeOption=\"TopOfFrame\""),
              std::string::npos)
        << doc.spread_text();
    EXPECT_EQ(doc.steps(), 1u);

    std::string gone;
    BaselineFrameGridPatch any;
    any.increment = 20;
    PackageTransaction t = doc.package.begin("x");
    EXPECT_FALSE(baseline_frame_grid_author(doc.package, t, doc.spread(), 424242, any, changed,
                                            gone));
    EXPECT_EQ(gone, "idml: the text frame is not addressable");
    t.rollback();
}

}  // namespace
}  // namespace idml

namespace idml {
namespace {

TEST(BaselineFrameGrid, EffectiveValuesMergeTheObjectStylesUnderTheFramesOwn) {
    const std::string styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<idPkg:Styles "
        "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
        "DOMVersion=\"19.0\"><RootObjectStyleGroup>"
        "<ObjectStyle Self=\"ObjectStyle/Base\" EnableTextFrameBaselineOptions=\"true\">"
        "<BaselineFrameGridOption "
        "BaselineFrameGridIncrement=\"18\" BaselineFrameGridRelativeOption=\"TopOfFrame\" />"
        "</ObjectStyle>"
        "<ObjectStyle Self=\"ObjectStyle/Child\" EnableTextFrameBaselineOptions=\"true\">"
        "<Properties><BasedOn type=\"object\">"
        "ObjectStyle/Base</BasedOn></Properties><BaselineFrameGridOption "
        "StartingOffsetForBaselineFrameGrid=\"6\" /></ObjectStyle>"
        "</RootObjectStyleGroup></idPkg:Styles>\n";
    qv::test::ResourceDoc doc(
        "", "\n\t<idPkg:Spread src=\"Spreads/Spread_sp1.xml\"/>",
        {{"Resources/Styles.xml", styles},
         {"Spreads/Spread_sp1.xml",
          qv::test::kSpreadHead +
              "\n\t\t<TextFrame Self=\"tf1\" AppliedObjectStyle=\"ObjectStyle/Child\">"
              "<BaselineFrameGridOption UseCustomBaselineFrameGrid=\"true\" "
              "BaselineFrameGridIncrement=\"20\" /></TextFrame>"
              "\n\t\t<TextFrame Self=\"tf2\" />" + qv::test::kSpreadTail}});
    DocModel model(&doc.package);
    BaselineFrameGrid g = effective_baseline_frame_grid(model, model.item_by_self("tf1"));
    EXPECT_TRUE(g.present);
    EXPECT_TRUE(g.use_custom_grid);
    EXPECT_EQ(g.increment, 20) << "the frame's own value wins";
    EXPECT_EQ(g.starting_offset, 6) << "from the child style";
    EXPECT_EQ(g.relative_option, "TopOfFrame") << "from the root style";

    g = effective_baseline_frame_grid(model, model.item_by_self("tf2"));
    EXPECT_FALSE(g.present);
    EXPECT_EQ(g.increment, 12);
    EXPECT_TRUE(g.colour.resolved);
    EXPECT_EQ(g.colour.text, "LightBlue");
}

}  // namespace
}  // namespace idml
