// Run text, offset lists and the superscript and subscript shift.
#include "text/shaping/run_text.h"

#include <algorithm>

namespace svgscene {

std::string apply_white_space(const std::string& source, bool preserve, bool& last_was_space,
                              std::size_t base, std::vector<std::size_t>* map,
                              std::size_t floor) {
    std::string out;
    out.reserve(source.size());
    std::vector<std::size_t> pending;  // map entries waiting for the next written byte
    auto write = [&](char c) {
        if (map) {
            for (std::size_t at : pending) (*map)[at] = base + out.size();
            pending.clear();
            map->push_back(base + out.size());
        }
        out += c;
        last_was_space = c == ' ';
    };
    auto drop = [&] {
        if (!map) return;
        if (last_was_space && base + out.size() > floor) {
            map->push_back(base + out.size() - 1);
        } else {
            pending.push_back(map->size());
            map->push_back(0);
        }
    };
    for (char c : source) {
        if (preserve) {
            write(c == '\t' || c == '\n' ? ' ' : c);
        } else if (c == '\n') {
            drop();
        } else if (last_was_space && (c == ' ' || c == '\t')) {
            drop();
        } else {
            write(c == '\t' ? ' ' : c);
        }
    }
    if (map)
        for (std::size_t at : pending) (*map)[at] = base + out.size();
    return out;
}

OffsetLists build_offset_lists(const std::string& source, const std::vector<double>& dx,
                               const std::vector<double>& dy,
                               const std::vector<std::size_t>& map) {
    OffsetLists out;
    const std::size_t n = std::max(dx.size(), dy.size());
    double run_dx = 0, run_dy = 0;
    std::size_t i = 0;
    for (std::size_t j = 0; j < source.size() && i < n; ++j) {
        const unsigned char c = static_cast<unsigned char>(source[j]);
        if (c >= 0x80 && c <= 0xBF) continue;  // inside a code point
        run_dx += i < dx.size() ? dx[i] : 0;
        run_dy += i < dy.size() ? dy[i] : 0;
        const std::size_t key = j < map.size() ? map[j] : j;
        if (!out.keys.empty() && out.keys.back() == key) {
            out.dx.back() = run_dx;
            out.dy.back() = run_dy;
        } else {
            out.keys.push_back(key);
            out.dx.push_back(run_dx);
            out.dy.push_back(run_dy);
        }
        ++i;
    }
    return out;
}

std::string span_run_text(const DrawnTextBlock& span, bool& last_was_space,
                          OffsetLists& offsets) {
    offsets = {};
    if (span.dx.empty() && span.dy.empty())
        return apply_white_space(span.text, span.white_space, last_was_space, 0, nullptr, 0);
    std::vector<std::size_t> map;
    std::string run = apply_white_space(span.text, span.white_space, last_was_space, 0, &map, 0);
    offsets = build_offset_lists(span.text, span.dx, span.dy, map);
    return run;
}

double DrawnTextBlock::super_sub_shift(const DrawnTextBlock& span, const gfx::Font& font) {
    const bool super = span.baseline_shift_kind == 1;
    const double size = super ? span.superscript_size : span.subscript_size;
    const double position = super ? span.superscript_position : span.subscript_position;
    const double sign = super ? 1.0 : -1.0;
    if (size > 0) return sign * (span.font.size / (size / 100)) * (position / 100);
    const gfx::FontMetrics m = font.metrics();
    return sign * (double(m.descent) - double(m.ascent)) * 0.5;
}

}  // namespace svgscene
