#include "idml/model/object_style_cascade.h"

#include <gtest/gtest.h>

#include "idml/model/doc_model.h"
#include "idml/model/object_style_categories.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;

namespace {

// Object styles: Fill (fills, switch off) based on Base (fills); Loop A <-> B; a chain into a
// missing style; text frame general options gated by their switches.
const char* kStyles =
    "<ObjectStyle Self=\"ObjectStyle/Base\" FillColor=\"Color/Base\" StrokeWeight=\"3\">"
    "<TextFramePreference VerticalJustification=\"CenterAlign\"><Properties><InsetSpacing "
    "type=\"list\"/></Properties></TextFramePreference></ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/Off\" EnableFill=\"false\" FillColor=\"Color/Off\">"
    "<Properties><BasedOn type=\"object\">\n\tObjectStyle/Base\n</BasedOn></Properties>"
    "</ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/NoSwitch\" FillColor=\"Color/NoSwitch\">"
    "<Properties><BasedOn type=\"object\">ObjectStyle/Base</BasedOn></Properties></ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/A\"><Properties><BasedOn type=\"object\">ObjectStyle/B"
    "</BasedOn></Properties></ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/B\"><Properties><BasedOn type=\"object\">ObjectStyle/A"
    "</BasedOn></Properties></ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/Orphan\"><Properties><BasedOn type=\"object\">"
    "ObjectStyle/Gone</BasedOn></Properties></ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/General\" EnableTextFrameGeneralOptions=\"true\">"
    "<TextFramePreference VerticalJustification=\"BottomAlign\" FirstBaselineOffset=\"CapHeight\" "
    "TextColumnCount=\"2\"/><Properties><BasedOn type=\"object\">ObjectStyle/Base</BasedOn>"
    "</Properties></ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/Ungated\"><TextFramePreference "
    "VerticalJustification=\"JustifyAlign\"/></ObjectStyle>"
    "<ObjectStyle Self=\"ObjectStyle/Maps\"><ObjectStyleExportTagMap ExportType=\"EPUB\" "
    "ExportTag=\"e\"/><ObjectStyleExportTagMap ExportType=\"PDF\" ExportTag=\"p\"/>"
    "</ObjectStyle>";

const char* kItems =
    "<Rectangle Self=\"own\" FillColor=\"\" AppliedObjectStyle=\"ObjectStyle/Off\"/>"
    "<Rectangle Self=\"off\" AppliedObjectStyle=\"ObjectStyle/Off\"/>"
    "<Rectangle Self=\"noswitch\" AppliedObjectStyle=\"ObjectStyle/NoSwitch\"/>"
    "<Rectangle Self=\"none\" AppliedObjectStyle=\"n\"><TextWrapPreference/></Rectangle>"
    "<Rectangle Self=\"plain\"/>"
    "<TextFrame Self=\"text\"/>"
    "<TextFrame Self=\"grid\"><StoryPreference FrameType=\"GridFrameType\"/></TextFrame>"
    "<TextFrame Self=\"general\" AppliedObjectStyle=\"ObjectStyle/General\">"
    "<TextFramePreference InsetSpacing=\"1 2 3 4\"/></TextFrame>"
    "<TextFrame Self=\"ungated\" AppliedObjectStyle=\"ObjectStyle/Ungated\"/>";

fx::Doc doc_with(const std::string& preferences = fx::preferences()) {
    auto parts = fx::with("Resources/Styles.xml", fx::styles(kStyles));
    parts = fx::with(parts, "Spreads/Spread_sb.xml", fx::spread_part("sb", kItems));
    parts = fx::with(parts, "Resources/Preferences.xml", preferences);
    return fx::Doc(parts);
}

}  // namespace

