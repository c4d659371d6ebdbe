#pragma once
// The one writer of proxy SVG attributes (escaping, numbers, number lists, transforms, matrix
// keys) and the appearance attributes of a page item: transparency and blending, display
// setting, overprint and nonprinting. Also the small predicates the item and text writers ask.

#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"
#include "text/story/resolved_text_attrs.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// " name=\"value\"" with & < > " escaped; every other byte passes as it is.
void append_svg_attr(std::string& text, const std::string& name, const std::string& value);
// The same, with tab, line feed and carriage return also written as character references, so
// that story text comes back from the parser unchanged.
void append_svg_text_attr(std::string& text, const std::string& name, const std::string& value);

// "translate(e, f)" for a pure translation, else the matrix form.
[[nodiscard]] std::string transform_text(const Mat2x3& m);
// "matrix(a b c d e f)" in the number text.
[[nodiscard]] std::string svg_matrix_text(const double m[6]);
[[nodiscard]] std::string svg_matrix_text(const Mat2x3& m);
[[nodiscard]] std::string number_list_text(const std::vector<double>& numbers);
// prefix + "|" + the six numbers with four decimals, blank-separated.
[[nodiscard]] std::string matrix_key_text(const std::string& prefix, const Mat2x3& m);

struct TransparencyPart {
    double opacity = 100;
    std::string blend_mode = "Normal";
    bool knockout_group = false;
    bool isolate_blending = false;
    std::int32_t source = 0;  // where it was read (the writer does not use it)
    std::string source_self;
};

struct TransparencyAttrs {
    TransparencyPart object;
    TransparencyPart stroke;
    TransparencyPart fill;
    TransparencyPart content;

    void append_attrs(std::string& text) const;
    // The group opacity to write; false when none is needed.
    bool object_opacity(double& out) const;
    // The opacity of a placed graphic or text content; false when none is needed.
    bool content_opacity(double& out) const;
};

// The four transparency parts of an item.
[[nodiscard]] TransparencyAttrs build_transparency_attrs(DocModel& model, const PageItemModel& item);

void append_display_attr(const PageItemModel& item, std::string& text);
void append_output_attrs(DocModel& model, const PageItemModel& item, std::string& text);
[[nodiscard]] bool text_wrap_is_none(DocModel& model, const PageItemModel& item);
// "round", "square" or empty for an IDML end cap.
[[nodiscard]] std::string svg_line_cap(const std::string& end_cap);
[[nodiscard]] std::string strip_soft_hyphens(const std::string& text);
[[nodiscard]] std::string display_text(bool drop_soft_hyphens, const std::string& text);

// Superscript, subscript or small caps anywhere in the base, the runs or the list markers.
[[nodiscard]] bool needs_glyph_markup(const ResolvedTextAttrs& base,
                                      const std::vector<ResolvedTextAttrs>& runs,
                                      const std::vector<ResolvedTextAttrs>& markers);
[[nodiscard]] bool has_kerning_value(const ResolvedTextAttrs& attrs);

}  // namespace idml::proxy
