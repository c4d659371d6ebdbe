#pragma once
// Rewrites SVG source text before it is parsed and drawn: expands internal-subset entities,
// turns the rules of <style> elements into presentation attributes, and removes the <style>
// elements and class attributes. Used by the canvas view and the SVG-to-bitmap rendering.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace svgscene {

struct PreparedSvgSource {
    std::string text;
    std::int32_t rules_read = 0;
    std::int32_t rules_usable = 0;
    std::int32_t skipped = 0;
    std::int32_t elements_styled = 0;
    std::int32_t attributes_set = 0;
    std::int32_t classes_removed = 0;
    std::int32_t entities_expanded = 0;
    bool doctype_removed = false;
    std::vector<std::string> warnings;
    bool changed = false;
};

// Expanded entity text may not grow beyond this many bytes; a document that references a large
// entity many times would otherwise take gigabytes. Further references stay as written.
inline constexpr std::size_t kMaxEntityExpandedBytes = 64u << 20;

[[nodiscard]] PreparedSvgSource prepare_svg_source(const std::string& source);

// Working records of the scan, with byte offsets into the text being prepared.
struct ScannedAttribute {
    std::string name;
    std::string value;  // raw bytes, no entity decoding
    std::size_t start = 0, end = 0;
    std::size_t value_start = 0, value_end = 0;
    bool quoted = false;
};

struct ScannedElement {
    std::string name;           // as written, with any prefix
    std::size_t open = 0;       // offset of "<"
    std::size_t after = 0;      // just after the closing ">"
    std::size_t insert_at = 0;  // offset of ">" or of the "/" of "/>"
    std::vector<ScannedAttribute> attrs;
};

struct StyleBlock {
    std::size_t start = 0;  // "<" of the style start tag
    std::size_t end = 0;    // just after the block
    std::string sheet;
};

struct SourceEdit {
    std::size_t start = 0, end = 0;
    std::string replacement;
};

// Finds every start tag and every <style> block by a forward scan; no XML parse.
void scan_elements(const std::string& text, std::vector<ScannedElement>& elements,
                   std::vector<StyleBlock>& styles);
// Attributes of a start tag from the bytes [begin, end) of text.
[[nodiscard]] std::vector<ScannedAttribute> scan_start_tag_attrs(const std::string& text,
                                                                 std::size_t begin,
                                                                 std::size_t end);
// Escapes '"', '&', '\'' and '<' for a double-quoted attribute value.
[[nodiscard]] std::string escape_attr_value(std::string_view value);
// Applies edits from the highest start offset down; returns how many were applied.
std::size_t apply_source_edits(std::string& text, std::vector<SourceEdit> edits);

}  // namespace svgscene
