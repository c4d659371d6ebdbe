// Text elements: the text cache with recorded pictures, greeking, opacity layers and the bounds
// report.
#include "render/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/group_compositing.h"
#include "render/render_helpers.h"
#include "render/scene_renderer.h"
#include "render/shape_drawing.h"
#include "render/text_layout.h"
#include "render/values.h"
#include "render/paint_value.h"
#include "svgscene/geometry/element_outline.h"
#include "text/shaping/text_chunks.h"
#include "text/shaping/text_path_geom.h"

namespace svgscene {
namespace {

bool is_tspan(const Node& node) {
    return node.element_kind == ElementKind::tspan ||
           lower_ascii(std::string(local_name(node.name))) == "tspan";
}

std::uint64_t fnv_byte(std::uint64_t h, unsigned char b) {
    return (h ^ b) * 0x100000001b3ull;
}

// The opacity layer of a text element; closes it on destruction.
class TextOpacityLayer {
public:
    TextOpacityLayer(Ctx& ctx, const Node& element) : canvas_(ctx.canvas) {
        if (!canvas_ || ctx.display.transparency == 0 || ctx.knockout_punch || ctx.outline_mode) {
            return;
        }
        const double opacity = node_opacity(element);
        if (opacity >= 1) return;
        canvas_->save_layer_alpha(std::round(opacity * 255.0) / 255.0);
        if (ctx.stats) ++ctx.stats->opacity_layers;
        open_ = true;
    }
    ~TextOpacityLayer() {
        if (open_) canvas_->restore();
    }
    TextOpacityLayer(const TextOpacityLayer&) = delete;
    TextOpacityLayer& operator=(const TextOpacityLayer&) = delete;

private:
    gfx::Canvas* canvas_;
    bool open_ = false;
};

}  // namespace

std::string text_cache_key(const Node& element) {
    std::string nid = element.attr("data-ovra-nid");
    if (!nid.empty()) return nid;
    return "#" + std::to_string(element.nid);
}

double matrix_scale(const Mat3& m) {
    const double s = std::sqrt(std::max(1e-12, std::fabs(m.a * m.d - m.b * m.c)));
    return std::isfinite(s) && s > 0 ? s : 1;
}

std::uint64_t text_signature(const Ctx& ctx, const Node& element) {
    std::uint64_t h = subtree_hash(ctx.ancestry_hash, element);
    h = fnv_byte(h, ctx.pdf_output ? 'P' : 'p');
    h = fnv_byte(h, ctx.highlight_substituted_fonts ? 'H' : 'h');
    h = fnv_byte(h, ctx.highlight_style_overrides ? 'V' : 'v');
    h = fnv_byte(h, static_cast<unsigned char>('0' + (ctx.display_mode & 0xFF)));
    // The runs' paints take their antialiasing from the display settings, so a changed setting
    // must not replay pictures recorded with the old one.
    h = fnv_byte(h, ctx.display.antialias != 0 ? 'A' : 'a');
    return h;
}

bool subtree_has_image_or_id(const Node& node) {
    std::vector<const Node*> work{&node};
    while (!work.empty()) {
        const Node* n = work.back();
        work.pop_back();
        for (const Node& c : n->children) {
            if (!c.is_element()) continue;
            if (c.element_kind == ElementKind::image || !c.attr("id").empty()) return true;
            work.push_back(&c);
        }
    }
    return false;
}

bool text_needs_paint_box(const Node& element, const Style& style) {
    if (!style.fill_reference.empty() || !style.stroke_reference.empty()) return true;
    std::vector<const Node*> work{&element};
    while (!work.empty()) {
        const Node* n = work.back();
        work.pop_back();
        for (const Node& c : n->children) {
            if (!c.is_element() || !is_tspan(c)) continue;
            if (has_url_paint(c)) return true;
            work.push_back(&c);
        }
    }
    return false;
}

Rect text_chunks_bounds(const TextEngine* engine, const std::vector<TextChunk>& chunks) {
    Rect out;
    if (!engine) return out;
    for (const TextChunk& chunk : chunks) {
        Rect box;
        double a = 0;
        for (const DrawnTextBlock& run : chunk.spans) {
            if (run.text.empty()) continue;
            const MeasuredText m = engine->shaped_text(run.text, run.font);
            double left = a, right = a + m.width;
            if (m.left_bearing != 0 || m.right_bearing != 0) {
                left = std::min(left, a + m.left_bearing);
                right = std::max(right, a + m.right_bearing);
            }
            const double s = run.baseline_shift_kind == 3 ? run.shift_length : 0;
            box.unite(Rect{left, m.ascent - s, right, m.descent - s});
            a += m.width;
        }
        if (box.is_empty()) continue;
        const double shift = chunk.anchor == 1 ? a / 2 : chunk.anchor == 2 ? a : 0;
        box.left += chunk.x - shift;
        box.right += chunk.x - shift;
        box.top += chunk.y;
        box.bottom += chunk.y;
        out.unite(box);
    }
    return out;
}

bool draw_greeked_chunk(Ctx& ctx, const TextChunk& chunk, TextEngine* engine) {
    if (!engine || !ctx.canvas || chunk.spans.empty()) return false;
    double width = 0, ascent = 0, x_height = 0;
    bool any = false;
    for (const DrawnTextBlock& run : chunk.spans) {
        if (run.text.empty()) continue;
        const MeasuredText m = engine->shaped_text(run.text, run.font);
        width += m.width;
        ascent = any ? std::min(ascent, m.ascent) : m.ascent;
        x_height = any ? std::max(x_height, m.x_height) : m.x_height;
        any = true;
    }
    if (!any || !(width > 0)) return false;
    const double shift = chunk.anchor == 1 ? width / 2 : chunk.anchor == 2 ? width : 0;
    const double left = chunk.x - shift;
    double bar = x_height;
    if (!(bar > 0)) bar = 0.72 * -ascent;
    if (!(bar > 0)) return false;
    const bool rotated = chunk.rotation != 0;
    if (rotated) {
        ctx.canvas->save();
        ctx.canvas->rotate(chunk.rotation, chunk.x, chunk.y);
    }
    gfx::Paint paint;
    paint.argb = 0xFF8C8C8Cu;
    paint.antialias = ctx.display.antialias != 0;
    ctx.canvas->draw_rect(left, chunk.y - bar, left + width, chunk.y, paint);
    if (rotated) ctx.canvas->restore();
    return true;
}

bool draw_text_on_path(Ctx& ctx, const Node& element, const Style& style, const Node& text_path,
                       TextEngine& engine) {
    std::string ref = text_path.href();
    if (!ref.empty() && ref.front() == '#') ref.erase(0, 1);
    if (ref.empty()) return false;
    const Node* target = ctx.node_by_id(ref);
    if (!target) return false;
    const TextPathGeom geom = text_path_geom(*target);
    if (!(geom.total_length > 0)) return false;
    Style tp;
    cascade_style(tp, style, text_path);

    Rect box = map_rect(shape_path(*target).bounds(), local_transform(*target));
    if (!ctx.outline_mode && !box.is_empty()) ctx.paint_box = &box;
    std::vector<TextChunk> chunks;
    int current = -1;
    TextPosition pos;
    layout_text(ctx, text_path, tp, chunks, current, pos);
    ctx.paint_box = nullptr;

    TextChunk all;
    for (TextChunk& c : chunks) {
        for (DrawnTextBlock& run : c.spans) all.spans.push_back(std::move(run));
    }
    if (!all.spans.empty()) {
        const TextPathOpts opts = TextPathOpts::parse(text_path, geom.total_length, tp.text_anchor);
        TextOpacityLayer layer(ctx, element);
        const int count = engine.collect_runs(ctx.canvas, all, geom, opts, nullptr, nullptr);
        if (count > 0 && ctx.stats) ++ctx.stats->texts;
    }
    return true;  // text on a path is neither cached nor greeked
}

void draw_text_chunks(Ctx& ctx, const Node& element, std::vector<TextChunk>& chunks,
                      TextEngine& engine, double scale, TextCacheEntry* entry) {
    TextOpacityLayer layer(ctx, element);
    const TextRunsDrawer drawer = [&engine](gfx::Canvas& canvas,
                                            const std::vector<TextChunk>& c) {
        return engine.draw_runs(&canvas, c);
    };
    const double g = ctx.display.greek_below;
    if (g > 0 && !ctx.outline_mode) {
        const double h = scale > 0 && std::isfinite(scale) ? scale : 1;
        const double r = ctx.pixel_size / h;
        std::vector<char> greeked(chunks.size(), 0);
        std::size_t greeked_count = 0, counted = 0;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            double m = 0;
            for (const DrawnTextBlock& run : chunks[i].spans) {
                if (!run.text.empty()) m = std::max(m, run.font.size);
            }
            if (!(m > 0)) continue;
            ++counted;
            const double t = std::isfinite(m / g) ? m / g : 0;
            const double u = h * t;
            if (t > 0 && r > t) {
                greeked[i] = 1;
                ++greeked_count;
                ctx.greek_max = std::max(ctx.greek_max, u);
            } else if (ctx.greek_min_drawn == 0 || ctx.greek_min_drawn > u) {
                ctx.greek_min_drawn = u;
            }
        }
        if (greeked_count > 0) {
            int total = 0;
            std::vector<TextChunk> others;
            for (std::size_t i = 0; i < chunks.size(); ++i) {
                if (greeked[i]) {
                    if (draw_greeked_chunk(ctx, chunks[i], &engine)) {
                        ++total;
                        if (ctx.stats) ++ctx.stats->greeked_chunks;
                    }
                } else {
                    others.push_back(chunks[i]);
                }
            }
            if (!others.empty() && ctx.canvas) total += engine.draw_runs(ctx.canvas, others);
            if (total >= 1 && ctx.stats) ++ctx.stats->texts;
            return;
        }
    }
    const int count = record_text_picture(ctx, entry, chunks, drawer);
    if (count >= 1 && ctx.stats) ++ctx.stats->texts;
}

