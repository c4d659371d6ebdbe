// Reading TextFramePreference and laying out a frame's columns.

#include "idml/model/text_frame_options.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_conversion.h"
#include "idml/model/doc_model.h"
#include "idml/model/object_style_cascade.h"
#include "idml/model/style_model.h"
#include "idml/package/validation/validation_index.h"

namespace idml {

namespace {

constexpr double kColumnSlack = 1e-9;

bool read_inset_value(const svgscene::Node& element, double& out) {
    double value = 0;
    if (!parse_number(trim_xml_space(element_text(element)), value) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool has_element_child(const svgscene::Node& n) {
    return std::any_of(n.children.begin(), n.children.end(),
                       [](const svgscene::Node& c) { return c.is_element(); });
}

void set_all_insets(TextFrameOptions& o, double v) {
    o.inset_top = o.inset_left = o.inset_bottom = o.inset_right = v;
    o.inset_count = 1;
}

}  // namespace

bool read_bool_attr(const svgscene::Node& element, const std::string& name, bool fallback) {
    const svgscene::AttrValue v = element.attr_opt(name);
    if (!v.present || v.value.empty()) return fallback;
    return v.value == "true";
}

std::int32_t column_count_of(double value) {
    if (std::isnan(value)) return 1;
    const std::int64_t n = qv::truncate_to_int64(value);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, kMaxTextColumns));
}

void read_inset_spacing(const svgscene::Node& p, TextFrameOptions& o) {
    const svgscene::Node* properties = find_child(&p, "Properties");
    const svgscene::Node* spacing = find_child(properties, "InsetSpacing");
    if (!spacing) {
        const std::string text = p.attr("InsetSpacing");
        double value = 0;
        if (!text.empty() && parse_number(text, value) && std::isfinite(value))
            set_all_insets(o, value);
        return;
    }
    const bool list = find_child(spacing, "ListItem") != nullptr ||
                      spacing->attr_exact("type") == "list";
    if (!list) {
        double value = 0;
        if (!has_element_child(*spacing) && read_inset_value(*spacing, value))
            set_all_insets(o, value);
        return;
    }
    std::vector<double> values;
    for (const svgscene::Node& child : spacing->children) {
        if (!child.is_element()) continue;
        double value = 0;
        if (svgscene::local_name(child.name) != "ListItem" || has_element_child(child) ||
            values.size() == 4 || !read_inset_value(child, value))
            return;
        values.push_back(value);
    }
    if (values.size() != 4) return;
    o.inset_top = values[0];
    o.inset_left = values[1];
    o.inset_bottom = values[2];
    o.inset_right = values[3];
    o.inset_count = 4;
}

TextFrameOptions read_text_frame_preference(const svgscene::Node& node) {
    TextFrameOptions o;
    const svgscene::Node* found = find_child(&node, "TextFramePreference");
    if (!found) return o;
    const svgscene::Node& p = *found;
    o.present = true;
    auto num = [&p](const char* name, double fallback) { return p.attr_number_cstr(name, fallback); };
    auto flag = [&p](const char* name, bool fallback) { return read_bool_attr(p, name, fallback); };
    // "2.9" gives 2 columns and "1e12" the widest count, not a wrapped integer.
    o.text_column_count = column_count_of(num("TextColumnCount", 1));
    o.text_column_gutter = num("TextColumnGutter", 0);
    o.use_fixed_column_width = std::string(p.attr_cstr("UseFixedColumnWidth")) == "true";
    o.text_column_fixed_width = num("TextColumnFixedWidth", 0);
    o.vertical_justification = p.attr_cstr("VerticalJustification");
    o.first_baseline_offset = p.attr_cstr("FirstBaselineOffset");
    o.minimum_first_baseline_offset = num("MinimumFirstBaselineOffset", 0);
    o.vertical_threshold = num("VerticalThreshold", 0);
    o.vertical_balance_columns = flag("VerticalBalanceColumns", false);
    o.ignore_wrap = flag("IgnoreWrap", false);
    o.use_flexible_column_width = flag("UseFlexibleColumnWidth", false);
    o.text_column_max_width = num("TextColumnMaxWidth", 0);
    o.auto_sizing_type = p.attr_cstr("AutoSizingType");
    o.auto_sizing_reference_point = p.attr_cstr("AutoSizingReferencePoint");
    o.use_minimum_height_for_auto_sizing = flag("UseMinimumHeightForAutoSizing", false);
    o.minimum_height_for_auto_sizing = num("MinimumHeightForAutoSizing", 0);
    o.use_minimum_width_for_auto_sizing = flag("UseMinimumWidthForAutoSizing", false);
    o.minimum_width_for_auto_sizing = num("MinimumWidthForAutoSizing", 0);
    o.use_no_line_breaks_for_auto_sizing = flag("UseNoLineBreaksForAutoSizing", false);
    o.column_rule_override = flag("ColumnRuleOverride", false);
    o.column_rule_offset = num("ColumnRuleOffset", 0);
    o.column_rule_top_inset = num("ColumnRuleTopInset", 0);
    o.column_rule_bottom_inset = num("ColumnRuleBottomInset", 0);
    o.column_rule_inset_chain_override = flag("ColumnRuleInsetChainOverride", true);
    o.column_rule_stroke_width = num("ColumnRuleStrokeWidth", 1);
    o.column_rule_stroke_color = p.attr_cstr("ColumnRuleStrokeColor");
    o.column_rule_stroke_type = p.attr_cstr("ColumnRuleStrokeType");
    o.column_rule_stroke_tint = num("ColumnRuleStrokeTint", 100);
    o.column_rule_overprint_override = flag("ColumnRuleOverprintOverride", false);
    read_inset_spacing(p, o);
    return o;
}

TextFrameOptions TextFrameModel::frame_options() const {
    const svgscene::Node* frame = node();
    if (!frame) return {};
    if (!model) return read_text_frame_preference(*frame);
    EffectiveElement merged = effective_item_element(*model, *this, "TextFramePreference", "");
    if (!merged.present) return {};
    svgscene::Node wrapper;
    wrapper.name = "Wrapper";
    wrapper.children.push_back(std::move(merged.element));
    return read_text_frame_preference(wrapper);
}

Rect TextFrameOptions::inset_rect(const Rect& r) const {
    const double x = r.x + inset_left;
    const double y = r.y + inset_top;
    return {x, y, std::max(x, r.x + r.width - inset_right) - x,
            std::max(y, r.y + r.height - inset_bottom) - y};
}

std::int32_t TextFrameOptions::column_count_for(double extent) const {
    const double gutter = text_column_gutter;
    if (use_fixed_column_width && text_column_fixed_width > 0) {
        const double step = text_column_fixed_width + gutter;
        if (step <= 0) return 1;
        const double r = (extent + gutter) / step;
        if (!(r > 1)) return 1;
        return column_count_of(std::floor(r + kColumnSlack));
    }
    if (use_flexible_column_width && text_column_max_width > 0) {
        for (std::int32_t n = 1; n < kMaxTextColumns; ++n)
            if ((extent - (n - 1) * gutter) / n <= text_column_max_width + kColumnSlack) return n;
        return kMaxTextColumns;
    }
    // Clamped again: a record filled by hand may hold any count.
    return std::clamp(text_column_count, 1, kMaxTextColumns);
}

std::vector<Rect> TextFrameOptions::columns(const Rect& frame, bool vertical) const {
    const Rect a = inset_rect(frame);
    const double extent = vertical ? a.height : a.width;
    const double start = vertical ? a.y : a.x;
    const double gutter = text_column_gutter;
    auto make = [&](double from, double length) {
        return vertical ? Rect{a.x, from, a.width, length} : Rect{from, a.y, length, a.height};
    };
    std::vector<Rect> out;
    const double fixed = text_column_fixed_width;
    if (use_fixed_column_width && fixed > 0 && extent > 0) {
        const std::int32_t n = column_count_for(extent);
        for (std::int32_t i = 0; i < n; ++i) {
            const double from = start + (fixed + gutter) * i;
            const double length = std::min(from + fixed, start + extent) - from;
            if (!(length > 0)) break;
            out.push_back(make(from, length));
        }
        if (!out.empty()) return out;
    }
    std::int32_t n = 0;
    if (use_flexible_column_width && text_column_max_width > 0 && extent > 0) {
        n = column_count_for(extent);
        if (n == 1) n = 0;
    } else if (text_column_count >= 2) {
        n = std::min(text_column_count, kMaxTextColumns);
    }
    if (n >= 2) {
        const double length = (extent - (n - 1) * gutter) / n;
        if (length > 0) {
            for (std::int32_t i = 0; i < n; ++i) out.push_back(make(start + (length + gutter) * i, length));
            return out;
        }
    }
    return {a};
}

std::vector<std::pair<double, double>> TextFrameOptions::column_gutters(const Rect& frame,
                                                                        bool vertical) const {
    const std::vector<Rect> cols = columns(frame, vertical);
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 1; i < cols.size(); ++i) {
        const Rect& earlier = cols[i - 1];
        const double c = vertical ? earlier.y + earlier.height : earlier.x + earlier.width;
        const double b = vertical ? cols[i].y : cols[i].x;
        if (c < b) out.emplace_back((b + c) / 2, b - c);
    }
    return out;
}

}  // namespace idml
