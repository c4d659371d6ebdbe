#pragma once
// Stateless helpers over story text: character references in Content, the placeholder code
// points that stand for special characters and inline objects in flattened story text, the
// special-character instructions of Content, page-number substitution, and the predicates that
// sort range attributes. Pure functions over UTF-8 bytes, safe on any thread.

#include <cstdint>
#include <string>

namespace idml {

// 0 is no marker; kinds 1 to 14 each have one placeholder, U+FDD0 + (kind - 1).
using MarkerKind = std::uint32_t;

enum : MarkerKind {
    kMarkerNone = 0,
    kMarkerCurrentPage = 1,
    kMarkerNextPage = 2,
    kMarkerPreviousPage = 3,
    kMarkerSection = 4,
    kMarkerIndentHere = 5,
    kMarkerRightIndentTab = 6,
    kMarkerEndNestedStyle = 7,
    kMarkerFootnote = 8,
    kMarkerTextVariable = 9,
    kMarkerAnchoredItem = 10,
    kMarkerHiddenText = 11,
    kMarkerNote = 12,
    kMarkerChange = 13,
    kMarkerDataMerge = 14,
};

void append_utf8(std::string& out, std::uint32_t code_point);
[[nodiscard]] std::string utf8_of(std::uint32_t code_point);

// At `p` stands "&#"; true (code point appended, `consumed` set) for a valid reference.
bool decode_char_ref(const std::string& text, std::size_t p, std::string& out,
                     std::size_t& consumed);
// Content escaping (& < > only) is xml_escape_content of idml/package/new_document/
// new_document_fonts.h; decoding is xml_unescape of idml/package/xml_text.h.

[[nodiscard]] std::string marker_placeholder(MarkerKind kind);
[[nodiscard]] MarkerKind marker_at(const std::string& text, std::size_t offset,
                                   std::size_t& length);
[[nodiscard]] bool has_marker(const std::string& text);
[[nodiscard]] MarkerKind marker_kind_for_ace(std::int64_t n, const std::string& page_number_type);
[[nodiscard]] MarkerKind marker_kind_by_name(const std::string& name);
[[nodiscard]] std::string page_number_type_of(MarkerKind kind);
[[nodiscard]] std::string substitute_page_markers(const std::string& text,
                                                  const std::string& current,
                                                  const std::string& next,
                                                  const std::string& previous,
                                                  const std::string& section);

// Decoded Content text can carry a placeholder code point literally (a "&#xFDD0;" typed by a
// user, or pasted). Left alone it would later read as a marker; each one becomes U+FFFD, so
// only the readers' own placeholders are markers.
[[nodiscard]] std::string neutralize_placeholders(const std::string& decoded);

[[nodiscard]] bool is_applied_style_attr(const std::string& name);
[[nodiscard]] bool is_structural_range_attr(const std::string& name);
[[nodiscard]] bool differs_only_in_case(const std::string& a, const std::string& b);

}  // namespace idml
