// Building the line maps of a text session: area, multi-line, path and single-line modes.
#include "text/shaping/text_session_metrics.h"

#include <algorithm>
#include <cmath>

#include "svgscene/core/scene.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "svgscene/index/world_matrix_cache.h"
#include "text/shaping/grapheme_edit.h"
#include "text/shaping/node_font.h"
#include "text/shaping/text_chunks.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_path_geom.h"
#include "text/shaping/text_path_layout.h"
#include "text/shaping/text_path_run.h"

namespace svgscene {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A performance scope through the inputs' hooks; nothing without both members.
class Scope {
public:
    Scope(const TextPerfHooks* hooks, const char* label) : label_(label) {
        if (hooks && hooks->stamp && hooks->end) {
            hooks_ = hooks;
            stamp_ = hooks->stamp();
        }
    }
    ~Scope() {
        if (hooks_) hooks_->end(stamp_, label_, 0);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const TextPerfHooks* hooks_ = nullptr;
    const char* label_;
    std::uint64_t stamp_ = 0;
};

std::vector<double> stops_from(double x, const std::vector<double>& advances) {
    std::vector<double> stops = {x};
    for (double a : advances) stops.push_back(stops.back() + a);
    return stops;
}

double anchored_x(double x, int anchor, double width) {
    return anchor == 1 ? x - width / 2 : anchor == 2 ? x - width : x;
}

// Boundaries that cover the text, else its code points.
std::vector<std::size_t> covering(std::vector<std::size_t> b, const std::string& text) {
    if (b.size() >= 2 && b.front() == 0 && b.back() == text.size()) return b;
    return code_point_boundaries(text);
}

std::vector<double> remapped_stops(const std::vector<double>& stops, const std::string& display,
                                   const std::vector<std::size_t>& index_map,
                                   const std::vector<std::size_t>& source,
                                   const std::vector<std::size_t>* display_boundaries) {
    std::vector<double> out;
    for (std::size_t c :
         remap_boundaries_to_clusters(display, index_map, source, display_boundaries))
        out.push_back(c < stops.size() ? stops[c] : stops.back());
    return out;
}

TextEngine* engine_of(const TextSessionInputs& in) {
    if (!in.engine_slot) return nullptr;
    if (!*in.engine_slot) *in.engine_slot = std::make_unique<TextEngine>();
    return in.engine_slot->get();
}

void single_line(TextSessionMetrics& m, const TextSessionInputs& in, const TextEngine& engine) {
    TextEditor& ed = *in.editor;
    const TextFont font = in.font ? *in.font : TextFont{};
    const MeasuredText measured = engine.shaped_text(ed.text, font);
    std::vector<std::size_t> measured_b = measured.cluster_boundaries();
    std::vector<double> advances = measured.cluster_advances();
    double width = measured.width, ascent = measured.ascent, descent = measured.descent;

    StyledText styled;
    bool display = false;
    if (in.scene && !ed.text.empty()) {
        if (const Node* node = find_node_by_nid(in.scene->document.root, in.nid)) {
            styled = styled_text_of_node(in.scene->document.root, *node, font, in.anchor, ed.text);
            display = styled.valid && styled.text != ed.text;
        }
    }
    m.display_text = display ? styled.text : ed.text;
    std::vector<std::size_t> display_b;
    if (ed.text.empty()) {
        const MeasuredText space = engine.shaped_text(" ", font);
        ascent = space.ascent;
        descent = space.descent;
        width = 0;
        advances.clear();
    } else if (display) {
        const StyledMeasure sm = measure_styled_clusters(engine, styled.text, font, styled.runs);
        advances = sm.advances;
        ascent = sm.ascent;
        descent = sm.descent;
        m.styled_widths = sm.styled;
        width = 0;
        for (double a : advances) width += a;
        display_b = sm.boundaries;
    } else if (ed.has_character_styles() && measured_b.size() >= 2) {
        // Cluster by cluster with the editor's styles, grouped while the font stays equal.
        const std::size_t n = measured_b.size() - 1;
        std::vector<double> adv;
        double w = 0, a = ascent, d = descent;
        bool ok = true;
        for (std::size_t i = 0; i < n && ok;) {
            const TextFont f = font_from_style_map(font, ed.style_map_at(i));
            std::size_t j = i + 1;
            while (j < n && font_from_style_map(font, ed.style_map_at(j)).equals(f)) ++j;
            const MeasuredText g =
                engine.shaped_text(ed.text.substr(measured_b[i], measured_b[j] - measured_b[i]), f);
            if (g.clusters.size() != j - i) {
                ok = false;
                break;
            }
            for (double v : g.cluster_advances()) adv.push_back(v);
            w += g.width;
            a = std::min(a, g.ascent);
            d = std::max(d, g.descent);
            i = j;
        }
        if (ok) {
            advances = std::move(adv);
            width = w;
            ascent = a;
            descent = d;
            m.styled_widths = true;
        }
    }
    const double x = anchored_x(in.x, in.anchor, width);
    m.current_line = {in.y + ascent, descent - ascent, stops_from(x, advances)};
    m.boundaries = covering(measured_b, ed.text);
    ed.offer_grapheme_boundaries(m.boundaries);
    if (display && !m.current_line.stops.empty() && !m.boundaries.empty())
        m.current_line.stops = remapped_stops(m.current_line.stops, styled.text, styled.index_map,
                                              m.boundaries, &display_b);
}

}  // namespace

std::vector<std::size_t> MeasuredText::cluster_boundaries() const {
    if (clusters.empty()) return {0};
    std::vector<std::size_t> out = {clusters.front().start};
    for (const MeasuredCluster& c : clusters) out.push_back(c.end);
    return out;
}

std::vector<double> MeasuredText::cluster_advances() const {
    std::vector<double> out;
    for (const MeasuredCluster& c : clusters) out.push_back(c.x_end - c.x_start);
    return out;
}

std::vector<std::size_t> segment_graphemes(const std::string& text) {
    return grapheme_boundaries(text.data(), text.size());
}

std::vector<std::size_t> code_point_boundaries(const std::string& text) {
    std::vector<std::size_t> out = {0};
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = (c & 0xE0) == 0xC0   ? 2
                                : (c & 0xF0) == 0xE0 ? 3
                                : (c & 0xF8) == 0xF0 ? 4
                                                     : 1;
        i = std::min(text.size(), i + len);
        out.push_back(i);
    }
    return out;
}

