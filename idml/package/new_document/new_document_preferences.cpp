#include "idml/package/new_document/new_document_preferences.h"

#include "idml/package/new_document/new_document_element_text.h"
#include "idml/package/new_document/new_document_part_text.h"
#include "idml/package/new_document/new_document_preference_defaults.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/new_document/new_document_text_defaults.h"
#include "idml/package/new_document/new_document_text_functions.h"

namespace idml {
namespace {

std::string page_item_default() {
    const TemplateAttrs attrs = {
        {"TopLeftCornerOption", "None"},
        {"TopRightCornerOption", "None"},
        {"BottomLeftCornerOption", "None"},
        {"BottomRightCornerOption", "None"},
        {"TopLeftCornerRadius", "12"},
        {"TopRightCornerRadius", "12"},
        {"BottomLeftCornerRadius", "12"},
        {"BottomRightCornerRadius", "12"},
        {"AppliedGraphicObjectStyle", "ObjectStyle/$ID/[Normal Graphics Frame]"},
        {"AppliedTextObjectStyle", "ObjectStyle/$ID/[Normal Text Frame]"},
        {"AppliedGridObjectStyle", "ObjectStyle/$ID/[Normal Grid]"},
        {"CornerOption", "None"},
        {"CornerRadius", "12"},
        {"FillColor", "Swatch/None"},
        {"FillTint", "-1"},
        {"StrokeWeight", "1"},
        {"MiterLimit", "4"},
        {"EndCap", "ButtEndCap"},
        {"EndJoin", "MiterEndJoin"},
        {"StrokeType", "StrokeStyle/$ID/Solid"},
        {"LeftLineEnd", "None"},
        {"RightLineEnd", "None"},
        {"StrokeColor", "Swatch/None"},
        {"StrokeTint", "-1"},
        {"GradientFillAngle", "0"},
        {"GradientStrokeAngle", "0"},
        {"GapColor", "Swatch/None"},
        {"GapTint", "-1"},
        {"StrokeAlignment", "CenterAlignment"},
        {"Nonprinting", "false"},
        {"ArrowHeadAlignment", "InsidePath"},
        {"LeftArrowHeadScale", "100"},
        {"RightArrowHeadScale", "100"}};
    return "\t<PageItemDefault" + template_attrs_text(attrs) + ">\n\t</PageItemDefault>";
}

std::string text_preference() {
    return template_element(1, "TextPreference",
                            {{"TypographersQuotes", "true"},
                             {"HighlightHjViolations", "false"},
                             {"HighlightKeeps", "false"},
                             {"HighlightSubstitutedGlyphs", "false"},
                             {"HighlightCustomSpacing", "false"},
                             {"HighlightSubstitutedFonts", "true"},
                             {"UseOpticalSize", "true"},
                             {"UseParagraphLeading", "false"},
                             {"SuperscriptSize", "58.3"},
                             {"SuperscriptPosition", "33.3"},
                             {"SubscriptSize", "58.3"},
                             {"SubscriptPosition", "33.3"},
                             {"SmallCap", "70"},
                             {"LeadingKeyIncrement", "2"},
                             {"BaselineShiftKeyIncrement", "2"},
                             {"KerningKeyIncrement", "20"},
                             {"ShowInvisibles", "false"},
                             {"JustifyTextWraps", "false"},
                             {"AbutTextToTextWrap", "true"},
                             {"ZOrderTextWrap", "false"},
                             {"LinkTextFilesWhenImporting", "false"},
                             {"HighlightKinsoku", "false"},
                             {"QuoteCharactersRotatedInVertical", "true"},
                             {"SmartTextReflowSync", "false"},
                             {"ShapeIndicAndLatinWithHarbuzz", "true"},
                             {"UseNewVerticalScaling", "false"},
                             {"UseCidMojikumi", "false"},
                             {"HonourTextIndentsWithTextWrap", "true"},
                             {"EnableStylePreviewMode", "false"},
                             {"SmartTextReflow", "true"},
                             {"AddPages", "EndOfStory"},
                             {"LimitToMasterTextFrames", "true"},
                             {"PreserveFacingPageSpreads", "false"},
                             {"DeleteEmptyPages", "false"}});
}

bool all_equal(double a, double b, double c, double d) { return a == b && b == c && c == d; }

std::string document_preference(const NewDocumentSettings& s) {
    std::string out = "\t<DocumentPreference";
    out += number_attr("PageHeight", s.page_h_pt);
    out += number_attr("PageWidth", s.page_w_pt);
    // The page count lives in the spreads; InDesign writes 1 here for every new document.
    out += int_attr("PagesPerDocument", 1);
    out += bool_attr("FacingPages", s.facing);
    out += number_attr("DocumentBleedTopOffset", s.bleed_top);
    out += number_attr("DocumentBleedBottomOffset", s.bleed_bottom);
    out += number_attr("DocumentBleedInsideOrLeftOffset", s.bleed_inside);
    out += number_attr("DocumentBleedOutsideOrRightOffset", s.bleed_outside);
    out += bool_attr("DocumentBleedUniformSize",
                     all_equal(s.bleed_top, s.bleed_bottom, s.bleed_inside, s.bleed_outside));
    out += number_attr("SlugTopOffset", s.slug_top);
    out += number_attr("SlugBottomOffset", s.slug_bottom);
    out += number_attr("SlugInsideOrLeftOffset", s.slug_inside);
    out += number_attr("SlugRightOrOutsideOffset", s.slug_outside);
    out += bool_attr(
        "DocumentSlugUniformSize",
        all_equal(s.slug_top, s.slug_bottom, s.slug_inside, s.slug_outside) && s.slug_top > 0);
    out += bool_attr("PreserveLayoutWhenShuffling", true);
    out += bool_attr("AllowPageShuffle", true);
    out += bool_attr("OverprintBlack", true);
    out += xml_attr("PageBinding", s.page_binding);
    out += xml_attr("ColumnDirection", s.column_direction);
    out += xml_attr("Intent", s.web_intent ? "WebIntent" : "PrintIntent");
    out += bool_attr("CreatePrimaryTextFrame", s.primary_text_frame);
    out += bool_attr("ColumnGuideLocked", true);
    out += bool_attr("MasterTextFrame", s.primary_text_frame);
    out += bool_attr("SnippetImportUsesOriginalLocation", false);
    out += ">\n\t\t<Properties>\n";
    out += "\t\t\t" + property_text("ColumnGuideColor", "enumeration", "Violet") + "\n";
    out += "\t\t\t" + property_text("MarginGuideColor", "enumeration", "Magenta") + "\n";
    out += "\t\t</Properties>\n\t</DocumentPreference>";
    return out;
}

std::string margin_preference(const NewDocumentSettings& s) {
    std::string out = "\t<MarginPreference";
    out += int_attr("ColumnCount", s.columns);
    out += number_attr("ColumnGutter", s.gutter_pt);
    out += number_attr("Top", s.margin_top);
    out += number_attr("Bottom", s.margin_bottom);
    out += number_attr("Left", s.margin_inside);
    out += number_attr("Right", s.margin_outside);
    out += " ColumnDirection=\"Horizontal\" />";
    return out;
}

std::string view_preference(const NewDocumentSettings& s) {
    std::string text = template_element(1, "ViewPreference",
                                        {{"ShowNotes", "true"},
                                         {"GuideSnaptoZone", "4"},
                                         {"CursorKeyIncrement", "0.70866141732283"},
                                         {"HorizontalMeasurementUnits", "Millimeters"},
                                         {"VerticalMeasurementUnits", "Millimeters"},
                                         {"RulerOrigin", "SpreadOrigin"},
                                         {"ShowRulers", "true"},
                                         {"ShowFrameEdges", "true"},
                                         {"LineMeasurementUnits", "Points"},
                                         {"TypographicMeasurementUnits", "Points"},
                                         {"TextSizeMeasurementUnits", "Points"},
                                         {"PrintDialogMeasurementUnits", "Millimeters"},
                                         {"StrokeMeasurementUnits", "Points"},
                                         {"PointsPerInch", "72"},
                                         {"HorizontalCustomPoints", "12"},
                                         {"VerticalCustomPoints", "12"}});
    text = set_first_attr_value(std::move(text), "HorizontalMeasurementUnits", s.horizontal_units);
    return set_first_attr_value(std::move(text), "VerticalMeasurementUnits", s.vertical_units);
}

}  // namespace

std::string new_text_default_element() {
    std::string out = "\t<TextDefault";
    for (const TextAttribute& a : text_default_attributes()) {
        append_text_attribute(out, a);
    }
    out += ">\n\t\t<Properties>\n";
    out += indented_lines(text_default_property_lines(), 3);
    out += "\t\t</Properties>\n\t</TextDefault>";
    return out;
}

std::string write_new_preferences(const NewDocumentSettings& s) {
    std::string body;
    auto add = [&body](const std::string& element) {
        body += element;
        body += '\n';
    };
    for (const char* name : {"ButtonPreference", "PrintPreference", "PrintBookletOption",
                             "PrintBookletPrintPreference"}) {
        add(default_preference_xml(name));
    }
    add(page_item_default());
    add(text_preference());
    add(apply_base_fonts(new_text_default_element(), s, {}));
    add(template_element(1, "DictionaryPreference",
                         {{"Composition", "Both"},
                          {"MergeUserDictionary", "false"},
                          {"RecomposeWhenChanged", "true"}}));
    add(document_preference(s));
    add(template_element(1, "GridPreference",
                         {{"DocumentGridShown", "false"},
                          {"DocumentGridSnapto", "false"},
                          {"HorizontalGridlineDivision", "72"},
                          {"VerticalGridlineDivision", "72"},
                          {"HorizontalGridSubdivision", "8"},
                          {"VerticalGridSubdivision", "8"},
                          {"GridsInBack", "true"},
                          {"BaselineGridShown", "false"},
                          {"BaselineStart", "36"},
                          {"BaselineDivision", "12"},
                          {"BaselineViewThreshold", "75"},
                          {"BaselineGridRelativeOption", "TopOfPageOfBaselineGridRelativeOption"}},
                         {property_text("GridColor", "enumeration", "LightGray"),
                          property_text("BaselineColor", "enumeration", "LightBlue")}));
    add(template_element(1, "GuidePreference",
                         {{"GuidesInBack", "false"},
                          {"GuidesShown", "true"},
                          {"GuidesLocked", "false"},
                          {"GuidesSnapto", "true"},
                          {"RulerGuidesViewThreshold", "5"}},
                         {property_text("RulerGuidesColor", "enumeration", "Cyan")}));
    add(margin_preference(s));
    add(template_element(1, "PasteboardPreference",
                         {{"MinimumSpaceAboveAndBelow", "72"},
                          {"PasteboardMargins", "-1 72"},
                          {"MatchPreviewBackgroundToThemeColor", "false"}},
                         {property_text("PreviewBackgroundColor", "enumeration", "LightGray"),
                          property_text("BleedGuideColor", "enumeration", "Fiesta"),
                          property_text("SlugGuideColor", "enumeration", "GridBlue")}));
    add(view_preference(s));
    add(template_element(
        1, "TransparencyPreference",
        {{"BlendingSpace", "CMYK"}, {"GlobalLightAngle", "120"}, {"GlobalLightAltitude", "30"}}));
    for (const char* name :
         {"LayoutGridDataInformation", "StoryGridDataInformation", "CjkGridPreference"}) {
        add(apply_base_fonts(default_preference_xml(name), s, {}));
    }
    add(template_element(1, "LayoutAdjustmentPreference",
                         {{"EnableLayoutAdjustment", "false"},
                          {"SnapZone", "0.70866141732283"},
                          {"AllowGraphicsToResize", "true"},
                          {"AllowRulerGuidesToMove", "true"},
                          {"IgnoreRulerGuideAlignments", "false"},
                          {"IgnoreObjectOrLayerLocks", "true"}}));
    return package_part_text("Preferences", body);
}

}  // namespace idml
