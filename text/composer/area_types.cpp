#include "text/composer/area_types.h"

#include <tuple>

namespace svgscene {

namespace {

auto font_tie(const AreaFont& f) {
    return std::tie(
        f.family, f.size, f.weight, f.style, f.letter_spacing, f.word_spacing, f.variation_settings,
        f.stretch, f.horizontal_scale, f.kerning, f.optical_kerning, f.no_break, f.kern_value,
        f.feature_settings, f.rotate_single_byte, f.character_rotation, f.tate_chu_yoko,
        f.tate_chu_yoko_x_offset, f.tate_chu_yoko_y_offset, f.jidori, f.auto_tcy_digits,
        f.auto_tcy_roman, f.font_substituted, f.case_transform, f.small_caps, f.small_caps_scale);
}

}  // namespace

bool operator==(const AreaFont& a, const AreaFont& b) {
    if (font_tie(a) != font_tie(b)) return false;
    if (a.annotation == b.annotation) return true;
    return a.annotation && b.annotation && *a.annotation == *b.annotation;
}

std::string fragment_text(const std::string& text, std::size_t start, std::size_t end,
                          bool hyphenated, std::int32_t& removed) {
    removed = 0;
    if (end > text.size()) end = text.size();
    if (start > end) start = end;
    std::string out;
    out.reserve(end - start + 1);
    for (std::size_t i = start; i < end; ++i) {
        // U+00AD is C2 AD in UTF-8.
        if (i + 1 < end && static_cast<unsigned char>(text[i]) == 0xC2 &&
            static_cast<unsigned char>(text[i + 1]) == 0xAD) {
            ++removed;
            ++i;
            continue;
        }
        out += text[i];
    }
    if (hyphenated) out += '-';
    return out;
}

}  // namespace svgscene
