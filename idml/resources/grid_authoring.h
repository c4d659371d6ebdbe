#pragma once
// Writing layout grid data into a package: a grid element's attributes and applied font, a new
// <GridDataInformation> child of a text frame, and the "Layout Grid" preference edit. The
// writers work inside the caller's transaction; the *_apply operations own theirs.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/resources/grid_data.h"
#include "idml/resources/pref_edit_result.h"

namespace idml {

class PackageScene;
class PackageTransaction;

// Sets each attribute the patch gives (not AppliedFont) on the grid element `node`; an
// attribute that already holds the text is left alone.
void write_grid_attrs(PackageTransaction& transaction, int part, std::uint64_t node,
                      const GridDataPatch& patch);

// <AppliedFont type="string">font</AppliedFont>, the font escaped.
[[nodiscard]] std::string applied_font_property_xml(const std::string& font);

// The text of a new grid element: each field from the patch, else from `base`; `indent` is the
// indentation at which the element itself will stand.
[[nodiscard]] std::string grid_element_xml(const std::string& name, const GridDataPatch& patch,
                                           const GridDataInfo& base, bool with_alignment,
                                           const std::string& indent);

// Writes a property (`property_xml`, named `property`) into the element's <Properties>,
// replacing one of that name in place. `indent` is the indentation of the element's children,
// used when it has none to take it from. False with the text in `error` (when given).
bool write_grid_property(PackageScene& package, PackageTransaction& transaction, int part,
                         std::uint64_t node, const std::string& property,
                         const std::string& property_xml, const std::string& indent,
                         std::string* error);

// Patches the owner's <GridDataInformation>, or creates it before the first child named in
// `siblings` (else after the last element child). `changed` says whether anything differs.
bool author_grid_element(PackageScene& package, PackageTransaction& transaction, int part,
                         std::uint64_t owner, const GridDataPatch& patch,
                         const std::vector<std::string>& siblings,
                         const std::string& default_indent, bool* changed, std::string* error);

// author_grid_element for a <TextFrame>, with the frame's sibling order.
bool frame_grid_author(PackageScene& package, PackageTransaction& transaction, int part,
                       std::uint64_t frame, const GridDataPatch& patch, bool* changed,
                       std::string* error);

// Changes the preference element `element` (authored from its template when missing) in one
// transaction under `label` (empty: `default_label`).
[[nodiscard]] PrefEditResult grid_preference_apply(PackageScene& package,
                                                   const std::string& element, bool with_alignment,
                                                   const GridDataPatch& patch,
                                                   const std::string& label,
                                                   const std::string& default_label);

// The "Layout Grid" edit of <LayoutGridDataInformation>.
[[nodiscard]] PrefEditResult layout_grid_apply(PackageScene& package, const GridDataPatch& patch,
                                               const std::string& label);

}  // namespace idml
