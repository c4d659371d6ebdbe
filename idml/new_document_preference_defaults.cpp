#include "idml/new_document_preference_defaults.h"

#include <array>
#include <vector>

#include "idml/new_document_element_text.h"

namespace idml {
namespace {

std::string rect_text(const char* name) {
    return std::string("<") + name + " Left=\"0\" Top=\"0\" Right=\"0\" Bottom=\"0\" />";
}


std::string print_preference() {
    const TemplateAttrs attrs = {
        {"PrintFile", ""}, {"Copies", "1"}, {"Collating", "false"}, {"ReverseOrder", "false"},
        {"Sequence", "All"}, {"PrintSpreads", "false"}, {"PrintMasterPages", "false"},
        {"PrintNonprinting", "false"}, {"PrintBlankPages", "false"},
        {"PrintGuidesGrids", "false"}, {"PaperOffset", "0"}, {"PaperGap", "0"},
        {"PaperTransverse", "false"}, {"PrintPageOrientation", "Portrait"},
        {"PagePosition", "UpperLeft"}, {"ScaleMode", "ScaleWidthHeight"}, {"ScaleWidth", "100"},
        {"ScaleHeight", "100"}, {"ScaleProportional", "true"}, {"Thumbnails", "false"},
        {"ThumbnailsPerPage", "K1x2"}, {"Tile", "false"}, {"TilingType", "Auto"},
        {"TilingOverlap", "108"}, {"AllPrinterMarks", "false"}, {"CropMarks", "false"},
        {"BleedMarks", "false"}, {"RegistrationMarks", "false"}, {"ColorBars", "false"},
        {"PageInformationMarks", "false"}, {"MarkLineWeight", "P25pt"}, {"MarkOffset", "6"},
        {"UseDocumentBleedToPrint", "true"}, {"BleedTop", "0"}, {"BleedBottom", "0"},
        {"BleedInside", "0"}, {"BleedOutside", "0"}, {"IncludeSlugToPrint", "false"},
        {"ColorOutput", "CompositeCMYK"}, {"TextAsBlack", "false"}, {"Trapping", "Off"},
        {"Flip", "None"}, {"Negative", "false"}, {"CompositeAngle", "45"},
        {"CompositeFrequency", "70"}, {"SimulateOverprint", "false"}, {"PrintCyan", "true"},
        {"CyanAngle", "75"}, {"CyanFrequency", "70"}, {"PrintMagenta", "true"},
        {"MagentaAngle", "15"}, {"MagentaFrequency", "70"}, {"PrintYellow", "true"},
        {"YellowAngle", "0"}, {"YellowFrequency", "70"}, {"PrintBlack", "true"},
        {"BlackAngle", "45"}, {"BlackFrequency", "70"}, {"SendImageData", "AllImageData"},
        {"FontDownloading", "Complete"}, {"DownloadPPDFonts", "true"},
        {"PostScriptLevel", "Level3"}, {"DataFormat", "Binary"}, {"SourceSpace", "UseDocument"},
        {"Intent", "AbsoluteColorimetric"}, {"OPIImageReplacement", "false"},
        {"OmitEPS", "false"}, {"OmitPDF", "false"}, {"OmitBitmaps", "false"},
        {"FlattenerPresetName", "$ID/kFlSt_MediumDefaultName"},
        {"IgnoreSpreadOverrides", "false"}, {"DeviceType", "0"}, {"PrintTo", "2"},
        {"PPDFile", "$ID/"}, {"PrintToDisk", "true"}, {"PrintRecord", "$ID/"},
        {"PrintResolution", "1200"}, {"PaperSizeSelector", "$ID/"},
        {"PaperHeightRange", "0 0"}, {"PaperWidthRange", "0 0"}, {"PaperOffsetRange", "0 0"},
        {"SeparationScreening", "$ID/"}, {"CompositeScreening", "$ID/kDefault"},
        {"SpotAngle", "45"}, {"SpotFrequency", "70"}, {"BleedChain", "false"},
        {"PreserveColorNumbers", "true"}, {"BitmapPrinting", "true"},
        {"BitmapResolution", "300"}, {"PrintLayers", "VisiblePrintableLayers"},
        {"PDFPassthrough", "false"}};
    const std::vector<std::string> props = {
        property_text("Printer", "enumeration", "PostscriptFile"), property_text("PPD", "enumeration", "DeviceIndependent"),
        property_text("PaperSize", "enumeration", "DefinedByDriver"), property_text("PaperHeight", "enumeration", "Auto"),
        property_text("PaperWidth", "enumeration", "Auto"), property_text("MarkType", "enumeration", "Default"),
        property_text("Screening", "enumeration", "Default"), property_text("Profile", "enumeration", "UseDocument"),
        property_text("CRD", "enumeration", "Default"), property_text("PageRange", "enumeration", "AllPages"),
        rect_text("PaperSizeRect"), rect_text("ImageablePaperSizeRect"),
        property_text("ActivePrinterPreset", "enumeration", "Default")};
    return template_element(1, "PrintPreference", attrs, props);
}

std::string print_booklet_print_preference() {
    const TemplateAttrs attrs = {
        {"PrinterList", ""}, {"PPDList", ""}, {"PaperSizeList", ""}, {"ScreeningList", ""},
        {"PrintFile", ""}, {"Copies", "1"}, {"Collating", "false"}, {"ReverseOrder", "false"},
        {"PrintNonprinting", "false"}, {"PrintBlankPages", "false"},
        {"PrintGuidesGrids", "false"}, {"PaperOffset", "0"}, {"PaperGap", "0"},
        {"PaperTransverse", "false"}, {"PrintPageOrientation", "Portrait"},
        {"PagePosition", "UpperLeft"}, {"ScaleMode", "ScaleWidthHeight"}, {"ScaleWidth", "100"},
        {"ScaleHeight", "100"}, {"ScaleProportional", "true"},
        {"PrintLayers", "VisiblePrintableLayers"}, {"AllPrinterMarks", "false"},
        {"CropMarks", "false"}, {"BleedMarks", "false"}, {"RegistrationMarks", "false"},
        {"ColorBars", "false"}, {"PageInformationMarks", "false"},
        {"MarkLineWeight", "P25pt"}, {"MarkOffset", "6"}, {"UseDocumentBleedToPrint", "true"},
        {"BleedTop", "0"}, {"BleedBottom", "0"}, {"BleedInside", "0"}, {"BleedOutside", "0"},
        {"BleedChain", "false"}, {"ColorOutput", "CompositeCMYK"}, {"TextAsBlack", "false"},
        {"Trapping", "Off"}, {"Flip", "None"}, {"Negative", "false"}, {"CompositeAngle", "45"},
        {"CompositeFrequency", "70"}, {"SimulateOverprint", "false"}, {"PrintCyan", "true"},
        {"CyanAngle", "75"}, {"CyanFrequency", "70"}, {"PrintMagenta", "true"},
        {"MagentaAngle", "15"}, {"MagentaFrequency", "70"}, {"PrintYellow", "true"},
        {"YellowAngle", "0"}, {"YellowFrequency", "70"}, {"PrintBlack", "true"},
        {"BlackAngle", "45"}, {"BlackFrequency", "70"}, {"SendImageData", "AllImageData"},
        {"FontDownloading", "Complete"}, {"DownloadPPDFonts", "true"},
        {"PostScriptLevel", "Level3"}, {"DataFormat", "Binary"}, {"SourceSpace", "UseDocument"},
        {"Intent", "AbsoluteColorimetric"}, {"PreserveColorNumbers", "true"},
        {"OPIImageReplacement", "false"}, {"OmitEPS", "false"}, {"OmitPDF", "false"},
        {"OmitBitmaps", "false"}, {"FlattenerPresetName", "$ID/kFlSt_MediumDefaultName"},
        {"IgnoreSpreadOverrides", "false"}, {"BitmapPrinting", "true"},
        {"BitmapResolution", "300"}, {"DeviceType", "0"}, {"PrintTo", "2"},
        {"PPDFile", "$ID/"}, {"PrintToDisk", "true"}, {"PrintRecord", "$ID/"},
        {"PrintResolution", "1200"}, {"PaperSizeSelector", "$ID/"},
        {"PaperHeightRange", "0 0"}, {"PaperWidthRange", "0 0"}, {"PaperOffsetRange", "0 0"},
        {"SeparationScreening", "$ID/"}, {"CompositeScreening", "$ID/kDefault"},
        {"SpotAngle", "45"}, {"SpotFrequency", "70"}, {"PDFPassthrough", "false"}};
    const std::vector<std::string> props = {
        property_text("Printer", "enumeration", "PostscriptFile"), property_text("PPD", "enumeration", "DeviceIndependent"),
        property_text("PaperSize", "enumeration", "DefinedByDriver"), property_text("PaperHeight", "enumeration", "Auto"),
        property_text("PaperWidth", "enumeration", "Auto"), property_text("MarkType", "enumeration", "Default"),
        property_text("Screening", "enumeration", "Default"), property_text("Profile", "enumeration", "UseDocument"),
        property_text("CRD", "enumeration", "Default"), property_text("ActivePrinterPreset", "enumeration", "Default"),
        rect_text("PaperSizeRect"), rect_text("ImageablePaperSizeRect")};
    return template_element(1, "PrintBookletPrintPreference", attrs, props);
}

std::string footnote_option() {
    const TemplateAttrs attrs = {
        {"EnableStraddling", "true"}, {"StartAt", "1"}, {"Prefix", ""}, {"Suffix", ""},
        {"FootnoteTextStyle", "ParagraphStyle/$ID/NormalParagraphStyle"},
        {"FootnoteMarkerStyle", "CharacterStyle/$ID/[No character style]"},
        {"SeparatorText", "&#x9;"}, {"SpaceBetween", "0"}, {"Spacer", "0"},
        {"FootnoteFirstBaselineOffset", "LeadingOffset"},
        {"FootnoteMinimumFirstBaselineOffset", "0"}, {"EosPlacement", "false"},
        {"NoSplitting", "false"}, {"RuleOn", "true"}, {"RuleLineWeight", "1"},
        {"RuleTint", "100"}, {"RuleGapTint", "100"}, {"RuleGapOverprint", "false"},
        {"RuleOverprint", "false"}, {"RuleLeftIndent", "0"}, {"RuleWidth", "72"},
        {"RuleOffset", "0"}, {"ContinuingRuleOn", "true"}, {"ContinuingRuleLineWeight", "1"},
        {"ContinuingRuleTint", "100"}, {"ContinuingRuleGapTint", "100"},
        {"ContinuingRuleOverprint", "false"}, {"ContinuingRuleGapOverprint", "false"},
        {"ContinuingRuleLeftIndent", "0"}, {"ContinuingRuleWidth", "288"},
        {"ContinuingRuleOffset", "0"}};
    const std::vector<std::string> props = {
        property_text("FootnoteNumberingStyle", "enumeration", "Arabic"),
        property_text("RestartNumbering", "enumeration", "DontRestart"),
        property_text("ShowPrefixSuffix", "enumeration", "NoPrefixSuffix"),
        property_text("MarkerPositioning", "enumeration", "SuperscriptMarker"),
        property_text("RuleType", "object", "StrokeStyle/$ID/Solid"), property_text("RuleColor", "object", "Color/Black"),
        property_text("RuleGapColor", "object", "Swatch/None"),
        property_text("ContinuingRuleType", "object", "StrokeStyle/$ID/Solid"),
        property_text("ContinuingRuleColor", "object", "Color/Black"),
        property_text("ContinuingRuleGapColor", "object", "Swatch/None")};
    return template_element(1, "FootnoteOption", attrs, props);
}

constexpr std::array<const char*, 41> kPreferenceOrder = {
    "ButtonPreference", "PrintPreference", "PrintBookletOption", "PrintBookletPrintPreference",
    "PageItemDefault", "FrameFittingOption", "StoryPreference", "TextFramePreference",
    "TextPreference", "TextDefault", "DictionaryPreference", "AnchoredObjectDefault",
    "AnchoredObjectSetting", "BaselineFrameGridOption", "FootnoteOption", "TextWrapPreference",
    "MojikumiUiPreference", "XMLImportPreference", "XMLExportPreference", "XMLPreference",
    "ExportForWebPreference", "IndexOptions", "IndexHeaderSetting", "TinDocumentDataObject",
    "ChapterNumberPreference", "DocumentPreference", "GridPreference", "GuidePreference",
    "MarginPreference", "PasteboardPreference", "ViewPreference", "TransparencyPreference",
    "TransparencyDefaultContainerObject", "LayoutGridDataInformation",
    "StoryGridDataInformation", "CjkGridPreference", "DataMergeOption",
    "LayoutAdjustmentPreference", "EPubExportPreference", "HTMLExportPreference",
    "EPubFixedLayoutExportPreference"};

}  // namespace

std::string default_preference_xml(const std::string& name) {
    if (name == "ButtonPreference") return template_element(1, "ButtonPreference", {{"Name", ""}}, {});
    if (name == "PrintPreference") return print_preference();
    if (name == "PrintBookletOption") {
        return template_element(1, "PrintBookletOption",
                       {{"BookletType", "TwoUpSaddleStitch"}, {"SpaceBetweenPages", "0"},
                        {"BleedBetweenPages", "0"}, {"Creep", "0"},
                        {"SignatureSize", "SignatureSize4"}, {"TopMargin", "36"},
                        {"BottomMargin", "36"}, {"LeftMargin", "36"}, {"RightMargin", "36"},
                        {"AutoAdjustMargins", "true"}, {"MarginsUniformSize", "false"},
                        {"PrintBlankPrinterSpreads", "true"}},
                       {property_text("PageRange", "enumeration", "AllPages")});
    }
    if (name == "PrintBookletPrintPreference") return print_booklet_print_preference();
    if (name == "FootnoteOption") return footnote_option();
    if (name == "ChapterNumberPreference") {
        return template_element(1, "ChapterNumberPreference",
                       {{"ChapterNumber", "1"},
                        {"ChapterNumberSource", "ContinueFromPreviousDocument"}},
                       {property_text("ChapterNumberFormat", "string", "1, 2, 3, 4...")});
    }
    if (name == "LayoutGridDataInformation") {
        return template_element(1, "LayoutGridDataInformation",
                       {{"FontStyle", "Regular"}, {"PointSize", "12"}, {"CharacterAki", "0"},
                        {"LineAki", "9"}, {"HorizontalScale", "100"}, {"VerticalScale", "100"}},
                       {property_text("AppliedFont", "string", "Minion Pro")});
    }
    if (name == "StoryGridDataInformation") {
        return template_element(1, "StoryGridDataInformation",
                       {{"FontStyle", "Regular"}, {"PointSize", "12"}, {"CharacterAki", "0"},
                        {"LineAki", "9"}, {"HorizontalScale", "100"}, {"VerticalScale", "100"},
                        {"LineAlignment", "LeftOrTopLineJustify"},
                        {"GridAlignment", "AlignEmCenter"},
                        {"CharacterAlignment", "AlignEmCenter"}, {"GridView", "GridViewEnum"},
                        {"CharacterCountLocation", "BottomAlign"},
                        {"CharacterCountSize", "9.21259842519685"}},
                       {property_text("AppliedFont", "string", "Minion Pro")});
    }
    if (name == "CjkGridPreference") {
        return template_element(1, "CjkGridPreference",
                       {{"ShowAllLayoutGrids", "false"}, {"ShowAllFrameGrids", "true"},
                        {"MinimumScale", "50"}, {"SnapToLayoutGrid", "false"},
                        {"ColorEveryNthCell", "10"}, {"SingleLineColorMode", "true"},
                        {"ICFMode", "false"}, {"UseCircularCells", "false"},
                        {"ShowCharacterCount", "true"}},
                       {property_text("LayoutGridColorIndex", "enumeration", "GridGreen")});
    }
    return {};
}

std::int32_t preference_order_index(const std::string& name) {
    for (std::size_t i = 0; i < kPreferenceOrder.size(); ++i) {
        if (name == kPreferenceOrder[i]) return static_cast<std::int32_t>(i);
    }
    return -1;
}

}  // namespace idml
