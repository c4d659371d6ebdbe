// The measuring walk of point text, its styled display text and the bounds of text nodes.
#include "text/shaping/text_chunks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "svgscene/core/number_text.h"
#include "svgscene/geometry/element_outline.h"
#include "text/shaping/node_font.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_path_geom.h"
#include "text/shaping/text_path_layout.h"
#include "text/shaping/text_path_run.h"
#include "text/shaping/text_properties.h"
#include "text/shaping/xml_space.h"

namespace svgscene {
namespace {

bool is_tspan(const Node& n) {
    return n.element_kind == ElementKind::tspan || local_name(n.name) == "tspan";
}

bool unmeasurable(const Node& n) {
    const std::string_view l = local_name(n.name);
    return l == "textPath" || l == "textpath" || l == "tref" || l == "altGlyph";
}

// Nesting deeper than this is refused rather than walked, so hostile input cannot exhaust the
// stack of the recursive walk.
constexpr int kMaxTspanDepth = 256;

struct Walker {
    std::vector<MeasureChunk>& chunks;
    TextCollector* collector;
    int chunk_index;
    double x, y;
    bool last_was_space;  // the at-chunk-start state carried through the walk
    int depth = 0;

    bool walk(const Node& n, const TextFont& font, int anchor, bool inherited,
              CharOffsetState& lists) {
        const bool preserve = xml_space_preserve(n, inherited);
        bool new_chunk = false;
        if (n.find_attr("x")) {
            x = n.attr_number("x", x);
            new_chunk = true;
        }
        if (n.find_attr("y")) {
            y = n.attr_number("y", y);
            new_chunk = true;
        }
        x += text_first_length(n, "dx", font.size);
        y += text_first_length(n, "dy", font.size);
        const std::vector<double> dxs = text_length_list(n, "dx", font.size);
        const std::vector<double> dys = text_length_list(n, "dy", font.size);
        CharOffsetState own;
        CharOffsetState* in_force = &lists;
        if (dxs.size() >= 2 || dys.size() >= 2) {
            if (dxs.size() >= 2) own.dx = dxs;
            if (dys.size() >= 2) own.dy = dys;
            in_force = &own;
        }
        if (new_chunk || chunk_index < 0) {
            MeasureChunk c;
            c.x = x;
            c.y = y;
            c.anchor = anchor;
            chunks.push_back(std::move(c));
            chunk_index = int(chunks.size()) - 1;
            last_was_space = true;
            if (collector) collector->chunk_start = collector->display_length;
        }
        for (const Node& child : n.children) {
            if (child.kind == NodeKind::text) {
                const std::string decoded = decode_xml_entities(child.raw);
                std::vector<double> dx, dy;
                double dx_sum = 0, dy_sum = 0;
                const bool offsets = !in_force->dx.empty() || !in_force->dy.empty();
                if (offsets) take_char_offsets(*in_force, decoded, dx, dy, dx_sum, dy_sum);
                MeasureSegment seg;
                seg.font = font;
                std::vector<std::size_t> map;
                if (collector) {
                    const std::size_t before = collector->display_length;
                    const std::size_t first = collector->index_map.size();
                    collector->source += decoded;
                    seg.text = apply_white_space(decoded, preserve, last_was_space, before,
                                                 &collector->index_map, collector->chunk_start);
                    collector->display_length += seg.text.size();
                    for (std::size_t i = first; i < collector->index_map.size(); ++i)
                        map.push_back(collector->index_map[i] > before
                                          ? collector->index_map[i] - before
                                          : 0);
                } else {
                    seg.text = apply_white_space(decoded, preserve, last_was_space, 0,
                                                 offsets ? &map : nullptr, 0);
                }
                if (offsets) seg.offsets = build_offset_lists(decoded, dx, dy, map);
                chunks[std::size_t(chunk_index)].segments.push_back(std::move(seg));
                x += dx_sum;
                y += dy_sum;
            } else if (child.is_element()) {
                if (unmeasurable(child)) return false;
                if (!is_tspan(child)) continue;
                TextFont f = font;
                int a = anchor;
                apply_node_font_properties(child, f, a);
                if (++depth > kMaxTspanDepth) return false;
                const bool ok = walk(child, f, a, preserve, *in_force);
                --depth;
                if (!ok) return false;
            }
        }
        return true;
    }
};

}  // namespace

double text_first_length(const Node& node, const char* name, double font_size) {
    const std::vector<double> all = text_length_list(node, name, font_size);
    return all.empty() ? 0 : all.front();
}

std::vector<double> text_length_list(const Node& node, const char* name, double font_size) {
    std::vector<double> out;
    const Attribute* a = node.find_attr(name);
    if (!a) return out;
    const std::string& t = a->value;
    std::size_t pos = 0;
    while (pos < t.size()) {
        while (pos < t.size() && (t[pos] == ' ' || t[pos] == ',' || t[pos] == '\t' ||
                                  t[pos] == '\n' || t[pos] == '\r'))
            ++pos;
        if (pos >= t.size()) break;
        double v = 0;
        const std::size_t used = read_leading_number(std::string_view(t).substr(pos), v);
        if (used == 0) break;
        pos += used;
        if (t.compare(pos, 2, "em") == 0) {
            v *= font_size;
            pos += 2;
        }
        while (pos < t.size() && std::isalpha(static_cast<unsigned char>(t[pos]))) ++pos;
        if (std::isfinite(v)) out.push_back(v);
    }
    return out;
}

double take_offsets(std::size_t count, std::uint64_t position, const std::vector<double>& list,
                    std::vector<double>& out) {
    double sum = 0;
    for (std::size_t i = 0; i < count && position + i < list.size(); ++i) {
        out.push_back(list[std::size_t(position + i)]);
        sum += list[std::size_t(position + i)];
    }
    return sum;
}

std::size_t take_char_offsets(CharOffsetState& state, const std::string& text,
                              std::vector<double>& dx, std::vector<double>& dy, double& dx_sum,
                              double& dy_sum) {
    dx_sum = dy_sum = 0;
    if (state.dx.empty() && state.dy.empty()) return 0;
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    dx_sum = take_offsets(n, state.position, state.dx, dx);
    dy_sum = take_offsets(n, state.position, state.dy, dy);
    state.position += n;
    return n;
}

bool collect_text_chunks(const Node& node, const TextFont& font, int anchor, bool preserve_space,
                         std::vector<MeasureChunk>& chunks, int chunk_index, double x, double y,
                         bool at_chunk_start, TextCollector* collector) {
    Walker w{chunks, collector, chunk_index, x, y, at_chunk_start};
    CharOffsetState lists;
    return w.walk(node, font, anchor, preserve_space, lists);
}

StyledText styled_text_of_node(const Node& root, const Node& node, const TextFont& font, int anchor,
                               const std::string& source) {
    StyledText out;
    const bool inherited = node.nid != 0 ? xml_space_at(root, node.nid) : false;
    // xml_space_at already applied the node's own flag; the walk applies it again, harmlessly.
    std::vector<MeasureChunk> chunks;
    TextCollector collector;
    if (!collect_text_chunks(node, font, anchor, inherited, chunks, -1, 0, 0, true, &collector))
        return out;
    for (const MeasureChunk& c : chunks)
        for (const MeasureSegment& s : c.segments) {
            if (s.text.empty()) continue;
            out.text += s.text;
            out.runs.push_back({out.text.size(), s.font});
        }
    const bool matches = collector.source == source && collector.index_map.size() == source.size();
    if (!matches && out.text != source) {
        out = StyledText{};
        return out;
    }
    out.valid = true;
    if (matches) {
        out.index_map = std::move(collector.index_map);
        out.remapped = out.text != source;
    }
    return out;
}

void offset_extent(MeasuredText& m, const OffsetLists& o) {
    if (o.keys.empty()) return;
    for (MeasuredCluster& c : m.clusters) {
        const auto it = std::upper_bound(o.keys.begin(), o.keys.end(), c.start);
        if (it == o.keys.begin()) continue;
        const double dx = o.dx[std::size_t(it - o.keys.begin()) - 1];
        c.x_start += dx;
        c.x_end += dx;
    }
    if (!o.dy.empty()) {
        const auto [lo, hi] = std::minmax_element(o.dy.begin(), o.dy.end());
        m.ascent += *lo;
        m.descent += *hi;
    }
}

bool text_path_bounds(const Node& root, const TextEngine& engine, const Node& node, double& left,
                      double& top, double& right, double& bottom) {
    TextPathGeom geom;
    TextChunk chunk;
    TextPathOpts opts;
    std::string processed;
    TextFont font;
    if (!text_session_detail::te_text_path_run(root, engine, node, nullptr, geom, chunk, opts,
                                               processed, font))
        return false;
    std::vector<TextPathPlacement> records;
    engine.collect_runs(nullptr, chunk, geom, opts, &records, nullptr);
    if (records.empty()) return false;
    const MeasuredText m = engine.shaped_text(processed, font);
    const double shift = dominant_baseline_shift(opts.align, m.ascent, m.descent);
    Rect box;
    for (const TextPathPlacement& r : records) {
        if (!r.placed) continue;
        const double h = std::max(0.0, (r.pen_end - r.pen_start) / 2);
        const double c = std::cos(r.angle), s = std::sin(r.angle);
        for (const double e : {m.ascent + shift, m.descent + shift})
            for (const double sign : {-1.0, 1.0})
                box.add_point(r.x + sign * h * c - e * s, r.y + sign * h * s + e * c);
    }
    if (box.is_empty()) return false;
    left = box.left;
    top = box.top;
    right = box.right;
    bottom = box.bottom;
    return true;
}

bool text_node_bounds(const Node& root, const TextEngine& engine, const Node& node, double& left,
                      double& top, double& right, double& bottom,
                      const std::vector<const Node*>* path) {
    if (!node.is_element() || !is_text_element(node) || !engine.is_usable()) return false;
    if (text_path_bounds(root, engine, node, left, top, right, bottom)) return true;
    if (node.find_attr("data-ovra-area")) {
        Rect box;
        if (!text_area_box(node, box)) return false;
        left = box.left;
        top = box.top;
        right = box.right;
        bottom = box.bottom;
        return true;
    }
    TextFont font;
    int anchor = 0;
    bool preserve = false;
    cascade_text_font(root, node.nid, font, anchor, path, &preserve);
    const double x = node.attr_number("x", 0), y = node.attr_number("y", 0);
    std::vector<MeasureChunk> chunks;
    if (!collect_text_chunks(node, font, anchor, preserve, chunks, -1, x, y, true, nullptr))
        return false;
    Rect all;
    for (const MeasureChunk& c : chunks) {
        double s = 0, lo = std::numeric_limits<double>::infinity(), hi = -lo;
        double ascent = 0, descent = 0;
        bool any = false;
        for (const MeasureSegment& seg : c.segments) {
            if (seg.text.empty()) continue;
            MeasuredText m = engine.shaped_text(seg.text, seg.font);
            double l = s, r = s + m.width;
            if (!seg.offsets.keys.empty()) {
                offset_extent(m, seg.offsets);
                for (const MeasuredCluster& k : m.clusters) {
                    l = std::min({l, s + k.x_start, s + k.x_end});
                    r = std::max({r, s + k.x_start, s + k.x_end});
                }
            }
            lo = std::min(lo, l);
            hi = std::max(hi, r);
            ascent = any ? std::min(ascent, m.ascent) : m.ascent;
            descent = any ? std::max(descent, m.descent) : m.descent;
            any = true;
            s += m.width;
        }
        if (!any) continue;
        const double cx = c.x + (c.anchor == 1 ? -s / 2 : c.anchor == 2 ? -s : 0);
        all.add_point(cx + lo, c.y + ascent);
        all.add_point(cx + hi, c.y + descent);
    }
    if (all.is_empty()) {
        const MeasuredText m = engine.shaped_text(" ", font);
        all = Rect{x, y + m.ascent, x, y + m.descent};
    }
    left = all.left;
    top = all.top;
    right = all.right;
    bottom = all.bottom;
    return true;
}

const Node* text_path_child(const Node& node) {
    for (const Node& c : node.children) {
        if (!c.is_element()) continue;
        const std::string_view l = local_name(c.name);
        if (l == "textPath" || l == "textpath") return &c;
    }
    return nullptr;
}

std::uint32_t utf8_code_point_at(const std::string& text, std::size_t offset) {
    if (offset >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) return lead;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, cp = lead & 0x07;
    else
        return 0;
    if (offset + std::size_t(extra) >= text.size()) return 0;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[offset + std::size_t(k)]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

double dominant_baseline_shift(int kind, double ascent, double descent) {
    return kind == 1 ? -ascent : kind == 2 ? -descent : kind == 3 ? -(ascent + descent) / 2 : 0;
}

}  // namespace svgscene
