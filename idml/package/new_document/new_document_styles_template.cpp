#include "idml/package/new_document/new_document_styles_template.h"

#include <string_view>
#include <vector>

#include "idml/package/new_document/new_document_element_text.h"
#include "idml/package/new_document/new_document_part_text.h"
#include "idml/package/new_document/new_document_text_defaults.h"

namespace idml {
namespace {

std::string no_paragraph_style() {
    std::string out =
        "\t\t<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" "
        "Name=\"$ID/[No paragraph style]\" Imported=\"false\" SplitDocument=\"false\" "
        "EmitCss=\"true\" StyleUniqueId=\"$ID/\" IncludeClass=\"true\" "
        "ExtendedKeyboardShortcut=\"0 0 0\" EmptyNestedStyles=\"true\" EmptyLineStyles=\"true\" "
        "EmptyGrepStyles=\"true\" FillColor=\"Color/Black\" FontStyle=\"Regular\"";
    // The style carries every formatting attribute of the text defaults; the references to
    // styles and grids make no sense on the root style itself.
    for (const TextAttribute& a : text_default_attributes()) {
        const std::string_view name = a.name;
        if (name == "AppliedParagraphStyle" || name == "AppliedCharacterStyle" ||
            name == "AppliedNamedGrid" || name == "FillColor" || name == "FontStyle") {
            continue;
        }
        append_text_attribute(out, a);
    }
    out += ">\n\t\t\t<Properties>\n";
    out += indented_lines(text_default_property_lines(), 4);
    out += "\t\t\t</Properties>\n\t\t</ParagraphStyle>";
    return out;
}

std::string derived_paragraph_style(std::string_view self, std::string_view name,
                                    std::string_view next, std::string_view unique_id,
                                    std::string_view based_on, const TemplateAttrs& own) {
    TemplateAttrs attrs = {{"Self", self},
                           {"Name", name},
                           {"Imported", "false"},
                           {"NextStyle", next},
                           {"SplitDocument", "false"},
                           {"EmitCss", "true"},
                           {"StyleUniqueId", unique_id},
                           {"IncludeClass", "true"},
                           {"ExtendedKeyboardShortcut", "0 0 0"},
                           {"EmptyNestedStyles", "true"},
                           {"EmptyLineStyles", "true"},
                           {"EmptyGrepStyles", "true"},
                           {"KeyboardShortcut", "0 0"}};
    attrs.insert(attrs.end(), own.begin(), own.end());
    return template_element(2, "ParagraphStyle", attrs,
                            {property_text("BasedOn", "string", based_on),
                             property_text("PreviewColor", "enumeration", "Nothing")});
}

std::string table_style_none() {
    const TemplateAttrs attrs = {{"Self", "TableStyle/$ID/[No table style]"},
                                 {"GraphicLeftInset", "0"},
                                 {"GraphicTopInset", "0"},
                                 {"GraphicRightInset", "0"},
                                 {"GraphicBottomInset", "0"},
                                 {"ClipContentToGraphicCell", "false"},
                                 {"TextTopInset", "4"},
                                 {"TextLeftInset", "4"},
                                 {"TextBottomInset", "4"},
                                 {"TextRightInset", "4"},
                                 {"ClipContentToTextCell", "false"},
                                 {"Name", "$ID/[No table style]"},
                                 {"StrokeOrder", "BestJoins"},
                                 {"TopBorderStrokeWeight", "1"},
                                 {"TopBorderStrokeType", "StrokeStyle/$ID/Solid"},
                                 {"TopBorderStrokeColor", "Color/Black"},
                                 {"TopBorderStrokeTint", "100"},
                                 {"TopBorderStrokeOverprint", "false"},
                                 {"TopBorderStrokeGapColor", "Color/Paper"},
                                 {"TopBorderStrokeGapTint", "100"},
                                 {"TopBorderStrokeGapOverprint", "false"},
                                 {"LeftBorderStrokeWeight", "1"},
                                 {"LeftBorderStrokeType", "StrokeStyle/$ID/Solid"},
                                 {"LeftBorderStrokeColor", "Color/Black"},
                                 {"LeftBorderStrokeTint", "100"},
                                 {"LeftBorderStrokeOverprint", "false"},
                                 {"LeftBorderStrokeGapColor", "Color/Paper"},
                                 {"LeftBorderStrokeGapTint", "100"},
                                 {"LeftBorderStrokeGapOverprint", "false"},
                                 {"BottomBorderStrokeWeight", "1"},
                                 {"BottomBorderStrokeType", "StrokeStyle/$ID/Solid"},
                                 {"BottomBorderStrokeColor", "Color/Black"},
                                 {"BottomBorderStrokeTint", "100"},
                                 {"BottomBorderStrokeOverprint", "false"},
                                 {"BottomBorderStrokeGapColor", "Color/Paper"},
                                 {"BottomBorderStrokeGapTint", "100"},
                                 {"BottomBorderStrokeGapOverprint", "false"},
                                 {"RightBorderStrokeWeight", "1"},
                                 {"RightBorderStrokeType", "StrokeStyle/$ID/Solid"},
                                 {"RightBorderStrokeColor", "Color/Black"},
                                 {"RightBorderStrokeTint", "100"},
                                 {"RightBorderStrokeOverprint", "false"},
                                 {"RightBorderStrokeGapColor", "Color/Paper"},
                                 {"RightBorderStrokeGapTint", "100"},
                                 {"RightBorderStrokeGapOverprint", "false"},
                                 {"SpaceBefore", "4"},
                                 {"SpaceAfter", "-4"},
                                 {"SkipFirstAlternatingStrokeRows", "0"},
                                 {"SkipLastAlternatingStrokeRows", "0"},
                                 {"StartRowStrokeCount", "0"},
                                 {"StartRowStrokeColor", "Color/Black"},
                                 {"StartRowStrokeWeight", "1"},
                                 {"StartRowStrokeType", "StrokeStyle/$ID/Solid"},
                                 {"StartRowStrokeTint", "100"},
                                 {"StartRowStrokeGapOverprint", "false"},
                                 {"StartRowStrokeGapColor", "Color/Paper"},
                                 {"StartRowStrokeGapTint", "100"},
                                 {"StartRowStrokeOverprint", "false"},
                                 {"EndRowStrokeCount", "0"},
                                 {"EndRowStrokeColor", "Color/Black"},
                                 {"EndRowStrokeWeight", "0.25"},
                                 {"EndRowStrokeType", "StrokeStyle/$ID/Solid"},
                                 {"EndRowStrokeTint", "100"},
                                 {"EndRowStrokeOverprint", "false"},
                                 {"EndRowStrokeGapColor", "Color/Paper"},
                                 {"EndRowStrokeGapTint", "100"},
                                 {"EndRowStrokeGapOverprint", "false"},
                                 {"SkipFirstAlternatingStrokeColumns", "0"},
                                 {"SkipLastAlternatingStrokeColumns", "0"},
                                 {"StartColumnStrokeCount", "0"},
                                 {"StartColumnStrokeColor", "Color/Black"},
                                 {"StartColumnStrokeWeight", "1"},
                                 {"StartColumnStrokeType", "StrokeStyle/$ID/Solid"},
                                 {"StartColumnStrokeTint", "100"},
                                 {"StartColumnStrokeOverprint", "false"},
                                 {"StartColumnStrokeGapColor", "Color/Paper"},
                                 {"StartColumnStrokeGapTint", "100"},
                                 {"StartColumnStrokeGapOverprint", "false"},
                                 {"EndColumnStrokeCount", "0"},
                                 {"EndColumnStrokeColor", "Color/Black"},
                                 {"EndColumnStrokeWeight", "0.25"},
                                 {"EndColumnLineStyle", "StrokeStyle/$ID/Solid"},
                                 {"EndColumnStrokeTint", "100"},
                                 {"EndColumnStrokeOverprint", "false"},
                                 {"EndColumnStrokeGapColor", "Color/Paper"},
                                 {"EndColumnStrokeGapTint", "100"},
                                 {"EndColumnStrokeGapOverprint", "false"},
                                 {"ColumnFillsPriority", "false"},
                                 {"SkipFirstAlternatingFillRows", "0"},
                                 {"SkipLastAlternatingFillRows", "0"},
                                 {"StartRowFillColor", "Color/Black"},
                                 {"StartRowFillCount", "0"},
                                 {"StartRowFillTint", "20"},
                                 {"StartRowFillOverprint", "false"},
                                 {"EndRowFillCount", "0"},
                                 {"EndRowFillColor", "Swatch/None"},
                                 {"EndRowFillTint", "100"},
                                 {"EndRowFillOverprint", "false"},
                                 {"SkipFirstAlternatingFillColumns", "0"},
                                 {"SkipLastAlternatingFillColumns", "0"},
                                 {"StartColumnFillCount", "0"},
                                 {"StartColumnFillColor", "Color/Black"},
                                 {"StartColumnFillTint", "20"},
                                 {"StartColumnFillOverprint", "false"},
                                 {"EndColumnFillCount", "0"},
                                 {"EndColumnFillColor", "Swatch/None"},
                                 {"EndColumnFillTint", "100"},
                                 {"EndColumnFillOverprint", "false"},
                                 {"HeaderRegionSameAsBodyRegion", "true"},
                                 {"FooterRegionSameAsBodyRegion", "true"},
                                 {"LeftColumnRegionSameAsBodyRegion", "true"},
                                 {"RightColumnRegionSameAsBodyRegion", "true"},
                                 {"HeaderRegionCellStyle", "n"},
                                 {"FooterRegionCellStyle", "n"},
                                 {"LeftColumnRegionCellStyle", "n"},
                                 {"RightColumnRegionCellStyle", "n"},
                                 {"BodyRegionCellStyle", "CellStyle/$ID/[None]"}};
    return template_element(2, "TableStyle", attrs);
}

// How a style's StoryPreference differs from the plain text-frame one.
struct StoryLook {
    std::string_view frame_type = "TextFrameType";
    std::string_view orientation = "Horizontal";
    std::string_view direction = "LeftToRightDirection";
};

enum class ObjectStyleKind { None, GraphicsFrame, TextFrame, Grid };

// The children every object style holds, at three tabs, each ended by a line feed.
std::string object_style_children(const StoryLook& story, bool with_effects) {
    std::string out;
    out +=
        "\t\t\t<TransformAttributeOption TransformAttrLeftReference=\"PageEdgeReference\" "
        "TransformAttrTopReference=\"PageEdgeReference\" "
        "TransformAttrRefAnchorPoint=\"TopLeftAnchor\" />\n";
    out += template_element(
               3, "ObjectExportOption",
               {{"AltTextSourceType", "SourceXMLStructure"},
                {"ActualTextSourceType", "SourceXMLStructure"},
                {"CustomAltText", "$ID/"},
                {"CustomActualText", "$ID/"},
                {"ApplyTagType", "TagFromStructure"},
                {"ImageConversionType", "JPEG"},
                {"ImageExportResolution", "Ppi300"},
                {"GIFOptionsPalette", "AdaptivePalette"},
                {"GIFOptionsInterlaced", "true"},
                {"JPEGOptionsQuality", "High"},
                {"JPEGOptionsFormat", "BaselineEncoding"},
                {"ImageAlignment", "AlignLeft"},
                {"ImageSpaceBefore", "0"},
                {"ImageSpaceAfter", "0"},
                {"UseImagePageBreak", "false"},
                {"ImagePageBreak", "PageBreakBefore"},
                {"CustomImageAlignment", "false"},
                {"SpaceUnit", "CssPixel"},
                {"CustomLayout", "false"},
                {"CustomLayoutType", "AlignmentAndSpacing"},
                {"EpubType", "$ID/"},
                {"SizeType", "DefaultSize"},
                {"CustomSize", "$ID/"},
                {"PreserveAppearanceFromLayout", "PreserveAppearanceDefault"}},
               {"<AltMetadataProperty NamespacePrefix=\"$ID/\" PropertyPath=\"$ID/\" />",
                "<ActualMetadataProperty NamespacePrefix=\"$ID/\" PropertyPath=\"$ID/\" />"}) +
           "\n";
    out += template_element(3, "TextFramePreference",
                            {{"FootnotesEnableOverrides", "false"},
                             {"FootnotesSpanAcrossColumns", "false"},
                             {"FootnotesMinimumSpacing", "12"},
                             {"FootnotesSpaceBetween", "6"},
                             {"TextColumnCount", "1"},
                             {"TextColumnGutter", "12"},
                             {"TextColumnFixedWidth", "144"},
                             {"UseFixedColumnWidth", "false"},
                             {"FirstBaselineOffset", "AscentOffset"},
                             {"MinimumFirstBaselineOffset", "0"},
                             {"VerticalJustification", "TopAlign"},
                             {"VerticalThreshold", "0"},
                             {"IgnoreWrap", "false"},
                             {"VerticalBalanceColumns", "false"},
                             {"UseFlexibleColumnWidth", "false"},
                             {"TextColumnMaxWidth", "0"},
                             {"AutoSizingType", "Off"},
                             {"AutoSizingReferencePoint", "CenterPoint"},
                             {"UseMinimumHeightForAutoSizing", "false"},
                             {"MinimumHeightForAutoSizing", "0"},
                             {"UseMinimumWidthForAutoSizing", "false"},
                             {"MinimumWidthForAutoSizing", "0"},
                             {"UseNoLineBreaksForAutoSizing", "false"},
                             {"ColumnRuleOverride", "false"},
                             {"ColumnRuleOffset", "0"},
                             {"ColumnRuleTopInset", "0"},
                             {"ColumnRuleInsetChainOverride", "true"},
                             {"ColumnRuleBottomInset", "0"},
                             {"ColumnRuleStrokeWidth", "1"},
                             {"ColumnRuleStrokeColor", "Color/Black"},
                             {"ColumnRuleStrokeType", "StrokeStyle/$ID/Solid"},
                             {"ColumnRuleStrokeTint", "100"},
                             {"ColumnRuleOverprintOverride", "false"}},
                            {"<InsetSpacing type=\"list\">\n"
                             "\t<ListItem type=\"unit\">0</ListItem>\n"
                             "\t<ListItem type=\"unit\">0</ListItem>\n"
                             "\t<ListItem type=\"unit\">0</ListItem>\n"
                             "\t<ListItem type=\"unit\">0</ListItem>\n"
                             "</InsetSpacing>"}) +
           "\n";
    out += template_element(3, "BaselineFrameGridOption",
                            {{"UseCustomBaselineFrameGrid", "false"},
                             {"StartingOffsetForBaselineFrameGrid", "0"},
                             {"BaselineFrameGridRelativeOption", "TopOfInset"},
                             {"BaselineFrameGridIncrement", "12"}},
                            {property_text("BaselineFrameGridColor", "enumeration", "LightBlue")}) +
           "\n";
    out +=
        "\t\t\t<AnchoredObjectSetting AnchoredPosition=\"InlinePosition\" "
        "SpineRelative=\"false\" LockPosition=\"false\" PinPosition=\"true\" "
        "AnchorPoint=\"BottomRightAnchor\" HorizontalAlignment=\"LeftAlign\" "
        "HorizontalReferencePoint=\"TextFrame\" VerticalAlignment=\"BottomAlign\" "
        "VerticalReferencePoint=\"LineBaseline\" AnchorXoffset=\"0\" AnchorYoffset=\"0\" "
        "AnchorSpaceAbove=\"0\" />\n";
    out +=
        "\t\t\t<TextWrapPreference Inverse=\"false\" ApplyToMasterPageOnly=\"false\" "
        "TextWrapSide=\"BothSides\" TextWrapMode=\"None\">\n"
        "\t\t\t\t<Properties>\n"
        "\t\t\t\t\t<TextWrapOffset Top=\"0\" Left=\"0\" Bottom=\"0\" Right=\"0\" />\n"
        "\t\t\t\t</Properties>\n"
        "\t\t\t\t<ContourOption ContourType=\"SameAsClipping\" IncludeInsideEdges=\"false\" "
        "ContourPathName=\"$ID/\" />\n"
        "\t\t\t</TextWrapPreference>\n";
    out += template_element(3, "StoryPreference",
                            {{"OpticalMarginAlignment", "false"},
                             {"OpticalMarginSize", "12"},
                             {"FrameType", story.frame_type},
                             {"StoryOrientation", story.orientation},
                             {"StoryDirection", story.direction}}) +
           "\n";
    out +=
        "\t\t\t<FrameFittingOption AutoFit=\"false\" LeftCrop=\"0\" TopCrop=\"0\" "
        "RightCrop=\"0\" BottomCrop=\"0\" FittingOnEmptyFrame=\"None\" "
        "FittingAlignment=\"CenterAnchor\" />\n";
    if (with_effects) {
        for (const char* category :
             {"ObjectStyleObjectEffectsCategorySettings",
              "ObjectStyleStrokeEffectsCategorySettings", "ObjectStyleFillEffectsCategorySettings",
              "ObjectStyleContentEffectsCategorySettings"}) {
            out += template_element(3, category,
                                    {{"EnableTransparency", "true"},
                                     {"EnableDropShadow", "true"},
                                     {"EnableFeather", "true"},
                                     {"EnableInnerShadow", "true"},
                                     {"EnableOuterGlow", "true"},
                                     {"EnableInnerGlow", "true"},
                                     {"EnableBevelEmboss", "true"},
                                     {"EnableSatin", "true"},
                                     {"EnableDirectionalFeather", "true"},
                                     {"EnableGradientFeather", "true"}}) +
                   "\n";
        }
    }
    out +=
        "\t\t\t<TextFrameFootnoteOptionsObject EnableOverrides=\"false\" "
        "SpanFootnotesAcross=\"false\" MinimumSpacingOption=\"12\" "
        "SpaceBetweenFootnotes=\"6\" />\n";
    return out;
}

std::string object_style(ObjectStyleKind kind) {
    std::string_view self = "ObjectStyle/$ID/[None]";
    std::string_view name = "$ID/[None]";
    std::string_view paragraph_style = "ParagraphStyle/$ID/[No paragraph style]";
    std::string_view stroke_weight = "0";
    std::string_view stroke_color = "Swatch/None";
    StoryLook story;
    switch (kind) {
        case ObjectStyleKind::None:
            break;
        case ObjectStyleKind::GraphicsFrame:
            self = "ObjectStyle/$ID/[Normal Graphics Frame]";
            name = "$ID/[Normal Graphics Frame]";
            stroke_weight = "1";
            stroke_color = "Color/Black";
            story = {"Unknown", "Unknown", "UnknownDirection"};
            break;
        case ObjectStyleKind::TextFrame:
            self = "ObjectStyle/$ID/[Normal Text Frame]";
            name = "$ID/[Normal Text Frame]";
            paragraph_style = "ParagraphStyle/$ID/NormalParagraphStyle";
            story.orientation = "Unknown";
            break;
        case ObjectStyleKind::Grid:
            self = "ObjectStyle/$ID/[Normal Grid]";
            name = "$ID/[Normal Grid]";
            paragraph_style = "ParagraphStyle/$ID/NormalParagraphStyle";
            story.orientation = "Unknown";
            story.frame_type = "FrameGridType";
            break;
    }
    TemplateAttrs attrs = {{"Self", self}};
    if (kind != ObjectStyleKind::None) {
        const bool text = kind != ObjectStyleKind::GraphicsFrame;
        const bool grid = kind == ObjectStyleKind::Grid;
        auto flag = [](bool on) -> std::string_view { return on ? "true" : "false"; };
        const TemplateAttrs enabling = {{"EnableFill", "true"},
                                        {"EnableStroke", "true"},
                                        {"EnableParagraphStyle", "false"},
                                        {"EnableTextFrameGeneralOptions", flag(text)},
                                        {"EnableTextFrameBaselineOptions", flag(text)},
                                        {"EnableStoryOptions", flag(grid)},
                                        {"EnableTextWrapAndOthers", "false"},
                                        {"EnableAnchoredObjectOptions", "false"},
                                        {"EnableFrameFittingOptions", "false"},
                                        {"EnableStrokeAndCornerOptions", "true"},
                                        {"EnableTextFrameAutoSizingOptions", flag(text)},
                                        {"EnableTextFrameColumnRuleOptions", flag(text)},
                                        {"EnableTextFrameFootnoteOptions", flag(text)},
                                        {"EnableTransformAttributes", "false"},
                                        {"EnableExportTagging", "false"},
                                        {"EnableObjectExportAltTextOptions", "false"},
                                        {"EnableObjectExportTaggedPdfOptions", "false"},
                                        {"EnableObjectExportEpubOptions", "false"}};
        attrs.insert(attrs.end(), enabling.begin(), enabling.end());
    }
    const TemplateAttrs look = {{"TopLeftCornerOption", "None"},
                                {"TopRightCornerOption", "None"},
                                {"BottomLeftCornerOption", "None"},
                                {"BottomRightCornerOption", "None"},
                                {"TopLeftCornerRadius", "12"},
                                {"TopRightCornerRadius", "12"},
                                {"BottomLeftCornerRadius", "12"},
                                {"BottomRightCornerRadius", "12"},
                                {"EmitCss", "true"},
                                {"IncludeClass", "true"},
                                {"Name", name},
                                {"AppliedParagraphStyle", paragraph_style},
                                {"CornerRadius", "12"},
                                {"FillColor", "Swatch/None"},
                                {"FillTint", "-1"},
                                {"StrokeWeight", stroke_weight},
                                {"MiterLimit", "4"},
                                {"EndCap", "ButtEndCap"},
                                {"EndJoin", "MiterEndJoin"},
                                {"StrokeType", "StrokeStyle/$ID/Solid"},
                                {"LeftLineEnd", "None"},
                                {"RightLineEnd", "None"},
                                {"StrokeColor", stroke_color},
                                {"StrokeTint", "-1"},
                                {"GapColor", "Swatch/None"},
                                {"GapTint", "-1"},
                                {"StrokeAlignment", "CenterAlignment"},
                                {"Nonprinting", "false"},
                                {"GradientFillAngle", "0"},
                                {"GradientStrokeAngle", "0"},
                                {"AppliedNamedGrid", "n"},
                                {"CornerOption", "None"},
                                {"ArrowHeadAlignment", "InsidePath"},
                                {"LeftArrowHeadScale", "100"},
                                {"RightArrowHeadScale", "100"}};
    attrs.insert(attrs.end(), look.begin(), look.end());
    if (kind != ObjectStyleKind::None) {
        attrs.insert(attrs.end(), {{"KeyboardShortcut", "0 0"},
                                   {"ExtendedKeyboardShortcut", "0 0 0"},
                                   {"ApplyNextParagraphStyle", "false"}});
    }
    if (kind == ObjectStyleKind::GraphicsFrame) attrs.push_back({"OverprintStroke", "false"});

    std::string out = "\t\t<ObjectStyle" + template_attrs_text(attrs) + ">\n";
    if (kind != ObjectStyleKind::None) {
        out += "\t\t\t<Properties>\n\t\t\t\t" + property_text("BasedOn", "string", "$ID/[None]") +
               "\n\t\t\t</Properties>\n";
    }
    out += object_style_children(story, kind != ObjectStyleKind::None);
    out += "\t\t</ObjectStyle>";
    return out;
}

std::string trap_preset(std::string_view self, std::string_view name) {
    return template_element(1, "TrapPreset",
                            {{"Self", self},
                             {"Name", name},
                             {"DefaultTrapWidth", "0.25"},
                             {"BlackWidth", "0.5"},
                             {"TrapJoin", "MiterEndJoin"},
                             {"TrapEnd", "MiterTrapEnds"},
                             {"ObjectsToImages", "true"},
                             {"ImagesToImages", "true"},
                             {"InternalImages", "false"},
                             {"OneBitImages", "true"},
                             {"ImagePlacement", "CenterEdges"},
                             {"StepThreshold", "10"},
                             {"BlackColorThreshold", "100"},
                             {"BlackDensity", "1.6"},
                             {"SlidingTrapThreshold", "70"},
                             {"ColorReduction", "100"}});
}

std::string build_styles_template() {
    std::vector<std::string> lines;
    lines.push_back("\t<RootCharacterStyleGroup Self=\"u7f\">");
    lines.push_back(template_element(2, "CharacterStyle",
                                     {{"Self", "CharacterStyle/$ID/[No character style]"},
                                      {"Imported", "false"},
                                      {"SplitDocument", "false"},
                                      {"EmitCss", "true"},
                                      {"StyleUniqueId", "$ID/"},
                                      {"IncludeClass", "true"},
                                      {"ExtendedKeyboardShortcut", "0 0 0"},
                                      {"Name", "$ID/[No character style]"}}));
    lines.push_back("\t</RootCharacterStyleGroup>");
    lines.push_back("\t<RootParagraphStyleGroup Self=\"u7e\">");
    lines.push_back(no_paragraph_style());
    lines.push_back(derived_paragraph_style(
        "ParagraphStyle/$ID/NormalParagraphStyle", "$ID/NormalParagraphStyle",
        "ParagraphStyle/$ID/NormalParagraphStyle", "771888e2-944e-42ec-89d5-874cd945e62b",
        "$ID/[No paragraph style]", {}));
    lines.push_back(derived_paragraph_style(
        "ParagraphStyle/Chapter Title", "Chapter Title", "ParagraphStyle/Body Text",
        "c04a5261-0001-4a51-9c10-000000000001", "$ID/NormalParagraphStyle",
        {{"PointSize", "24"},
         {"SpaceAfter", "18"},
         {"StartParagraph", "NextOddPage"},
         {"Justification", "LeftAlign"}}));
    lines.push_back(
        derived_paragraph_style("ParagraphStyle/Body Text", "Body Text", "ParagraphStyle/Body Text",
                                "c04a5261-0002-4a51-9c10-000000000002", "$ID/NormalParagraphStyle",
                                {{"FirstLineIndent", "12"}}));
    lines.push_back(derived_paragraph_style(
        "ParagraphStyle/TOC Entry", "TOC Entry", "ParagraphStyle/TOC Entry",
        "c04a5261-0003-4a51-9c10-000000000003", "$ID/NormalParagraphStyle", {}));
    lines.push_back("\t</RootParagraphStyleGroup>");
    lines.push_back(template_element(1, "TOCStyle",
                                     {{"Self", "TOCStyle/$ID/DefaultTOCStyleName"},
                                      {"TitleStyle", "ParagraphStyle/$ID/[No paragraph style]"},
                                      {"Title", "Contents"},
                                      {"Name", "$ID/DefaultTOCStyleName"},
                                      {"RunIn", "false"},
                                      {"IncludeHidden", "false"},
                                      {"IncludeBookDocuments", "false"},
                                      {"CreateBookmarks", "true"},
                                      {"SetStoryDirection", "Horizontal"},
                                      {"NumberedParagraphs", "IncludeFullParagraph"},
                                      {"MakeAnchor", "false"},
                                      {"RemoveForcedLineBreak", "false"}}));
    lines.push_back("\t<RootCellStyleGroup Self=\"u8e\">");
    lines.push_back(
        template_element(2, "CellStyle",
                         {{"Self", "CellStyle/$ID/[None]"},
                          {"AppliedParagraphStyle", "ParagraphStyle/$ID/[No paragraph style]"},
                          {"Name", "$ID/[None]"}}));
    lines.push_back("\t</RootCellStyleGroup>");
    lines.push_back("\t<RootTableStyleGroup Self=\"u90\">");
    lines.push_back(table_style_none());
    lines.push_back(template_element(2, "TableStyle",
                                     {{"Self", "TableStyle/$ID/[Basic Table]"},
                                      {"ExtendedKeyboardShortcut", "0 0 0"},
                                      {"Name", "$ID/[Basic Table]"},
                                      {"KeyboardShortcut", "0 0"}},
                                     {property_text("BasedOn", "string", "$ID/[No table style]")}));
    lines.push_back("\t</RootTableStyleGroup>");
    lines.push_back("\t<RootObjectStyleGroup Self=\"u99\">");
    for (ObjectStyleKind kind : {ObjectStyleKind::None, ObjectStyleKind::GraphicsFrame,
                                 ObjectStyleKind::TextFrame, ObjectStyleKind::Grid}) {
        lines.push_back(object_style(kind));
    }
    lines.push_back("\t</RootObjectStyleGroup>");
    lines.push_back(trap_preset("TrapPreset/$ID/k[No Trap Preset]", "$ID/k[No Trap Preset]"));
    lines.push_back(
        trap_preset("TrapPreset/$ID/kDefaultTrapStyleName", "$ID/kDefaultTrapStyleName"));
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    return package_part_text("Styles", body);
}

}  // namespace

const std::string& new_styles_template() {
    static const std::string text = build_styles_template();
    return text;
}

}  // namespace idml