std::vector<std::size_t> remap_boundaries_to_clusters(const std::string& display,
                                                      const std::vector<std::size_t>& index_map,
                                                      const std::vector<std::size_t>& source,
                                                      const std::vector<std::size_t>* db) {
    std::vector<std::size_t> table(display.size() + 1, 0);
    if (db && db->size() >= 2 && db->front() == 0 && db->back() == display.size()) {
        for (std::size_t j = 0; j + 1 < db->size(); ++j)
            for (std::size_t b = (*db)[j]; b < (*db)[j + 1]; ++b) table[b] = j;
        table[display.size()] = db->size() - 1;
    } else {
        std::size_t index = 0;
        for (std::size_t b = 0; b < display.size(); ++b) {
            const bool continuation = (static_cast<unsigned char>(display[b]) & 0xC0) == 0x80;
            if (!continuation && b > 0) ++index;
            table[b] = index;
        }
        table[display.size()] = display.empty() ? 0 : index + 1;
    }
    std::vector<std::size_t> out;
    out.reserve(source.size());
    for (std::size_t b : source) {
        std::size_t at = b < index_map.size() ? index_map[b] : display.size();
        at = std::min(at, display.size());
        out.push_back(table[at]);
    }
    return out;
}

StyledMeasure measure_styled_clusters(const TextEngine& engine, const std::string& text,
                                      const TextFont& base, const std::vector<StyledRun>& runs) {
    StyledMeasure out;
    const MeasuredText whole = engine.shaped_text(text, base);
    out.advances = whole.cluster_advances();
    out.boundaries = whole.cluster_boundaries();
    out.ascent = whole.ascent;
    out.descent = whole.descent;
    if (out.boundaries.size() < 2 || out.boundaries.front() != 0 ||
        out.boundaries.back() != text.size() || out.boundaries.size() != out.advances.size() + 1) {
        out.boundaries = code_point_boundaries(text);
        out.advances.clear();
        for (std::size_t i = 0; i + 1 < out.boundaries.size(); ++i)
            out.advances.push_back(engine.text_width(
                text.substr(out.boundaries[i], out.boundaries[i + 1] - out.boundaries[i]), base));
    }
    if (text.empty() || runs.empty() || (runs.size() == 1 && runs[0].font.equals(base))) return out;
    const std::size_t n = out.advances.size();
    const auto run_of = [&](std::size_t start) {
        for (std::size_t r = 0; r < runs.size(); ++r)
            if (runs[r].end > start) return r;
        return runs.size() - 1;
    };
    std::vector<double> adv;
    double a = 0, d = 0;
    bool first = true;
    for (std::size_t i = 0; i < n;) {
        const std::size_t r = run_of(out.boundaries[i]);
        std::size_t j = i + 1;
        while (j < n && runs[run_of(out.boundaries[j])].font.equals(runs[r].font)) ++j;
        const MeasuredText g = engine.shaped_text(
            text.substr(out.boundaries[i], out.boundaries[j] - out.boundaries[i]), runs[r].font);
        if (g.clusters.size() != j - i) return out;
        for (double v : g.cluster_advances()) adv.push_back(v);
        a = first ? g.ascent : std::min(a, g.ascent);
        d = first ? g.descent : std::max(d, g.descent);
        first = false;
        i = j;
    }
    if (adv.size() != n) return out;
    out.advances = std::move(adv);
    out.ascent = a;
    out.descent = d;
    out.styled = true;
    return out;
}

