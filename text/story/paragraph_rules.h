#pragma once
// Paragraph rules above and below, the paragraph border record with its defaults, and the
// underline and strike-through strokes of a run: each read from its family of attributes that
// share a prefix ("RuleAbove", "Underline", ...).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "text/story/attr_cascade.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// A tint of -1 means none was given (full strength).
struct ParagraphRule {
    bool on = false;
    double line_weight = 1.0;
    std::string color = "Text Color";
    std::string paint;
    double tint = -1.0;
    std::string gap_color = "Swatch/None";
    std::string gap_paint = "none";
    double gap_tint = -1.0;
    double offset = 0;
    double left_indent = 0;
    double right_indent = 0;
    std::string width = "ColumnWidth";
    bool overprint = false;
    bool gap_overprint = false;
    std::string type = "StrokeStyle/$ID/Solid";
    std::int32_t stroke_kind = 0;
    std::vector<double> dash;
    bool keep_in_frame = false;

    friend bool operator==(const ParagraphRule&, const ParagraphRule&) = default;
};

struct ParagraphBorder {
    bool on = false;
    std::string color = "Color/Black";
    std::string paint;
    double tint = -1.0;
    std::string gap_color = "Swatch/None";
    std::string gap_paint = "none";
    double gap_tint = -1.0;
    bool overprint = false;
    bool gap_overprint = false;
    std::string type = "StrokeStyle/$ID/Solid";
    std::int32_t stroke_kind = 0;
    std::vector<double> dash;
    std::string width = "ColumnWidth";
    std::array<double, 4> line_weights{1.0, 1.0, 1.0, 1.0};  // top, bottom, left, right
    std::array<double, 4> offsets{0, 0, 0, 0};               // left, right, top, bottom
    std::string top_origin = "AscentTopOrigin";
    std::string bottom_origin = "DescentBottomOrigin";
    std::array<double, 4> corner_radii{0, 0, 0, 0};  // top left, top right, bottom left, right
    bool display_if_splits = false;
    bool merge_consecutive = true;

    friend bool operator==(const ParagraphBorder&, const ParagraphBorder&) = default;
};

// Where a paragraph's attributes are looked up: the model, the paragraph range and (part -1
// for none) a character range, as the attribute cascade takes them.
struct ParaAttrContext {
    DocModel* model = nullptr;
    PartNodeRef paragraph;
    PartNodeRef character;
    std::string extra_style;
};

// Fills `rule` from prefix + "LineWeight", "Tint", ... ; `on` and `keep_in_frame` are left.
void read_paragraph_rule(const ParaAttrContext& context, ParagraphRule& rule,
                         const std::string& prefix);

// Fills a run's underline or strike-through from ten entries of resolved `values`, given by
// their positions. Paint and stroke kind are only worked out for a stroke that is on.
void fill_text_rule(const std::vector<CascadeHit>& values, DocModel& model, TextRuleAttrs& rule,
                    std::size_t on, std::size_t color, std::size_t tint, std::size_t gap_color,
                    std::size_t gap_tint, std::size_t offset, std::size_t weight,
                    std::size_t type, std::size_t overprint, std::size_t gap_overprint);

}  // namespace idml::proxy
