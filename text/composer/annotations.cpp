#include "text/composer/annotations.h"

#include <algorithm>

#include "text/composer/area_text_scan.h"
#include "text/composer/even_spacing.h"

namespace svgscene {

namespace {

// The overhang a ruby may take on each side of its base, by the parent overhang amount code.
double allowed_overhang(const AreaAnnot& a, const AreaFont& base) {
    if (!a.ruby_overhang) return 0;
    switch (a.ruby_overhang_amount) {
        case 1: return ruby_size(a, base);
        case 2: return ruby_size(a, base) / 2;
        case 3: return base.size;
        case 4: return base.size / 2;
        case 5: return 1e12;
        default: return 0;
    }
}

const AreaAnnot* annotation_at(const AreaStyleHooks& hooks, std::uint64_t offset) {
    return hooks.font_at(offset).annotation.get();
}

}  // namespace

bool warichu_has_content(const AreaAnnot& a) {
    return a.warichu_on && a.warichu_lines > 0 && a.warichu_size > 0;
}

bool annotation_has_content(const AreaAnnot& a) {
    if (a.ruby_on && !a.ruby_text.empty()) return true;
    if (a.kenten_kind != 0 && (a.kenten_kind != 11 || !a.kenten_character.empty())) return true;
    return warichu_has_content(a);
}

bool annotation_has_content(const std::shared_ptr<const AreaAnnot>& annotation) {
    return annotation && annotation_has_content(*annotation);
}

AreaFont annotation_font(const AreaFont& base, double size, const std::string& family,
                         const std::string& weight, const std::string& style) {
    AreaFont f = base;
    f.annotation.reset();
    f.tate_chu_yoko = false;
    f.auto_tcy_digits = 0;
    f.jidori = 0;
    if (size > 0) f.size = size;
    if (!family.empty()) f.family = family;
    if (!weight.empty()) f.weight = weight;
    if (!style.empty()) f.style = style;
    return f;
}

double ruby_size(const AreaAnnot& a, const AreaFont& base) {
    if (a.ruby_font_size > 0) return a.ruby_font_size;
    const double percent = a.ruby_parent_scaling > 0 ? a.ruby_parent_scaling : 66;
    return base.size * percent / 100;
}

std::string kenten_mark(std::int32_t kind) {
    static const char* const kMarks[] = {
        "\xEF\xB9\x85",  // 1 U+FE45 sesame dot
        "\xEF\xB9\x86",  // 2 U+FE46 white sesame dot
        "\xE2\x97\x8F",  // 3 black circle
        "\xE2\x97\x8B",  // 4 white circle
        "\xE2\x96\xB2",  // 5 black triangle
        "\xE2\x96\xB3",  // 6 white triangle
        "\xE2\x97\x8E",  // 7 bullseye
        "\xE2\x97\x89",  // 8 fisheye
        "\xE2\x80\xA2",  // 9 bullet
        "\xE2\x97\xA6",  // 10 white bullet
    };
    if (kind < 1 || kind > 10) return {};
    return kMarks[kind - 1];
}

std::vector<AnnotSegment> annotated_segments(std::string_view text, std::size_t start,
                                             std::size_t end, const AreaStyleHooks* hooks,
                                             std::uint64_t base) {
    std::vector<AnnotSegment> out;
    if (!hooks || !hooks->font_at) return out;
    end = std::min(end, text.size());
    std::size_t at = start;
    while (at < end) {
        const AreaFont font = hooks->font_at(at + base);
        const AreaAnnot* annotation = font.annotation.get();
        std::size_t stretch_end = at;
        (void)decode_utf8(text, stretch_end);
        while (stretch_end < end && annotation_at(*hooks, stretch_end + base) == annotation) {
            (void)decode_utf8(text, stretch_end);
        }
        stretch_end = std::min(stretch_end, end);
        if (annotation && annotation_has_content(*annotation)) {
            AnnotSegment s;
            s.annotation = font.annotation;
            s.start = at;
            s.end = stretch_end;
            s.starts_new = at == 0 || annotation_at(*hooks, at - 1 + base) != annotation;
            s.base_text.assign(text.substr(at, stretch_end - at));
            out.push_back(std::move(s));
        }
        at = stretch_end;
    }
    return out;
}

double annotated_extent(const AreaAnnot& a, const std::string& base_text, const AreaFont& base_font,
                        const AreaMeasureFn& measure, double extent, bool* must_widen,
                        bool* overhangs) {
    auto width = [&](const std::string& text, const AreaFont& font) {
        return measure ? measure(text, font) : 0.0;
    };
    if (warichu_has_content(a)) {
        const AreaFont small =
            annotation_font(base_font, a.warichu_size * base_font.size / 100, {}, {}, {});
        double widest = 0;
        for (const auto& [s, e] : split_pieces(base_text, a.warichu_lines))
            widest = std::max(widest, width(base_text.substr(s, e - s), small));
        return widest;
    }
    if (!a.ruby_on || a.ruby_text.empty()) return extent;
    const AreaFont ruby_font = annotation_font(base_font, ruby_size(a, base_font),
                                               a.ruby_font_family, a.ruby_font_weight,
                                               a.ruby_font_slant);
    double ruby = width(a.ruby_text, ruby_font);
    if (a.ruby_x_scale > 0) ruby *= a.ruby_x_scale / 100;
    if (!(ruby > extent)) return extent;
    if (overhangs) *overhangs = true;
    if (a.ruby_parent_spacing == 0) return extent;
    const double side = allowed_overhang(a, base_font);
    const double needed = ruby - 2 * side;
    if (!(extent < needed)) return extent;
    if (must_widen) *must_widen = true;
    if (overhangs) *overhangs = 2 * side > 0;
    return needed;
}

}  // namespace svgscene
