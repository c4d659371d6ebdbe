#include "idml/model/object_style_categories.h"

#include <array>
#include <string_view>

namespace idml {

namespace {

constexpr std::array<const char*, 18> kSwitches = {
    "EnableFill",
    "EnableStroke",
    "EnableStrokeAndCornerOptions",
    "EnableParagraphStyle",
    "EnableTextFrameGeneralOptions",
    "EnableTextFrameBaselineOptions",
    "EnableTextFrameAutoSizingOptions",
    "EnableTextFrameColumnRuleOptions",
    "EnableTextFrameFootnoteOptions",
    "EnableStoryOptions",
    "EnableTextWrapAndOthers",
    "EnableAnchoredObjectOptions",
    "EnableFrameFittingOptions",
    "EnableTransformAttributes",
    "EnableExportTagging",
    "EnableObjectExportAltTextOptions",
    "EnableObjectExportTaggedPdfOptions",
    "EnableObjectExportEpubOptions",
};

struct StyleAttrRow {
    const char* name;
    ObjectStyleCategory category;
};

constexpr std::array<StyleAttrRow, 34> kStyleAttrs = {{
    {"FillColor", 1},
    {"FillTint", 1},
    {"OverprintFill", 1},
    {"StrokeColor", 2},
    {"StrokeTint", 2},
    {"StrokeWeight", 2},
    {"OverprintStroke", 2},
    {"GapColor", 2},
    {"GapTint", 2},
    {"OverprintGap", 2},
    {"StrokeType", 3},
    {"StrokeAlignment", 3},
    {"MiterLimit", 3},
    {"EndCap", 3},
    {"EndJoin", 3},
    {"LeftLineEnd", 3},
    {"RightLineEnd", 3},
    {"ArrowHeadAlignment", 3},
    {"LeftArrowHeadScale", 3},
    {"RightArrowHeadScale", 3},
    {"CornerOption", 3},
    {"CornerRadius", 3},
    {"TopLeftCornerOption", 3},
    {"TopLeftCornerRadius", 3},
    {"TopRightCornerOption", 3},
    {"TopRightCornerRadius", 3},
    {"BottomLeftCornerOption", 3},
    {"BottomLeftCornerRadius", 3},
    {"BottomRightCornerOption", 3},
    {"BottomRightCornerRadius", 3},
    {"AppliedParagraphStyle", 4},
    {"ApplyNextParagraphStyle", 4},
    {"EmitCss", 15},
    {"IncludeClass", 15},
}};

struct ElementAttrRow {
    const char* element;
    const char* attribute;  // empty: the element's own row
    ObjectStyleCategory category;
};

constexpr std::array<ElementAttrRow, 39> kElementAttrs = {{
    {"TextFramePreference", "FirstBaselineOffset", 6},
    {"TextFramePreference", "MinimumFirstBaselineOffset", 6},
    {"TextFramePreference", "AutoSizingType", 7},
    {"TextFramePreference", "AutoSizingReferencePoint", 7},
    {"TextFramePreference", "UseMinimumHeightForAutoSizing", 7},
    {"TextFramePreference", "MinimumHeightForAutoSizing", 7},
    {"TextFramePreference", "UseMinimumWidthForAutoSizing", 7},
    {"TextFramePreference", "MinimumWidthForAutoSizing", 7},
    {"TextFramePreference", "UseNoLineBreaksForAutoSizing", 7},
    {"TextFramePreference", "ColumnRuleOverride", 8},
    {"TextFramePreference", "ColumnRuleOffset", 8},
    {"TextFramePreference", "ColumnRuleTopInset", 8},
    {"TextFramePreference", "ColumnRuleBottomInset", 8},
    {"TextFramePreference", "ColumnRuleInsetChainOverride", 8},
    {"TextFramePreference", "ColumnRuleStrokeWidth", 8},
    {"TextFramePreference", "ColumnRuleStrokeColor", 8},
    {"TextFramePreference", "ColumnRuleStrokeType", 8},
    {"TextFramePreference", "ColumnRuleStrokeTint", 8},
    {"TextFramePreference", "ColumnRuleOverprintOverride", 8},
    {"TextFramePreference", "FootnotesEnableOverrides", 9},
    {"TextFramePreference", "FootnotesSpanAcrossColumns", 9},
    {"TextFramePreference", "FootnotesMinimumSpacing", 9},
    {"TextFramePreference", "FootnotesSpaceBetween", 9},
    {"TextFramePreference", "", 5},
    {"ObjectExportOption", "AltTextSourceType", 16},
    {"ObjectExportOption", "CustomAltText", 16},
    {"ObjectExportOption", "ActualTextSourceType", 17},
    {"ObjectExportOption", "CustomActualText", 17},
    {"ObjectExportOption", "ApplyTagType", 17},
    {"ObjectExportOption", "", 18},
    {"StyleExportTagMap", "", 15},
    {"ObjectStyleExportTagMap", "", 15},
    {"BaselineFrameGridOption", "", 6},
    {"TextFrameFootnoteOptionsObject", "", 9},
    {"TextWrapPreference", "", 11},
    {"AnchoredObjectSetting", "", 12},
    {"StoryPreference", "", 10},
    {"FrameFittingOption", "", 13},
    {"TransformAttributeOption", "", 14},
}};

}  // namespace

std::string category_enable_attr(ObjectStyleCategory category) {
    if (category < 1 || category > 18) return {};
    return kSwitches[static_cast<std::size_t>(category - 1)];
}

std::int32_t category_state(const svgscene::Node& style, ObjectStyleCategory category) {
    if (category < 1 || category > 18) return 2;
    const svgscene::AttrValue v = style.attr_opt(kSwitches[static_cast<std::size_t>(category - 1)]);
    if (!v.present) return 0;
    return v.value == "true" ? 2 : 1;
}

ObjectStyleCategory attr_category(const std::string& attribute) {
    for (const StyleAttrRow& row : kStyleAttrs) {
        if (attribute == row.name) return row.category;
    }
    return 0;
}

ObjectStyleCategory element_attr_category(const std::string& element,
                                          const std::string& attribute) {
    ObjectStyleCategory own = 0;
    for (const ElementAttrRow& row : kElementAttrs) {
        if (element != row.element) continue;
        if (*row.attribute == '\0') {
            own = row.category;
        } else if (!attribute.empty() && attribute == row.attribute) {
            return row.category;
        }
    }
    return own;
}

const ExportKeyPairs& export_map_keys(const std::string& element) {
    static const ExportKeyPairs tag_maps = {{"ExportType", "EPUB"}, {"ExportType", "PDF"}};
    static const ExportKeyPairs none;
    if (element == "ObjectStyleExportTagMap" || element == "StyleExportTagMap") return tag_maps;
    return none;
}

}  // namespace idml
