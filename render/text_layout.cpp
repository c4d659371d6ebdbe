// Text layout: chunks and runs from text, tspan and textPath elements.
#include "render/text_layout.h"

#include <cmath>

#include "render/gradients.h"
#include "render/paint_value.h"
#include "render/render_helpers.h"
#include "render/values.h"
#include "svgscene/index/hit_leaf_geometry.h"
#include "text/shaping/text_properties.h"

namespace svgscene {
namespace {

constexpr const char* kNoteAdvanced = "text-advanced";

bool has_value(const Node& node, std::string_view name) {
    const Attribute* a = node.find_attr(name);
    return a && !a->value.empty();
}

std::string lower_local(const Node& node) {
    return lower_ascii(std::string(local_name(node.name)));
}

bool is_tspan(const Node& node) {
    return node.element_kind == ElementKind::tspan || lower_local(node) == "tspan";
}

double token_length(const std::string& raw, double em, double percent_basis) {
    const std::string v = trim_space(raw);
    if (v.empty()) return 0;
    if (v.back() == '%') {
        double n = 0;
        if (!leading_number(v, n)) return 0;
        return n / 100.0 * percent_basis;
    }
    return parse_length(v, em, 0);
}

void start_chunk(std::vector<TextChunk>& chunks, int& current, TextPosition& pos, int anchor,
                 double rotation) {
    TextChunk chunk;
    chunk.x = pos.x;
    chunk.y = pos.y;
    chunk.anchor = anchor;
    chunk.rotation = rotation;
    chunks.push_back(std::move(chunk));
    current = static_cast<int>(chunks.size()) - 1;
    pos.chunk_baseline = pos.y;
    pos.pending_offset = 0;
}

// Applies the pass's recolouring to a paint without a shader.
void recolour_paint(Ctx& ctx, gfx::Paint& paint) {
    if (!ctx.recolouring || !ctx.recolour || !*ctx.recolour || paint.shader) return;
    const Argb mapped = (*ctx.recolour)(paint.argb | 0xFF000000u);
    paint.argb = (mapped & 0x00FFFFFFu) | (paint.argb & 0xFF000000u);
}

// Sets a gradient shader from `reference` or the plain colour; shared by fill and stroke.
void set_text_paint_source(Ctx& ctx, gfx::Paint& paint, const std::string& reference,
                           Argb colour, double opacity) {
    if (!reference.empty()) {
        if (auto shader = text_gradient_shader(ctx, reference)) {
            paint.shader = std::move(shader);
            paint.set_alpha(opacity);
            if (ctx.stats) ++ctx.stats->gradients;
            return;
        }
    }
    paint.argb = color_with_opacity(colour, opacity);
    recolour_paint(ctx, paint);
}

}  // namespace

bool has_number_list_attr(const Node& node, std::string_view name) {
    const Attribute* a = node.find_attr(name);
    return a && !a->value.empty() && read_number_list(a->value).size() >= 2;
}

double length_attr(const Node& node, std::string_view name, double em, double percent_basis) {
    const Attribute* a = node.find_attr(name);
    return a ? token_length(a->value, em, percent_basis) : 0;
}

std::vector<double> length_list_attr(const Node& node, std::string_view name, double em,
                                     double percent_basis) {
    std::vector<double> out;
    const Attribute* a = node.find_attr(name);
    if (!a) return out;
    std::string token;
    const auto flush = [&] {
        if (!token.empty()) out.push_back(token_length(token, em, percent_basis));
        token.clear();
    };
    for (const char c : a->value) {
        if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            flush();
        } else {
            token.push_back(c);
        }
    }
    flush();
    return out;
}

std::shared_ptr<const gfx::Shader> text_gradient_shader(Ctx& ctx, const std::string& id) {
    const Node* target = ctx.node_by_id(id);
    if (!target || (target->element_kind != ElementKind::linear_gradient &&
                    target->element_kind != ElementKind::radial_gradient)) {
        if (ctx.stats) ctx.stats->note("text-gradient");
        return nullptr;
    }
    if (!ctx.paint_box || ctx.paint_box->is_empty()) return nullptr;
    return gradient_shader(ctx, *target, *ctx.paint_box, 1.0);
}

gfx::Paint text_fill_paint(Ctx& ctx, const Style& style) {
    gfx::Paint paint;
    paint.antialias = ctx.display.antialias != 0;
    paint.style = gfx::PaintStyle::fill;
    set_text_paint_source(ctx, paint, style.fill_reference, style.fill_colour, style.fill_opacity);
    return paint;
}

