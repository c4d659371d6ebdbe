#pragma once
// Every reference from an element of the package to a paragraph, character, object, cell, table
// or table-of-contents style, with where it stands. Built on demand (the package validation
// builds one per run) and dropped with its owner; it borrows nothing.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace idml {

struct PartTable;
class PackageScene;

// Style kinds, in the order of their element names.
enum StyleKind : std::int32_t {
    kParagraphStyleKind = 0,
    kCharacterStyleKind = 1,
    kObjectStyleKind = 2,
    kCellStyleKind = 3,
    kTableStyleKind = 4,
    kTocStyleKind = 5,
};

struct StyleReference {
    std::int32_t part = -1;
    std::uint64_t node = 0;  // id of the referring element (the child, for element text)
    std::string part_path;
    std::string element;    // local name; the child element's name for element text
    std::string attribute;  // the attribute, or the child element's name
    bool element_text = false;
    std::int32_t kind = kParagraphStyleKind;
    std::string value;  // the style Self as written
    std::string owner_self;
};

struct StyleReferenceIndex {
    std::vector<StyleReference> references;  // part-table order, then document order
    std::unordered_map<std::string, std::vector<std::size_t>> by_self;
    std::vector<std::string> quarantined;  // paths of the Quarantined parts

    // Clears the index and fills it from every Parsed part that is not removed.
    static void build(StyleReferenceIndex& index, const PartTable& table);
    static void build(StyleReferenceIndex& index, const PackageScene& package);
};

// "ParagraphStyle", "CharacterStyle", "ObjectStyle", "CellStyle", "TableStyle" or "TOCStyle";
// empty for any other kind.
[[nodiscard]] std::string style_element_name(std::int32_t kind);

}  // namespace idml
