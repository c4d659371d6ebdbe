// Shape-cache keys, spacing on bare widths, and the grapheme and cluster boundaries of texts.
#include <cstring>

#include "gfx/unicode_breaks.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

template <typename T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the build targets are little-endian
    out.append(bytes, sizeof(T));
}

// 0 and the end of every UTF-8 sequence, by lead byte, clipped to the length.
std::vector<std::size_t> code_point_ends(const char* text, std::size_t length) {
    std::vector<std::size_t> out{0};
    for (std::size_t i = 0; i < length;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i = std::min(length, i + n);
        out.push_back(i);
    }
    return out;
}

}  // namespace

std::string shape_cache_key(const TextFont& f, const char* text, std::size_t length,
                            bool anti_alias) {
    std::string key;
    key.reserve(f.family.size() + 104 + 8 * (f.variations.size() + f.features.size()) + length);
    put(key, std::uint32_t(f.family.size()));
    key += f.family;
    for (double v : {f.size, f.stretch, f.letter_spacing, f.word_spacing, f.leading_offset,
                     f.horizontal_scale, f.vertical_scale})
        put(key, v);
    for (std::int32_t v : {f.weight, f.style, f.width_class, std::int32_t(f.kerning),
                           std::int32_t(anti_alias), std::int32_t(f.optical_kerning),
                           std::int32_t(f.variations.size()), std::int32_t(f.features.size())})
        put(key, v);
    for (const auto& [tag, value] : f.variations) {
        put(key, tag);
        put(key, value);
    }
    for (const auto& [tag, value] : f.features) {
        put(key, tag);
        put(key, value);
    }
    key.append(text, length);
    return key;
}

double apply_text_spacing(double width, const char* text, std::size_t length,
                          const TextFont& f) {
    double spaced = width + f.leading_offset;
    if (f.letter_spacing != 0 || f.word_spacing != 0) {
        const std::vector<std::size_t> b = grapheme_boundaries(text, length);
        std::size_t spaces = 0;
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            spaces += b[i + 1] - b[i] == 1 && text[b[i]] == ' ';
        spaced += double(b.size() - 1) * f.letter_spacing + double(spaces) * f.word_spacing;
    }
    return spaced * f.horizontal_scale;
}

std::vector<std::size_t> grapheme_boundaries(const char* text, std::size_t length) {
    std::vector<std::size_t> out{0};
    if (length == 0) return out;
    std::vector<std::size_t> starts;
    if (gfx::grapheme_starts(text, length, &starts)) {
        out.insert(out.end(), starts.begin(), starts.end());
        out.push_back(length);
        return out;
    }
    return code_point_ends(text, length);
}

std::vector<std::size_t> text_cluster_boundaries(const TextEngine& engine,
                                                 const std::string& text, const TextFont& font) {
    if (text.empty()) return {0};
    const MeasuredText m = engine.shaped_text(text, font);
    std::vector<std::size_t> out;
    if (!m.clusters.empty()) {
        out.push_back(m.clusters.front().start);
        for (const MeasuredCluster& c : m.clusters) out.push_back(c.end);
    }
    if (out.size() < 2 || out.front() != 0 || out.back() != text.size())
        return code_point_ends(text.data(), text.size());
    return out;
}

}  // namespace svgscene
