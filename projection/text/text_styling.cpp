#include "projection/text/text_styling.h"

#include <algorithm>

#include "idml/resources/gradient_svg.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "text/story/character_attrs.h"

namespace idml::proxy {

namespace {

struct WeightStyle {
    std::string weight;
    std::string style;
};

// The weight and style texts the run's font is drawn with (the display style after a font
// substitution, else the document's own).
WeightStyle weight_style_of(const ResolvedTextAttrs& a) {
    WeightStyle ws;
    weight_and_style(a.substitute_style.empty() ? a.font_style : a.substitute_style, ws.weight, ws.style);
    return ws;
}

void declare(std::string& css, const char* property, const std::string& value) {
    css += property;
    css += ':';
    css += value;
    css += ';';
}

const char* flag_text(bool on) { return on ? "1" : "0"; }

// Numbers compare with ==, so a value that is not a number always counts as changed.
void append_number_if_differs(std::string& tag, const char* name, double run, double base) {
    if (run != base) append_svg_attr(tag, name, number_text(run));
}

}  // namespace

std::string baseline_shift_value(const ResolvedTextAttrs& a) {
    const double shift = a.baseline_shift + a.composite_baseline_shift;
    if (a.is_raised()) return shift == 0 ? "super" : number_text(a.baseline_offset()) + "pt";
    if (a.is_lowered()) return shift == 0 ? "sub" : number_text(a.baseline_offset()) + "pt";
    return shift != 0 ? number_text(shift) + "pt" : std::string();
}

std::string text_decoration_value(const ResolvedTextAttrs& a) {
    if (a.underline.on && a.strike_through.on) return "underline line-through";
    if (a.underline.on) return "underline";
    if (a.strike_through.on) return "line-through";
    return {};
}

void append_decoration_options(std::string& tag, const std::string& prefix, const LineDecoration& d) {
    if (!d.on) return;
    if (!d.paint.empty()) append_svg_attr(tag, prefix + "color", d.paint);
    if (!d.gap_paint.empty() && d.gap_paint != "none") append_svg_attr(tag, prefix + "gap", d.gap_paint);
    if (d.weight != -9999 && d.weight > 0) append_svg_attr(tag, prefix + "weight", number_text(d.weight));
    if (d.offset != -9999) append_svg_attr(tag, prefix + "offset", number_text(d.offset));
    if (d.stroke_kind == 1 && !d.dash.empty()) append_svg_attr(tag, prefix + "dash", number_list_text(d.dash));
    if (d.stroke_kind == 2 && !d.dash.empty()) append_svg_attr(tag, prefix + "stripe", number_list_text(d.dash));
}

void append_supersub_metrics(std::string& tag, const ResolvedTextAttrs& a, bool supersub) {
    if (!supersub) return;
    append_svg_attr(tag, "data-ovra-supersub",
                    number_list_text({a.superscript_size, a.superscript_position, a.subscript_size,
                                      a.subscript_position}));
    append_svg_attr(tag, "data-ovra-smallcap", number_text(a.small_cap_size));
}

void append_text_presentation_attrs(std::string& tag, const ResolvedTextAttrs& base, bool supersub) {
    if (base.paragraph_override) append_svg_attr(tag, "data-ovra-paraoverride", "1");
    if (base.character_override) append_svg_attr(tag, "data-ovra-charoverride", "1");
    const WeightStyle ws = weight_style_of(base);
    if (!ws.weight.empty()) append_svg_attr(tag, "font-weight", ws.weight);
    if (!ws.style.empty()) append_svg_attr(tag, "font-style", ws.style);
    append_supersub_metrics(tag, base, supersub);
    if (base.tracking != 0) append_svg_attr(tag, "letter-spacing", tracking_em_text(base.tracking));
    // Automatic and manual kerning are the renderer's default and write nothing here.
    if (!base.kerning_on)
        append_svg_attr(tag, "data-ovra-kerning", "off");
    else if (base.kerning_mode() == "optical")
        append_svg_attr(tag, "data-ovra-kerning", "optical");
    if (base.skew != 0) append_svg_attr(tag, "data-ovra-skew", number_text(base.skew));
    if (base.horizontal_scale != 100) append_svg_attr(tag, "data-ovra-hscale", number_text(base.horizontal_scale));
    if (base.vertical_scale != 100) append_svg_attr(tag, "data-ovra-vscale", number_text(base.vertical_scale));
    const std::string shift = baseline_shift_value(base);
    if (!shift.empty()) append_svg_attr(tag, "baseline-shift", shift);
    if (base.capitalization == "AllCaps")
        append_svg_attr(tag, "text-transform", "uppercase");
    else if (base.is_small_caps())
        append_svg_attr(tag, "font-variant", "small-caps");
    if (base.stroke_paint != "none") {
        append_svg_attr(tag, "stroke", base.stroke_paint);
        append_svg_attr(tag, "stroke-width", number_text(base.stroke_weight));
        append_svg_attr(tag, "paint-order", "stroke");
    }
    const std::string decoration = text_decoration_value(base);
    if (!decoration.empty()) append_svg_attr(tag, "text-decoration", decoration);
    append_decoration_options(tag, "data-ovra-ul", base.underline);
    append_decoration_options(tag, "data-ovra-st", base.strike_through);
    const std::string features = base.feature_settings();
    if (!features.empty()) append_svg_attr(tag, "font-feature-settings", features);
}

std::string run_style_delta(const ResolvedTextAttrs& run, const ResolvedTextAttrs& base) {
    std::string css;
    if (display_family(run) != display_family(base)) declare(css, "font-family", display_family(run));
    const double size = run.effective_size();
    if (size != base.effective_size()) declare(css, "font-size", number_text(size) + "px");
    // Weight and style are written whenever the run has them, so that a run keeps its own face
    // when the base changes later; a run without them resets the base's.
    const WeightStyle r = weight_style_of(run);
    const WeightStyle b = weight_style_of(base);
    if (!r.weight.empty())
        declare(css, "font-weight", r.weight);
    else if (!b.weight.empty())
        declare(css, "font-weight", "normal");
    if (!r.style.empty())
        declare(css, "font-style", r.style);
    else if (!b.style.empty())
        declare(css, "font-style", "normal");
    if (run.fill_paint != base.fill_paint) declare(css, "fill", run.fill_paint);
    if (run.tracking != base.tracking)
        declare(css, "letter-spacing", run.tracking == 0 ? std::string("normal") : tracking_em_text(run.tracking));
    const std::string shift = baseline_shift_value(run);
    if (shift != baseline_shift_value(base)) declare(css, "baseline-shift", shift.empty() ? std::string("0") : shift);
    if (run.capitalization != base.capitalization) {
        declare(css, "text-transform", run.capitalization == "AllCaps" ? "uppercase" : "none");
        declare(css, "font-variant", run.is_small_caps() ? "small-caps" : "normal");
    }
    if (run.stroke_paint != base.stroke_paint || run.stroke_weight != base.stroke_weight) {
        declare(css, "stroke", run.stroke_paint);
        if (run.stroke_paint != "none") declare(css, "stroke-width", number_text(run.stroke_weight));
    }
    if (run.stroke_paint != "none" && base.stroke_paint == "none") declare(css, "paint-order", "stroke");
    const std::string decoration = text_decoration_value(run);
    if (decoration != text_decoration_value(base))
        declare(css, "text-decoration", decoration.empty() ? std::string("none") : decoration);
    // The feature text follows from the OpenType switches alone; equal switches give equal texts.
    if (!(run.open_type == base.open_type)) {
        const std::string features = run.feature_settings();
        if (features != base.feature_settings())
            declare(css, "font-feature-settings", features.empty() ? std::string("normal") : features);
    }
    return css;
}

void append_run_annotation_delta(std::string& tag, const ResolvedTextAttrs& run, const ResolvedTextAttrs& base) {
    if (run.font_substituted != base.font_substituted)
        append_svg_attr(tag, "data-ovra-fontsub", flag_text(run.font_substituted));
    if (run.paragraph_override != base.paragraph_override)
        append_svg_attr(tag, "data-ovra-paraoverride", flag_text(run.paragraph_override));
    if (run.character_override != base.character_override)
        append_svg_attr(tag, "data-ovra-charoverride", flag_text(run.character_override));
    append_number_if_differs(tag, "data-ovra-skew", run.skew, base.skew);
    append_number_if_differs(tag, "data-ovra-hscale", run.horizontal_scale, base.horizontal_scale);
    append_number_if_differs(tag, "data-ovra-vscale", run.vertical_scale, base.vertical_scale);
    const std::string mode = run.kerning_mode();
    if (mode != base.kerning_mode())
        append_svg_attr(tag, "data-ovra-kerning", mode == "off" || mode == "optical" ? mode : std::string("auto"));
    // The manual kern goes on every run that has one; the text element never carries it.
    if (run.kerning_value != 0) append_svg_attr(tag, "data-ovra-kern", number_text(run.kerning_value));
    if (!(run.underline == base.underline)) append_decoration_options(tag, "data-ovra-ul", run.underline);
    if (!(run.strike_through == base.strike_through))
        append_decoration_options(tag, "data-ovra-st", run.strike_through);
}

std::string hyphen_markup(const LayoutLine& line, const std::vector<StoryRun>& runs,
                          const ResolvedTextAttrs& base, std::size_t& tspan_count) {
    if (!line.hyphenated || line.style_runs.empty()) return {};
    const bool leaders = std::any_of(line.tab_segments.begin(), line.tab_segments.end(),
                                     [](const TabSegment& tab) { return !tab.leader.empty(); });
    const std::size_t run = line.style_runs.back().run;
    if (leaders || !line.visual_runs.empty() || run >= runs.size()) return "-";
    const ResolvedTextAttrs& attrs = runs[run].attrs;
    if (attrs.same_appearance(base)) return "-";
    std::string tag = "<tspan";
    const std::string style = run_style_delta(attrs, base);
    if (!style.empty()) append_svg_attr(tag, "style", style);
    append_run_annotation_delta(tag, attrs, base);
    append_svg_attr(tag, "xml:space", "preserve");
    ++tspan_count;
    return tag + ">-</tspan>";
}

const std::string& display_family(const ResolvedTextAttrs& a) {
    return a.substitute_family.empty() ? a.font_family : a.substitute_family;
}

std::string text_element_id(const std::string& frame_self) { return "idmltext_" + sanitize_id(frame_self); }

}  // namespace idml::proxy
