#pragma once
// Marking the start tags written for a nonprinting item as screen-only, and the tie-back id of a
// page item. The marking rewrites the tail of the text once, so its cost grows with the tail's
// length however many tags it holds.

#include <cstddef>
#include <string>

namespace idml::proxy {

inline constexpr const char* kScreenOnlyAttr = "data-ovra-screen-only";

// Every start tag from `from` on gets ` data-ovra-screen-only="1"` after its name unless the tag
// already carries that attribute. End tags, comments, declarations and processing instructions
// are left alone. A `from` past the end changes nothing.
void mark_screen_only(std::string& text, std::size_t from);

// "idml:" + Self.
[[nodiscard]] std::string item_nid(const std::string& self);

}  // namespace idml::proxy
