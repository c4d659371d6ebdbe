// Reading paragraph rules and the underline and strike-through strokes of runs.
#include "text/story/paragraph_rules.h"

#include "text/story/decoration_paints.h"

namespace idml::proxy {

namespace {

bool found_text(const CascadeHit& hit, std::string& out) {
    if (!hit.found || hit.value.empty()) return false;
    out = hit.value;
    return true;
}

bool found_is(const CascadeHit& hit, bool one_counts) {
    return hit.found && (hit.value == "true" || (one_counts && hit.value == "1"));
}

std::string gap_paint_of(DocModel& model, const std::string& color, double tint) {
    std::string paint = swatch_paint(model, color, tint);
    return paint.empty() ? "none" : paint;
}

}  // namespace

void read_paragraph_rule(const ParaAttrContext& context, ParagraphRule& rule,
                         const std::string& prefix) {
    static const char* const kSuffixes[] = {"LineWeight", "Tint",        "Offset", "LeftIndent",
                                            "RightIndent", "Width",      "Overprint", "GapTint",
                                            "GapOverprint", "Color",     "GapColor", "Type"};
    std::vector<std::string> names;
    names.reserve(12);
    for (const char* suffix : kSuffixes) names.push_back(prefix + suffix);
    DocModel& model = *context.model;
    const std::vector<CascadeHit> v = resolve_attrs(model, context.paragraph, context.character,
                                                    names, context.extra_style);
    rule.line_weight = cascade_number_or(v[0], 1);
    rule.tint = cascade_number_or(v[1], -1);
    rule.offset = cascade_number_or(v[2], 0);
    rule.left_indent = cascade_number_or(v[3], 0);
    rule.right_indent = cascade_number_or(v[4], 0);
    found_text(v[5], rule.width);
    rule.overprint = found_is(v[6], true);
    rule.gap_tint = cascade_number_or(v[7], -1);
    rule.gap_overprint = found_is(v[8], true);
    found_text(v[9], rule.color);
    found_text(v[10], rule.gap_color);
    found_text(v[11], rule.type);
    rule.paint = swatch_paint(model, rule.color, rule.tint);
    rule.gap_paint = gap_paint_of(model, rule.gap_color, rule.gap_tint);
    rule.stroke_kind = model.stroke_style_kind(rule.type, rule.dash);
}

void fill_text_rule(const std::vector<CascadeHit>& values, DocModel& model, TextRuleAttrs& rule,
                    std::size_t on, std::size_t color, std::size_t tint, std::size_t gap_color,
                    std::size_t gap_tint, std::size_t offset, std::size_t weight,
                    std::size_t type, std::size_t overprint, std::size_t gap_overprint) {
    rule.on = found_is(values[on], false);
    found_text(values[color], rule.color);
    found_text(values[gap_color], rule.gap_color);
    rule.tint = cascade_number_or(values[tint], -1);
    rule.gap_tint = cascade_number_or(values[gap_tint], -1);
    rule.offset = cascade_number_or(values[offset], -9999);
    rule.weight = cascade_number_or(values[weight], -9999);
    found_text(values[type], rule.type);
    rule.overprint = found_is(values[overprint], false);
    rule.gap_overprint = found_is(values[gap_overprint], false);
    if (!rule.on) return;
    rule.paint = swatch_paint(model, rule.color, rule.tint);
    rule.gap_paint = gap_paint_of(model, rule.gap_color, rule.gap_tint);
    rule.stroke_kind = model.stroke_style_kind(rule.type, rule.dash);
}

}  // namespace idml::proxy