std::vector<Point> tspan_positions(const Node& text, double base) {
    if (!(base > 0)) base = 16;
    std::vector<Point> out;
    double x = text.attr_number("x", 0) + text_first_length(text, "dx", base);
    double y = text.attr_number("y", 0) + text_first_length(text, "dy", base);
    for (const Node& c : text.children) {
        if (!c.is_element()) continue;
        if (local_name(c.name) != "tspan") return {};
        const double size =
            c.attr_number("font-size", base) > 0 ? c.attr_number("font-size", base) : base;
        const double dx = text_first_length(c, "dx", size), dy = text_first_length(c, "dy", size);
        const bool sets = c.find_attr("x") || c.find_attr("y");
        if (!sets && dx == 0 && dy == 0) return {};
        x = c.attr_number("x", x) + dx;
        y = c.attr_number("y", y) + dy;
        out.push_back({x, y});
    }
    return out;
}

void TextSessionMetrics::clear() {
    path_carets.clear();
    current_line = {};
    boundaries.clear();
    area_editor = nullptr;
    area_editor_token.reset();
    lines.clear();
    baselines.clear();
    multi_line = false;
}

TextSessionMetrics* TextSessionMetrics::forget_editor(TextEditor* ed) {
    const bool linked = ed && ed == editor && !editor_token.expired();
    editor = nullptr;
    editor_token.reset();
    if (ed && ed == area_editor) {
        area_editor = nullptr;
        area_editor_token.reset();
        boundaries.clear();
    }
    return linked ? this : nullptr;
}

void TextSessionMetrics::forget_remembered_text(TextEditor* ed) {
    remembered_text.clear();
    remembered_boundaries.clear();
    editor = nullptr;
    editor_token.reset();
    if (ed) ed->metrics = nullptr;
}

void build_text_metrics(TextSessionMetrics& m, const TextSessionInputs& in) {
    Scope scope(in.perf, "text: metrics (line map)");
    m.current_line = {};
    m.lines.clear();
    m.baselines.clear();
    m.boundaries.clear();
    m.display_text.clear();
    m.area_editor = nullptr;
    m.area_editor_token.reset();
    m.multi_line = false;
    m.styled_widths = false;
    TextEditor* ed = in.editor;
    if (!ed || !ed->loaded) return;
    if (in.area) {
        bool adopted = ed->graphemes_valid || ed->adopt_pending_segmentation();
        if (!adopted) {
            const std::string* old_text = nullptr;
            const std::vector<std::size_t>* old_table = nullptr;
            if (!ed->remembered_boundaries.empty()) {
                old_text = &ed->remembered_text;
                old_table = &ed->remembered_boundaries;
            } else if (!m.remembered_boundaries.empty()) {
                old_text = &m.remembered_text;
                old_table = &m.remembered_boundaries;
            }
            if (old_text) {
                Scope s(in.perf, "text: grapheme segmentation (SkUnicode, edited window)");
                m.boundaries = graphemes_after_edit(*old_text, *old_table, ed->text);
            } else {
                Scope s(in.perf, "text enter: grapheme segmentation (SkUnicode, full story)");
                m.boundaries = segment_graphemes(ed->text);
            }
            ed->offer_grapheme_boundaries(m.boundaries);
        } else {
            m.area_editor = ed;
            m.area_editor_token = ed->liveness_token();
        }
        ed->metrics = &m;
        m.editor = ed;
        m.editor_token = ed->liveness_token();
        return;
    }
    TextEngine* engine = engine_of(in);
    if (!engine || !engine->is_usable()) return;
    if (in.on_path) {
        m.build_path_metrics(in);
        return;
    }
    if (ed->multi_line) {
        m.multi_line = true;
        if (build_multiline_metrics(m, in)) return;
        m.multi_line = false;
    }
    single_line(m, in, *engine);
}

