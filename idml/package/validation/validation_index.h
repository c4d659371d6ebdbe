#pragma once
// The per-run index of a package validation: every Self with its first owner, the references,
// text-frame threads, page counts, font uses and topics of the Parsed parts, and the paths of the
// parts. Built afresh by each validation run and read by its checks; it borrows nothing.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "idml/package/validation/package_validation.h"
#include "svgscene/core/node.h"

namespace idml {

struct PartTable;

// The first element found with a given Self.
struct SelfOwner {
    std::int32_t part = -1;
    std::string part_path;
    std::string element;  // local name
    // What makes a later element with this Self the same element written again: the
    // XMLContent of an <XMLElement>, the Name of a <Topic>; empty otherwise.
    std::string twin_key;
    std::string sort_order;  // SortOrder of a <Topic>
};

// A later element that repeats a Self already owned.
struct SelfDuplicate {
    std::string self;
    std::string part_path;
    std::string element;  // local name
};

// One reference by attribute value or by the text of an object-typed child element.
struct ReferenceRecord {
    std::int32_t part = -1;
    std::string part_path;
    std::string element;    // local name; qualified name for a designmap part reference
    std::string attribute;  // or the name of the child element holding the value
    std::string value;      // as written; never empty
    std::string owner_self;
    bool element_text = false;
};

// One element that takes part in a text thread: a text frame, or a type-on-a-path text.
struct TextFrameLinks {
    std::string part_path;
    std::string element;  // "TextFrame" or "TextPath"
    std::string self;
    std::string parent_story;
    std::string previous;
    std::string next;
    bool has_parent_story = false;
    bool has_previous = false;
    bool has_next = false;
};

struct PageCountClaim {
    std::string part_path;
    std::string self;
    std::string element;   // "Spread" or "MasterSpread"
    std::string declared;  // the PageCount text as written
    std::int32_t pages = 0;
};

struct FontUse {
    std::string part_path;
    std::string element;
    std::string owner_self;
    std::string family;
    std::string style;
};

struct TopicPlacement {
    std::string part_path;
    std::string self;
    std::string parent_self;
    std::string parent_element;  // "Index" or "Topic"
};

// The class of part a reference must land in.
enum class TargetPart : std::int32_t {
    Designmap = 0,
    MasterSpread = 1,
    Spread = 2,  // spreads and master spreads
    LayoutOrStory = 3,
    Story = 4,
    Graphic = 5,
    Styles = 6,
    Tags = 7,
    DesignmapOrStory = 8,
    Any = 9,
};

struct ValidationIndex {
    std::unordered_map<std::string, SelfOwner> selfs;
    std::vector<SelfDuplicate> duplicates;
    std::vector<ReferenceRecord> references;
    std::vector<ReferenceRecord> part_references;
    std::vector<TextFrameLinks> text_frames;
    std::vector<PageCountClaim> page_counts;
    std::vector<FontUse> font_uses;
    std::vector<TopicPlacement> topics;
    std::map<std::string, std::set<std::string>> font_faces;
    bool fonts_present = false;
    bool fonts_read = false;
    std::unordered_set<std::string> part_paths;
    std::vector<std::string> quarantined;
    std::string designmap_path;

    // Fills the index from every part of the table that is not removed.
    void build(const PartTable& table);

    // The inherited context of one element of the walk.
    struct WalkContext {
        std::int32_t part = -1;
        const std::string* part_path = nullptr;  // owned by the part table during build
        bool designmap = false;
        const std::string* prefix = nullptr;  // the packaging prefix; owned by build
    };
    // Indexes a top-level element and its whole subtree (iteratively: depth is no limit).
    void index_element(const svgscene::Node& element, const WalkContext& context);

private:
    void read_font_faces(const svgscene::Node& document_root);
};

// The text of an element's object-typed value: its text children joined, entities decoded and
// trimmed of spaces, tabs, line feeds and carriage returns.
[[nodiscard]] std::string element_value_text(const svgscene::Node& element);
// The font family an element sets through <Properties><AppliedFont>; empty when none.
[[nodiscard]] std::string applied_font_text(const svgscene::Node& element);

[[nodiscard]] bool part_in_class(const std::string& path, TargetPart target,
                                 const std::string& designmap_path);
// The first quarantined path of that class, or "".
[[nodiscard]] std::string first_quarantined_in(const ValidationIndex& index, TargetPart target);

// "<part>: <element Self="owner"> " for a reference.
[[nodiscard]] std::string reference_subject(const ReferenceRecord& record);

// The generic check of one reference against its target class and accepted element names.
void check_reference(std::vector<ValidationFinding>& findings, const ValidationIndex& index,
                     const ReferenceRecord& record, const std::string& check, TargetPart target,
                     const std::vector<std::string>& accepted, const std::string& description,
                     FindingSeverity severity);

// Trims leading and trailing spaces, tabs, line feeds and carriage returns.
[[nodiscard]] std::string trim_xml_space(const std::string& text);

}  // namespace idml