gfx::Paint text_stroke_paint(Ctx& ctx, const Style& style) {
    gfx::Paint paint;
    paint.antialias = ctx.display.antialias != 0;
    paint.style = gfx::PaintStyle::stroke;
    const double f = ctx.stroke_factor;
    paint.stroke_width = style.stroke_width * f;
    paint.cap = style.line_cap == 1   ? gfx::LineCap::round
                : style.line_cap == 2 ? gfx::LineCap::square
                                      : gfx::LineCap::butt;
    paint.join = style.line_join == 1   ? gfx::LineJoin::round
                 : style.line_join == 2 ? gfx::LineJoin::bevel
                                        : gfx::LineJoin::miter;
    paint.miter_limit = style.miter_limit;
    if (!style.dash_array.empty()) {
        for (const float d : style.dash_array) paint.dash.push_back(f != 1 ? d * f : d);
        paint.dash_offset = style.dash_offset * f;
    }
    set_text_paint_source(ctx, paint, style.stroke_reference, style.stroke_colour,
                          style.stroke_opacity);
    return paint;
}

DrawnTextBlock make_text_run(Ctx& ctx, const Node& text_node, const Style& style) {
    DrawnTextBlock run;
    run.text = decode_xml_entities(text_node.raw);
    TextFont& f = run.font;
    f.family = style.font_family;
    f.size = style.font_size;
    f.weight = style.font_weight;
    f.style = style.font_slant;
    f.kerning = style.kerning;
    f.optical_kerning = style.optical_kerning;
    f.width_class = style.font_width_class;
    f.stretch = style.font_stretch;
    f.variations = style.variation_axes;
    f.horizontal_scale = style.horizontal_scale;
    f.vertical_scale = style.vertical_scale;
    f.letter_spacing = style.letter_spacing;
    f.word_spacing = style.word_spacing;
    if (!style.font_features.empty()) {
        for (const FeatureSetting& s : parse_font_feature_settings(style.font_features)) {
            f.features.emplace_back(s.tag, static_cast<std::uint32_t>(s.value));
        }
    }
    if (style.vertical_cell) {
        run.vertical_cell = true;
        constexpr std::uint32_t kVert = 0x76657274u;  // 'vert'
        bool has_vert = false;
        for (const auto& [tag, value] : f.features) has_vert = has_vert || tag == kVert;
        if (!has_vert) f.features.emplace_back(kVert, 1u);
    }
    const auto copy_rule = [](const DecorationRule& r) {
        DecorationStyle d;
        d.colour_set = r.colour_set;
        d.colour = r.colour;
        d.gap_colour_set = r.gap_set;
        d.gap_colour = r.gap_colour;
        d.weight_set = r.weight_set;
        d.weight = r.weight;
        d.offset_set = r.offset_set;
        d.offset = r.offset;
        d.dashes = r.dash;
        d.stripes = r.stripe;
        return d;
    };
    run.underline_style = copy_rule(style.underline_rule);
    run.line_through_style = copy_rule(style.strikethrough_rule);

    if (ctx.outline_mode) {
        run.fill = true;
        run.fill_paint.argb = 0xFF000000u;
        run.fill_paint.antialias = true;
    } else {
        if (!style.fill_none) {
            run.fill = true;
            run.fill_paint = text_fill_paint(ctx, style);
        }
        if (!style.stroke_none && style.stroke_width > 0) {
            run.stroke = true;
            run.stroke_paint = text_stroke_paint(ctx, style);
        }
        run.stroke_first = style.stroke_first;
    }
    run.highlight_substituted = ctx.highlight_substituted_fonts && style.font_substituted;
    run.highlight_paragraph_override = ctx.highlight_style_overrides && style.paragraph_override;
    run.highlight_character_override = ctx.highlight_style_overrides && style.character_override;
    run.white_space = style.preserve_space;
    run.bidi_level = style.bidi_override;
    run.decoration = style.decorations;
    run.case_transform = style.text_transform;
    run.small_caps = style.small_caps;
    run.small_caps_scale = style.small_cap_size;
    run.baseline_shift_kind = style.baseline_shift_kind;
    run.shift_length = style.baseline_shift;
    run.superscript_size = style.superscript_size;
    run.superscript_position = style.superscript_position;
    run.subscript_size = style.subscript_size;
    run.subscript_position = style.subscript_position;
    run.letter_spacing = style.letter_spacing;
    run.word_spacing = style.word_spacing;
    run.leading_kern = style.kern / 1000.0 * style.font_size;
    run.skew_angle = style.skew;
    return run;
}