void Ctx::draw_text_element(const Node& element, const Style& parent, const Mat3& matrix) {
    Style style;
    cascade_style(style, parent, element);
    const double scale = matrix_scale(matrix);

    if (drawn_bounds && element.nid != 0) {
        const LocalBounds local = node_local_bounds(element);
        if (local.valid && !local.box.is_empty()) {
            Rect box = map_rect(local.box, matrix);
            const double halo = ink_halo(element) * scale;
            const double o = std::max(halo > 0 && std::isfinite(halo) ? halo : 0, min_outset) +
                             stroke_outset(element, matrix);
            if (o > 0) {
                box.left -= o;
                box.top -= o;
                box.right += o;
                box.bottom += o;
            }
            (*drawn_bounds)[element.nid] = box;
        }
    }
    if (!style.visible) return;

    struct FactorRestore {
        double& f;
        double saved;
        ~FactorRestore() { f = saved; }
    } factor_restore{stroke_factor, stroke_factor};
    const bool non_scaling = has_non_scaling_stroke(element);
    if (non_scaling) {
        stroke_factor = non_scaling_factor(matrix);
        if (!style.stroke_none && style.stroke_width > 0 && stats) ++stats->non_scaling_strokes;
    } else {
        stroke_factor = 1;
    }

    TextEngine& engine = shared_text_engine();
    if (!engine.is_usable()) {
        if (stats) stats->note("text");
        return;
    }
    if (const Node* tp = text_path_child(element)) {
        if (draw_text_on_path(*this, element, style, *tp, engine)) return;
    }
    const std::string mode = lower_ascii(trim_space(element.attr("writing-mode")));
    if (!mode.empty() && mode != "lr" && mode != "lr-tb" && mode != "horizontal-tb" && stats) {
        stats->note("text-advanced");
    }

    Rect box;
    if (!outline_mode && text_needs_paint_box(element, style)) {
        RenderStats scratch;
        RenderStats* saved = stats;
        stats = &scratch;
        std::vector<TextChunk> measured;
        layout_text_element(*this, element, style, measured);
        stats = saved;
        box = text_chunks_bounds(&engine, measured);
        if (!box.is_empty()) paint_box = &box;
    }
    const bool cacheable = text_cache && !outline_mode && !recolour_ids && !paint_box &&
                           !non_scaling && !text_collector;
    std::string key;
    std::string signature;
    if (cacheable) {
        key = text_cache_key(element);
        signature = std::to_string(text_signature(*this, element));
        auto it = text_cache->entries.find(key);
        if (it != text_cache->entries.end() && it->second.signature == signature) {
            TextCacheEntry& entry = it->second;
            entry.last_pass = text_cache->pass;
            ++text_cache->hits;
            if (stats) ++stats->text_cache_hits;
            paint_box = nullptr;
            if (!entry.chunks.empty()) {
                draw_text_chunks(*this, element, entry.chunks, engine, scale, &entry);
            }
            return;
        }
        ++text_cache->misses;
        if (stats) ++stats->text_cache_misses;
    }
    std::vector<TextChunk> chunks;
    layout_text_element(*this, element, style, chunks);
    paint_box = nullptr;
    if (cacheable) {
        TextCacheEntry& entry = text_cache->entries[key];
        entry.signature = std::move(signature);
        entry.last_pass = text_cache->pass;
        entry.chunks = std::move(chunks);
        entry.picture.reset();
        entry.drawn_count = 0;
        if (!entry.chunks.empty()) {
            draw_text_chunks(*this, element, entry.chunks, engine, scale, &entry);
        }
    } else if (!chunks.empty()) {
        draw_text_chunks(*this, element, chunks, engine, scale, nullptr);
    }
}

}  // namespace svgscene
