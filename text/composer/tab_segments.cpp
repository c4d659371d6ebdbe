#include "text/composer/tab_segments.h"

#include <algorithm>
#include <string>

#include "text/composer/tab_stop_finder.h"

namespace svgscene {

namespace {

constexpr double kEpsilon = 1e-6;

enum class TabKind { tab, indent_here, right_indent };

// The tab character at `at`, which find_first_tab found.
TabKind tab_kind_at(std::string_view text, std::size_t at) {
    if (text[at] == '\t') return TabKind::tab;
    return static_cast<unsigned char>(text[at + 2]) == 0x94 ? TabKind::indent_here
                                                            : TabKind::right_indent;
}

std::size_t tab_length(TabKind kind) { return kind == TabKind::tab ? 1 : 3; }

double pen_after(double x, const std::string& anchor, double w) {
    if (anchor.empty()) return x + w;
    if (anchor == "middle") return x + w * 0.5;
    return x;
}

}  // namespace

std::optional<std::size_t> find_first_tab(std::string_view text, std::size_t from,
                                          std::size_t to) {
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\t') return i;
        if (b == 0xEF && i + 2 < to && static_cast<unsigned char>(text[i + 1]) == 0xB7) {
            const auto c = static_cast<unsigned char>(text[i + 2]);
            if (c == 0x94 || c == 0x95) return i;
        }
    }
    return std::nullopt;
}

std::vector<TabSegment> layout_tab_segments(std::string_view text, std::size_t start,
                                            std::size_t end, const ParaSetup& setup,
                                            double tab_origin, double start_x, double right_edge,
                                            const RangeWidthFn& width, double* end_x,
                                            double* indent_here) {
    end = std::min(end, text.size());
    auto measure = [&](std::size_t i, std::size_t j) { return width && i < j ? width(i, j) : 0.0; };
    std::vector<TabSegment> segments;
    double x = start_x;
    std::string anchor;
    std::size_t segment_start = start;
    std::string leader;
    double leader_from = 0;
    double leader_to = 0;
    double pen = start_x;

    while (true) {
        const std::optional<std::size_t> tab = find_first_tab(text, segment_start, end);
        const std::size_t segment_end = tab ? *tab : std::max(segment_start, end);
        pen = pen_after(x, anchor, measure(segment_start, segment_end));
        segments.push_back(
            {x, anchor, segment_start, segment_end, std::move(leader), leader_from, leader_to});
        leader.clear();
        leader_from = leader_to = 0;
        if (!tab) break;

        const TabKind kind = tab_kind_at(text, *tab);
        segment_start = *tab + tab_length(kind);
        const std::size_t next_end = find_first_tab(text, segment_start, end).value_or(end);
        const double following = measure(segment_start, next_end);
        double begin = 0;
        if (kind == TabKind::indent_here) {
            if (indent_here) *indent_here = pen;
            x = pen;
            anchor.clear();
            continue;
        }
        if (kind == TabKind::right_indent) {
            x = right_edge;
            anchor = "end";
            begin = right_edge - following;
        } else {
            AreaTabStop stop;
            if (!next_tab_stop(setup, tab_origin, pen, stop)) {
                x = pen;
                anchor.clear();
                continue;
            }
            const double p = stop.position;
            x = p;
            switch (stop.alignment) {
                case 1:
                    anchor = "middle";
                    begin = p - following / 2;
                    break;
                case 2:
                    anchor = "end";
                    begin = p - following;
                    break;
                case 3: {
                    const std::string& c = stop.alignment_character;
                    const std::size_t at =
                        c.empty() ? std::string_view::npos : text.find(c, segment_start);
                    if (at != std::string_view::npos && at + c.size() <= next_end) {
                        // The character itself lands on the stop.
                        x = p - measure(segment_start, at);
                        anchor.clear();
                        begin = x;
                    } else {
                        anchor = "end";
                        begin = p - following;
                    }
                    break;
                }
                default:
                    anchor.clear();
                    begin = p;
                    break;
            }
            leader = stop.leader;
        }
        // A segment never begins left of the pen; a leader only fills a real gap.
        if (begin < pen - kEpsilon) {
            x = pen;
            anchor.clear();
            leader.clear();
        } else if (begin > pen + kEpsilon && !leader.empty()) {
            leader_from = pen;
            leader_to = begin;
        } else {
            leader.clear();
        }
    }
    if (end_x) *end_x = pen;
    return segments;
}

MarkerPlacement place_list_marker(const ParaSetup& setup, double tab_origin, double line_start) {
    MarkerPlacement m{line_start, line_start, {}};
    if (!setup.has_marker()) return m;
    const double w = std::max(setup.marker.width, 0.0);
    double d = line_start + w;
    AreaTabStop stop;
    if (setup.marker.flag && next_tab_stop(setup, tab_origin, d, stop)) d = stop.position;
    m.text_start = d;
    if (d - line_start - w > kEpsilon) {
        if (setup.marker.alignment == "r") {
            m.marker_x = d;
            m.marker_anchor = "end";
        } else if (setup.marker.alignment == "c") {
            m.marker_x = line_start + (d - line_start) * 0.5;
            m.marker_anchor = "middle";
        }
    }
    return m;
}

}  // namespace svgscene