void layout_text(Ctx& ctx, const Node& element, const Style& style,
                 std::vector<TextChunk>& chunks, int& current, TextPosition& pos) {
    // A walk outside a pass still gets a depth limit.
    DrawGuard local_guard;
    struct GuardRestore {
        Ctx& c;
        DrawGuard* saved;
        ~GuardRestore() { c.guard = saved; }
    } guard_restore{ctx, ctx.guard};
    if (!ctx.guard) ctx.guard = &local_guard;
    DepthScope depth(ctx);
    if (!depth.ok()) return;

    RenderStats* stats = ctx.stats;
    const bool x_list = has_number_list_attr(element, "x");
    const bool y_list = has_number_list_attr(element, "y");
    if (stats && (x_list || y_list)) stats->note(kNoteAdvanced);
    const bool rotate_list = has_number_list_attr(element, "rotate");
    if (stats && (rotate_list || element.find_attr("textLength"))) stats->note(kNoteAdvanced);

    double rotation = 0;
    if (!rotate_list && has_value(element, "rotate")) {
        const std::vector<double> r = read_number_list(element.attr("rotate"));
        if (r.size() == 1) rotation = r[0];
    }
    const bool dx_list = has_number_list_attr(element, "dx");
    const bool dy_list = has_number_list_attr(element, "dy");
    const double em = style.font_size;
    const double dx = dx_list ? 0 : length_attr(element, "dx", em, ctx.viewport_width);
    const double dy = dy_list ? 0 : length_attr(element, "dy", em, ctx.viewport_height);

    const bool swap_lists = dx_list || dy_list;
    CharOffsetState saved;
    if (swap_lists) {
        std::swap(saved, pos.offsets);
        if (dx_list) pos.offsets.dx = length_list_attr(element, "dx", em, ctx.viewport_width);
        if (dy_list) pos.offsets.dy = length_list_attr(element, "dy", em, ctx.viewport_height);
    }

    const bool has_x = has_value(element, "x");
    if (has_x) pos.x = node_x_or(element, pos.x);
    if (has_value(element, "y")) {
        pos.x += dx;
        pos.y = node_y_or(element, pos.y) + dy;
        start_chunk(chunks, current, pos, style.text_anchor, rotation);
    } else {
        pos.x += dx;
        pos.y += dy;
        if (has_x || current == -1) {
            start_chunk(chunks, current, pos, style.text_anchor, rotation);
        } else {
            pos.pending_offset += dx;
            if (rotation != 0) chunks[static_cast<std::size_t>(current)].rotation = rotation;
        }
    }

    for (const Node& child : element.children) {
        if (child.kind == NodeKind::text) {
            if (current == -1) start_chunk(chunks, current, pos, style.text_anchor, 0);
            DrawnTextBlock run = make_text_run(ctx, child, style);
            if (pos.pending_offset != 0) {
                run.leading_kern += pos.pending_offset;
                pos.pending_offset = 0;
            }
            const double d = pos.y - pos.chunk_baseline;
            if (d != 0) {
                if (run.baseline_shift_kind == 0) {
                    run.baseline_shift_kind = 3;
                    run.shift_length = -d;
                } else if (run.baseline_shift_kind == 3) {
                    run.shift_length -= d;
                }
            }
            if (!pos.offsets.dx.empty() || !pos.offsets.dy.empty()) {
                double dx_sum = 0, dy_sum = 0;
                take_char_offsets(pos.offsets, run.text, run.dx, run.dy, dx_sum, dy_sum);
                pos.pending_offset += dx_sum;
                pos.y += dy_sum;
            }
            chunks[static_cast<std::size_t>(current)].spans.push_back(std::move(run));
            if (ctx.text_collector) {
                static_cast<std::vector<const Node*>*>(ctx.text_collector)->push_back(&child);
            }
        } else if (child.kind == NodeKind::element) {
            if (is_tspan(child)) {
                Style child_style;
                cascade_style(child_style, style, child);
                layout_text(ctx, child, child_style, chunks, current, pos);
            } else {
                const std::string name = lower_local(child);
                if (name == "textpath" || name == "tref" || name == "altglyph") {
                    if (stats) stats->note(kNoteAdvanced);
                }
            }
        }
    }

    if (swap_lists) std::swap(saved, pos.offsets);
}

void layout_text_element(Ctx& ctx, const Node& element, const Style& style,
                         std::vector<TextChunk>& chunks) {
    int current = -1;
    TextPosition pos;
    pos.x = node_x_or(element, 0);
    pos.y = node_y_or(element, 0);
    pos.chunk_baseline = pos.y;
    layout_text(ctx, element, style, chunks, current, pos);
}

}  // namespace svgscene