bool build_multiline_metrics(TextSessionMetrics& m, const TextSessionInputs& in) {
    m.lines.clear();
    m.baselines.clear();
    m.boundaries.clear();
    m.area_editor = nullptr;
    m.area_editor_token.reset();
    m.display_text.clear();
    m.styled_widths = false;
    TextEditor* ed = in.editor;
    TextEngine* engine = engine_of(in);
    if (!ed || !in.scene || !engine || !engine->is_usable()) return true;
    const std::string& text = ed->text;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t start = 0;;) {
        const std::size_t nl = text.find('\n', start);
        ranges.emplace_back(start, nl == std::string::npos ? text.size() : nl);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const TextFont base = in.font ? *in.font : TextFont{};
    struct LineSource {
        Point pos;
        TextFont font;
        int anchor = 0;
        const Node* child = nullptr;
    };
    std::vector<LineSource> sources;
    const Node* node = find_node_by_nid(in.scene->document.root, in.nid);
    if (node) {
        const std::vector<Point> positions = tspan_positions(*node, base.size);
        std::size_t k = 0;
        for (const Node& c : node->children) {
            if (!c.is_element()) continue;
            if (k >= positions.size()) {
                sources.clear();
                break;
            }
            LineSource s{positions[k++], base, in.anchor, &c};
            apply_node_font_properties(c, s.font, s.anchor);
            sources.push_back(std::move(s));
        }
    }
    if (sources.size() != ranges.size()) {
        std::size_t elements = 0;
        if (node)
            for (const Node& c : node->children) elements += c.is_element();
        if (!node || elements != ranges.size()) return false;
        sources.clear();
        const double lh = ed->line_height();
        for (std::size_t i = 0; i < ranges.size(); ++i)
            sources.push_back({{in.x, in.y + double(i) * lh}, base, in.anchor, nullptr});
    }
    const bool children = std::all_of(sources.begin(), sources.end(),
                                      [](const LineSource& s) { return s.child != nullptr; });
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const LineSource& src = sources[i];
        const std::string t = text.substr(ranges[i].first, ranges[i].second - ranges[i].first);
        StyledText styled;
        bool display = false;
        if (!t.empty() && children) {
            styled =
                styled_text_of_node(in.scene->document.root, *src.child, src.font, src.anchor, t);
            display = styled.valid && styled.text != t;
        }
        const std::string shaped = display ? styled.text : t;
        if (i > 0) m.display_text += "\n";
        m.display_text += shaped;
        std::vector<double> advances;
        std::vector<std::size_t> source_b = {0}, measured_b;
        double ascent = 0, descent = 0;
        if (!t.empty()) {
            const StyledMeasure sm = measure_styled_clusters(
                *engine, shaped, src.font, styled.valid ? styled.runs : std::vector<StyledRun>{});
            if (sm.styled) m.styled_widths = true;
            advances = sm.advances;
            ascent = sm.ascent;
            descent = sm.descent;
            measured_b = sm.boundaries;
            source_b = display ? covering(engine->shaped_text(t, src.font).cluster_boundaries(), t)
                               : sm.boundaries;
        } else {
            const MeasuredText space = engine->shaped_text(" ", src.font);
            ascent = space.ascent;
            descent = space.descent;
        }
        double width = 0;
        for (double a : advances) width += a;
        MetricsLine line{src.pos.y + ascent, descent - ascent,
                         stops_from(anchored_x(src.pos.x, src.anchor, width), advances)};
        if (display)
            line.stops =
                remapped_stops(line.stops, styled.text, styled.index_map, source_b, &measured_b);
        m.lines.push_back(std::move(line));
        m.baselines.push_back(src.pos.y);
        for (std::size_t k = 0; k + 1 < source_b.size(); ++k)
            m.boundaries.push_back(ranges[i].first + source_b[k]);
        if (i + 1 < ranges.size()) m.boundaries.push_back(ranges[i].second);
    }
    m.boundaries.push_back(text.size());
    ed->offer_grapheme_boundaries(m.boundaries);
    m.current_line = m.lines.front();
    return true;
}