TEST(ObjectStyleCascade, EffectiveStyleOfAnItem) {
    fx::Doc doc = doc_with();
    idml::DocModel& m = *doc.model;
    EXPECT_EQ(idml::effective_object_style(m, doc.item("none")), "n");
    EXPECT_EQ(idml::effective_object_style(m, doc.item("text")), "ObjectStyle/$ID/[Normal Text Frame]");
    EXPECT_EQ(idml::effective_object_style(m, doc.item("grid")), "ObjectStyle/$ID/[Normal Grid]");
    EXPECT_EQ(idml::effective_object_style(m, doc.item("plain")),
              "ObjectStyle/$ID/[Normal Graphics Frame]");
    fx::Doc empty_default = doc_with(fx::preferences("<X><PageItemDefault AppliedGraphicObjectStyle=\"\"/></X>"));
    // The first PageItemDefault of the preferences wins; this one is nested after it.
    EXPECT_EQ(idml::effective_object_style(*empty_default.model, empty_default.item("plain")),
              "ObjectStyle/$ID/[Normal Graphics Frame]");
    fx::Doc only(fx::with(fx::with("Resources/Styles.xml", fx::styles(kStyles)), "Resources/Preferences.xml",
                          std::string(fx::kDecl) + "<P><PageItemDefault AppliedGraphicObjectStyle=\"\"/></P>"));
    EXPECT_EQ(idml::effective_object_style(*only.model, only.item("paste")), "");
}

TEST(ObjectStyleCascade, ChainsStopAtLoopsAndMissingStyles) {
    fx::Doc doc = doc_with();
    using Chain = std::vector<std::string>;
    EXPECT_EQ(idml::object_style_chain(*doc.model, "ObjectStyle/A"),
              (Chain{"ObjectStyle/A", "ObjectStyle/B"}));
    EXPECT_EQ(idml::object_style_chain(*doc.model, "ObjectStyle/Orphan"), (Chain{"ObjectStyle/Orphan"}));
    EXPECT_EQ(idml::object_style_chain(*doc.model, "ObjectStyle/Off"),
              (Chain{"ObjectStyle/Off", "ObjectStyle/Base"}));  // trimmed multi-line BasedOn
    EXPECT_TRUE(idml::object_style_chain(*doc.model, "n").empty());
    auto parsed = svgscene::parse_document(
        "<ObjectStyle><Properties><BasedOn type=\"string\"> $ID/[None]</BasedOn></Properties></ObjectStyle>");
    EXPECT_EQ(idml::based_on_self(*svgscene::Node::first_element_child(&parsed.root)),
              "ObjectStyle/ $ID/[None]");  // one line: kept as written
}

TEST(ObjectStyleCascade, OneAttributeThroughTheLayers) {
    fx::Doc doc = doc_with();
    idml::DocModel& m = *doc.model;
    struct Case {
        const char* item;
        const char* attr;
        bool found;
        const char* value;
        std::int32_t source;
        const char* source_name;
    };
    const Case cases[] = {
        {"own", "FillColor", true, "", idml::kSourceItem, "own"},
        {"off", "FillColor", true, "Color/Base", idml::kSourceObjectStyle, "ObjectStyle/Base"},
        {"noswitch", "FillColor", true, "Color/NoSwitch", idml::kSourceObjectStyle, "ObjectStyle/NoSwitch"},
        {"off", "StrokeWeight", true, "3", idml::kSourceObjectStyle, "ObjectStyle/Base"},
        {"none", "FillColor", true, "Color/Paper", idml::kSourcePageItemDefault, "PageItemDefault"},
        {"none", "Opacity", true, "100", idml::kSourceBuiltIn, "Appendix C"},
        {"none", "NoSuchAttribute", false, "", idml::kSourceNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.attr);
        const idml::ResolvedAttr r = idml::resolve_item_attr(m, doc.item(c.item), c.attr);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.source, c.source);
        EXPECT_EQ(r.source_name, c.source_name);
    }
    // A handle whose element is gone still gets the document and built-in layers.
    const idml::PageItemModel gone(&m, doc.item("off").part, 999999);
    EXPECT_EQ(idml::resolve_item_attr(m, gone, "StrokeColor").value, "Swatch/None");
}

TEST(ObjectStyleCascade, MergedElementsAreGatedAttributeByAttribute) {
    fx::Doc doc = doc_with();
    idml::DocModel& m = *doc.model;
    // Base has no switch for general options: its TextFramePreference does not count. General
    // switches them on but not the baseline options.
    const idml::EffectiveElement general =
        idml::effective_item_element(m, doc.item("general"), "TextFramePreference", "");
    ASSERT_TRUE(general.present);
    const svgscene::Node& e = general.element;
    EXPECT_EQ(e.attr("VerticalJustification"), "BottomAlign");
    EXPECT_FALSE(e.attr_opt("FirstBaselineOffset").present);
    EXPECT_EQ(e.attr("InsetSpacing"), "1 2 3 4");  // the item's own layer, ungated
    EXPECT_EQ(general.source, idml::kSourceItem);
    // A style without the switch contributes nothing to a gated element.
    EXPECT_FALSE(idml::effective_item_element(m, doc.item("ungated"), "TextFramePreference", "").present);
    // An empty own element and no style element: not present.
    EXPECT_FALSE(idml::effective_item_element(m, doc.item("none"), "TextWrapPreference", "").present);
    EXPECT_EQ(idml::node_or_null(idml::EffectiveElement{}), nullptr);
}

