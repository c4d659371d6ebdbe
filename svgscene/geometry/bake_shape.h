#pragma once
// Folds canvas moves and resizes into the geometry attributes of plain SVG elements ("baking"),
// element by element, inside the caller's open transaction. What cannot be baked exactly is
// reported back so that the caller writes a transform instead.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"
#include "svgscene/core/transaction.h"

namespace svgscene {

struct BakeResult {
    std::vector<std::uint64_t> baked;
    std::vector<std::uint64_t> declined;
};

// Resize by (sx, sy) about (px, py); only elements whose world matrix is the identity and that
// carry no transform attribute are baked.
[[nodiscard]] BakeResult bake_shape_transform(const Node& root, Transaction& txn,
                                              std::uint64_t nid, double sx, double sy, double px,
                                              double py);
// Move by delta, given in world coordinates. A tspan that takes the moved axis from the text
// flow (no x or y of its own) moves its text instead, or is declined inside a textPath.
[[nodiscard]] BakeResult bake_translation(const Node& root, Transaction& txn, std::uint64_t nid,
                                          const Point& delta);
// The transform fallback of a move: "translate(x,y)" in the parent's space before the element's
// own transform.
void prepend_translate(const Node& root, Transaction& txn, std::uint64_t nid, const Point& delta);

// Adds delta to the attribute's number when it is present with a value.
void offset_number_attr(Transaction& txn, const Node& element, std::uint64_t nid,
                        const char* name, double delta);
// Moves the single-number x and y of the tspans below a text, nested tspans included.
void shift_tspans(Transaction& txn, const Node& text, double dx, double dy);

// Page items projected from the IDML document; their geometry is never baked.
[[nodiscard]] bool is_idml_item(const Node& node);
// True when node or a descendant has a clip-path or mask naming an element under root.
[[nodiscard]] bool uses_clip_or_mask(const Node& root, const Node& node);
// The id of a url(#id) reference found anywhere in the value; empty otherwise.
[[nodiscard]] std::string url_ref_id(const std::string& value);
// One number, with only white space and commas around it.
[[nodiscard]] bool is_single_number(const std::string& text);
// The node below `from` one of whose direct children has the id; null when none.
[[nodiscard]] const Node* find_parent_of(const Node& from, std::uint64_t nid);

}  // namespace svgscene
