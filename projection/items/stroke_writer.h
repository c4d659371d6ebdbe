#pragma once
// Strokes of page items: the stroke an item resolves to through the attribute cascade (paint,
// weight, alignment, caps, joins, dash, dot and stripe styles, gap colour, line ends), its dash
// text, the length of a path, and the stroke attributes and gap path a shape is written with.

#include <string>
#include <utility>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct ResolvedStroke {
    bool has_stroke = false;
    std::string paint;
    std::string swatch;
    double weight = 0;
    std::string stroke_type;
    int kind = 0;  // 0 solid, 1 dashed or dotted, 2 striped, 3 a style that could not be read
    std::vector<double> pattern;
    bool dotted = false;
    std::string corner_adjustment;
    std::string alignment;  // "inside", "outside" or empty
    std::string linecap;
    std::string linejoin;
    double miter_limit = 4;
    std::string gap_paint = "none";
    std::string gap_color;
    double gap_tint = -1;
    bool overprint_gap = false;
    std::string start_line_end = "None";
    std::string end_line_end = "None";
    double start_arrow_scale = 100;
    double end_arrow_scale = 100;
    bool arrows_outside = false;
};

struct BuiltInStrokeStyle {
    const char* name;
    int kind;  // 0 dash pattern, 1 dot pattern, 2 stripes
    std::vector<double> numbers;
};
// The built-in stroke styles by exact name; null for any other name.
[[nodiscard]] const BuiltInStrokeStyle* built_in_stroke_style(const std::string& name);

// Blank- or comma-separated lengths; an unreadable text gives an empty list.
[[nodiscard]] std::vector<double> parse_dash_values(const std::string& text);

// The stroke through the cascade; a gradient stroke adds its definition to `gradients`.
[[nodiscard]] ResolvedStroke resolve_stroke(DocModel& model, const PageItemModel& item,
                                            std::vector<std::pair<std::string, std::string>>& gradients);
// Each channel moved toward white for 0 <= tint < 100; any other colour text is returned as it is.
[[nodiscard]] std::string tinted_hex(const std::string& colour, double tint);
void read_stroke_style(DocModel& model, const std::string& stroke_type,
                       const std::string& dash_and_gap, ResolvedStroke& stroke);
[[nodiscard]] std::string stroke_dasharray_text(const ResolvedStroke& stroke);
// Straight segments as lines, curved ones as 24 chords.
[[nodiscard]] double path_length(const PathGeometry& geometry);

// What a stroke adds beyond its attributes: counts, and the definitions (id, markup) of its
// arrowhead markers and band masks, which the caller adds unless it holds one with that id.
struct StrokeCounts {
    int unrealised_stripes = 0;
    int arrow_markers = 0;
    int stroke_overlays = 0;
    std::vector<std::pair<std::string, std::string>> gradients;  // a gradient stroke's definition
    std::vector<std::pair<std::string, std::string>> markers;
};

// Appends the stroke's tie-back attributes to `element_attrs` and its paint to the overlay tag
// when one is given (else to `element_attrs`); an overlay of an unstroked item is emptied.
// `gap_out` gets the gap path drawn under dashes. Returns markup that goes after the shape.
std::string project_stroke(DocModel& model, const PageItemModel& item, const std::string& path_data,
                           const PathGeometry& geometry, const std::string& indent, const std::string& transform,
                           std::string& element_attrs, std::string& gap_out,
                           std::string* stroke_element_attrs, StrokeCounts& counts);

}  // namespace idml::proxy