TEST(ObjectStyleCascade, AttributeOutweighsAnEarlierPropertiesChild) {
    auto layer = [](const char* xml) {
        static std::vector<svgscene::Document> keep;
        keep.push_back(svgscene::parse_document(xml));
        return *svgscene::Node::first_element_child(&keep.back().root);
    };
    idml::EffectiveElement merged;
    idml::merge_element_layer(layer("<TextFramePreference><Properties><InsetSpacing/><Other/>"
                                    "</Properties></TextFramePreference>"),
                              "TextFramePreference", false, nullptr, 2, "S", merged);
    idml::merge_element_layer(layer("<TextFramePreference InsetSpacing=\"4\"/>"),
                              "TextFramePreference", false, nullptr, 1, "I", merged);
    EXPECT_EQ(merged.element.attr("InsetSpacing"), "4");
    const svgscene::Node* properties = idml::first_child_named(&merged.element, "Properties");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(idml::first_child_named(properties, "InsetSpacing"), nullptr);
    EXPECT_NE(idml::first_child_named(properties, "Other"), nullptr);
    // And a later Properties child outweighs an earlier attribute.
    idml::merge_element_layer(layer("<TextFramePreference><Properties><InsetSpacing/></Properties>"
                                    "</TextFramePreference>"),
                              "TextFramePreference", false, nullptr, 1, "J", merged);
    EXPECT_FALSE(merged.element.attr_opt("InsetSpacing").present);
    EXPECT_EQ(merged.sources.size(), 1u);
    EXPECT_EQ(merged.source_name, "J");
}

TEST(ObjectStyleCascade, ExportMapsByKey) {
    fx::Doc doc = doc_with();
    const svgscene::Node* style = doc.model->resolve(doc.model->find_self("ObjectStyle/Maps"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(idml::child_for_key(style, "ObjectStyleExportTagMap", "PDF")->attr("ExportTag"), "p");
    EXPECT_EQ(idml::child_for_key(style, "ObjectStyleExportTagMap", "")->attr("ExportTag"), "e");
    EXPECT_EQ(idml::child_for_key(style, "ObjectStyleExportTagMap", "HTML")->attr("ExportTag"), "e");
}

TEST(ObjectStyleCategories, Tables) {
    auto style = svgscene::parse_document("<ObjectStyle EnableFill=\"True\" EnableStroke=\"true\"/>");
    const svgscene::Node& s = *svgscene::Node::first_element_child(&style.root);
    EXPECT_EQ(idml::category_state(s, 1), 1);
    EXPECT_EQ(idml::category_state(s, 2), 2);
    EXPECT_EQ(idml::category_state(s, 3), 0);
    EXPECT_EQ(idml::category_state(s, 19), 2);
    EXPECT_EQ(idml::element_attr_category("TextFramePreference", "FirstBaselineOffset"), 6);
    EXPECT_EQ(idml::element_attr_category("TextFramePreference", "VerticalJustification"), 5);
    EXPECT_EQ(idml::element_attr_category("TextFramePreference", ""), 5);
    EXPECT_EQ(idml::element_attr_category("ObjectExportOption", "CustomAltText"), 16);
    EXPECT_EQ(idml::element_attr_category("ObjectExportOption", ""), 18);
    EXPECT_EQ(idml::element_attr_category("TransparencySetting", "Anything"), 0);
    EXPECT_EQ(idml::attr_category("GapTint"), 2);
    EXPECT_EQ(idml::attr_category("CornerRadius"), 3);
    EXPECT_EQ(idml::attr_category("Nonprinting"), 0);
    EXPECT_EQ(idml::category_enable_attr(0), "");
    EXPECT_EQ(idml::appendix_c_default("Opacity"), std::optional<std::string>("100"));
    EXPECT_EQ(idml::appendix_c_default("opacity"), std::nullopt);
}
