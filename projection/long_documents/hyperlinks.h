#pragma once
// The document's hyperlinks, their sources and destinations and the cross-reference formats as
// plain records: read from designmap.xml and, for text anchors, from the stories. The location
// reports, cross-reference text, text variables and the hyperlink commands work on them.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

struct Hyperlink {
    std::string Self;
    std::string Name;
    std::string Source;
    std::string Destination;  // text of Properties/Destination when it names an object
    bool Visible = true;
    bool Hidden = false;
    std::string Highlight = "None";
    std::string Width = "Thin";
    std::string BorderStyle = "Solid";
    std::string BorderColor;
    std::int32_t DestinationUniqueKey = 0;
    bool file_reference = false;
};

struct HyperlinkDestination {
    std::string Self;
    std::string Name;
    // 1 URL, 2 page, 3 external page, 4 text, 5 paragraph, 0 any other element.
    std::int32_t kind = 0;
    std::string element_name;
    bool Hidden = false;
    std::int32_t DestinationUniqueKey = 0;
    std::string DestinationURL;
    std::string DestinationPage;
    std::string ViewSetting = "FitPage";
    double ViewPercentage = 0;
    std::string DocumentPath;
    std::int32_t DestinationPageIndex = 0;
    std::string story;
    std::uint64_t anchor_key = 0;
    std::int32_t story_part = -1;
};

struct HyperlinkSource {
    std::string Self;
    std::string Name;
    // 1 text, 2 page item, 3 cross-reference, 0 any other element.
    std::int32_t kind = 0;
    std::string element_name;
    bool Hidden = false;
    std::string AppliedCharacterStyle;
    std::string SourcePageItem;
    std::string AppliedFormat;
    std::string story;
    std::uint64_t anchor_key = 0;
    std::int32_t story_part = -1;
};

struct BuildingBlock {
    std::string Self;
    std::int32_t type = 0;  // building_block_type of BlockType
    std::string BlockType;
    std::string AppliedCharacterStyle;
    std::string CustomText;
    std::string AppliedDelimiter;
    bool IncludeDelimiter = false;
};

struct CrossReferenceFormat {
    std::string Self;
    std::string Name;
    std::string AppliedCharacterStyle;
    std::vector<BuildingBlock> blocks;
};

struct HyperlinkModel {
    // Each in reading order: designmap.xml first, then the stories in designmap order.
    std::vector<Hyperlink> hyperlinks;
    std::vector<HyperlinkDestination> destinations;
    std::vector<HyperlinkSource> sources;
    std::vector<CrossReferenceFormat> formats;
    std::size_t stories_scanned = 0;

    // First record with exactly that Self; null for an empty one.
    [[nodiscard]] const Hyperlink* hyperlink(const std::string& self) const;
    [[nodiscard]] const HyperlinkDestination* destination(const std::string& self) const;
    [[nodiscard]] const HyperlinkSource* source(const std::string& self) const;
    [[nodiscard]] const CrossReferenceFormat* format(const std::string& self) const;
    // The first hyperlink whose Source is that Self.
    [[nodiscard]] const Hyperlink* hyperlink_for_source(const std::string& source_self) const;
};

// Codes of the building-block types (exact names, letter case included); 0 for any other name.
enum BuildingBlockType : std::int32_t {
    kCustomStringBlock = 1,
    kFileNameBlock = 2,
    kChapterNumberBlock = 3,
    kPageNumberBlock = 4,
    kFullParagraphBlock = 5,
    kParagraphNumberBlock = 6,
    kParagraphTextBlock = 7,
    kBookmarkNameBlock = 8,
};
[[nodiscard]] std::int32_t building_block_type(const std::string& block_type);
// The value "$ID/" alone reads as empty; every other value is kept as it is.
[[nodiscard]] std::string strip_id_marker(const std::string& value);
// A decimal floating-point number at the start of the attribute's text (never under the user's
// locale); `fallback` when absent, empty, not a number, out of range or not finite.
[[nodiscard]] double double_attr(const svgscene::Node& element, const std::string& name,
                                 double fallback);

[[nodiscard]] HyperlinkModel read_hyperlinks(DocModel& model, bool scan_stories);
[[nodiscard]] HyperlinkDestination read_hyperlink_destination(const svgscene::Node& element,
                                                              const std::string& local_name);
[[nodiscard]] HyperlinkSource read_hyperlink_source(const svgscene::Node& element,
                                                    const std::string& local_name);
[[nodiscard]] CrossReferenceFormat read_cross_reference_format(const svgscene::Node& element);
// Appends the text destinations and sources found anywhere below a story element.
void scan_story_hyperlinks(const svgscene::Node& story, const std::string& story_self,
                           std::int32_t story_part, HyperlinkModel& model);

}  // namespace idml
