#pragma once
// The paints and stroke kinds of text decorations: a swatch at a tint as colour text, a colour
// mixed toward white by a tint, and the column rule of a text frame. Rules, borders, shading,
// underlines, strike-throughs and column rules all draw through these.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/text_frame_options.h"

namespace idml::proxy {

// The stroke kinds of DocModel::stroke_style_kind.
enum StrokeKind : std::int32_t {
    kStrokeSolid = 0,
    kStrokeDashed = 1,
    kStrokeStriped = 2,
    kStrokeOther = 3,
};

struct ColumnRuleAttrs {
    bool on = false;
    double width = 1;
    std::string color = "Color/Black";
    std::string paint;
    double tint = 100;
    std::string type = "StrokeStyle/$ID/Solid";
    std::int32_t stroke_kind = 0;
    std::vector<double> dash;
    bool overprint = false;
    bool inset_chain = true;

    friend bool operator==(const ColumnRuleAttrs&, const ColumnRuleAttrs&) = default;
};

// "" for no reference or "Text Color" (the text's own colour applies), "none" for the None
// swatch or a swatch that does not resolve, else "#rrggbb" at the tint (negative: none given).
[[nodiscard]] std::string swatch_paint(DocModel& model, const std::string& swatch, double tint);
// The colour mixed toward white: unchanged for a tint that is negative, 100 or more, not finite,
// or for a text that is not "#" and six hexadecimal digits.
[[nodiscard]] std::string tint_color_text(const std::string& color, double tint);
[[nodiscard]] ColumnRuleAttrs column_rule_attrs(DocModel& model, const TextFrameOptions& options);

// Numbers separated by blanks or commas; tokens that are not one finite number are skipped
// (unlike idml::parse_number_list, which stops at the first bad token).
[[nodiscard]] std::vector<double> parse_number_list(const std::string& text);

}  // namespace idml::proxy