void TextSessionMetrics::build_path_metrics(const TextSessionInputs& in) {
    current_line = {};
    path_carets.clear();
    boundaries.clear();
    area_editor = nullptr;
    area_editor_token.reset();
    TextEditor* ed = in.editor;
    TextEngine* engine = engine_of(in);
    if (!ed || !in.scene || !engine || !engine->is_usable()) return;
    const Node& root = in.scene->document.root;
    const Node* node = find_node_by_nid(root, in.nid);
    if (!node) return;
    boundaries = code_point_boundaries(ed->text);
    ed->offer_grapheme_boundaries(boundaries);
    TextPathGeom geom;
    TextChunk chunk;
    TextPathOpts opts;
    std::string display, raw;
    std::vector<std::size_t> offsets;
    TextFont font;
    const auto set_line = [&] {
        if (path_carets.empty()) return;
        const PathCaret& f = path_carets.front();
        current_line = {f.top_y, std::max(f.bottom_y - f.top_y, 1.0), {f.base_x}};
    };
    const auto frame = [](double px, double py, double a, double top, double bottom) {
        return PathCaret{px - std::sin(a) * top,
                         py + std::cos(a) * top,
                         px - std::sin(a) * bottom,
                         py + std::cos(a) * bottom,
                         px,
                         py};
    };
    if (text_session_detail::te_text_path_run(root, *engine, *node, nullptr, geom, chunk, opts,
                                              display, font, &raw, &offsets)) {
        std::vector<TextPathPlacement> records;
        engine->collect_runs(nullptr, chunk, geom, opts, &records, nullptr);
        std::vector<std::size_t> mapped;
        if (raw == ed->text && offsets.size() == raw.size())
            mapped = remap_boundaries_to_clusters(display, offsets, boundaries, nullptr);
        const MeasuredText m = engine->shaped_text(display.empty() ? " " : display, font);
        const double shift = dominant_baseline_shift(opts.align, m.ascent, m.descent);
        const double top = m.ascent + shift, bottom = m.descent + shift;
        const double sign = (opts.reverse_side || opts.backward) ? -1 : 1;
        for (std::size_t i = 0; i <= ed->grapheme_count(); ++i) {
            const std::size_t g = i < mapped.size() ? mapped[i] : i;
            double d = 0, angle = 0;
            if (records.empty()) {
                d = std::max(0.0, opts.start_offset);
            } else if (g < records.size()) {
                const TextPathPlacement& r = records[g];
                d = r.distance - (r.pen_end - r.pen_start) / 2 * sign;
                angle = r.angle;
            } else {
                const TextPathPlacement& r = records.back();
                d = r.distance + (r.pen_end - r.pen_start) / 2 * sign;
                angle = r.angle;
            }
            double px = 0, py = 0, a = 0;
            if (geom.point_at(d, px, py, a)) {
                // The angle stays the record's: it already carries the half turn of a turned side.
            } else if (geom.point_at(std::clamp(d, 0.0, geom.total_length), px, py, a)) {
                angle = a;
            } else {
                if (!path_carets.empty()) path_carets.push_back(path_carets.back());
                continue;
            }
            path_carets.push_back(frame(px, py, angle, top, bottom));
        }
        set_line();
        return;
    }
    if (!ed->text.empty()) return;
    const Node* tp = text_path_child(*node);
    if (!tp) return;
    std::string ref = tp->href();
    if (!ref.empty() && ref.front() == '#') ref.erase(0, 1);
    const Node* target = find_element_by_id(root, ref);
    if (!target) return;
    geom = text_path_geom(*target);
    if (!(geom.total_length > 0)) return;
    int anchor = 0;
    cascade_text_font(root, node->nid, font, anchor);
    apply_node_font_properties(*tp, font, anchor);
    opts = TextPathOpts::parse(*tp, geom.total_length, anchor);
    const MeasuredText space = engine->shaped_text(" ", font);
    const double shift = dominant_baseline_shift(opts.align, space.ascent, space.descent);
    const double d = std::clamp(opts.start_offset, 0.0, geom.total_length);
    double px = 0, py = 0, a = 0;
    if (!geom.point_at(d, px, py, a)) return;
    if (opts.reverse_side || opts.backward) a += kPi;
    path_carets.push_back(frame(px, py, a, space.ascent + shift, space.descent + shift));
    set_line();
}

}  // namespace svgscene
