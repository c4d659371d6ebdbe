// Glyph profiles and the per-thread caches of optical kerning.
#include "text/shaping/optical_kerning.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace svgscene {
namespace {

std::uint32_t float_bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

struct ProfileKey {
    std::uint32_t typeface = 0;
    std::uint32_t size = 0;
    std::uint16_t glyph = 0;
    bool operator==(const ProfileKey&) const = default;
};
struct ProfileKeyHash {
    std::size_t operator()(const ProfileKey& k) const {
        return std::hash<std::uint64_t>()((std::uint64_t(k.typeface) << 32) ^ k.size) ^
               (std::size_t(k.glyph) * 0x9E3779B97F4A7C15ull);
    }
};

std::uint32_t typeface_id(const gfx::Font& font) {
    return font.typeface() ? font.typeface()->unique_id() : 0;
}

void sample(GlyphProfile* p, float top, float h, float x, float y) {
    int band = int(std::floor((y - top) / h));
    band = std::clamp(band, 0, 7);
    if (!p->ink[band]) {
        p->left[band] = p->right[band] = x;
    } else {
        p->left[band] = std::min(p->left[band], x);
        p->right[band] = std::max(p->right[band], x);
    }
    p->ink[band] = true;
    p->has_outline = true;
}

}  // namespace

bool GlyphProfile::gap_to(const GlyphProfile& r, double* mean, double* minimum) const {
    double sum = 0, least = 0;
    int n = 0;
    for (int k = 0; k < 8; ++k) {
        if (!ink[k] || !r.ink[k]) continue;
        const double gap = (double(advance) - right[k]) + r.left[k];
        least = n == 0 ? gap : std::min(least, gap);
        sum += gap;
        ++n;
    }
    if (n == 0) return false;
    *mean = sum / n;
    *minimum = least;
    return true;
}

void profile_path(const gfx::GlyphOutline& path, float top, float h, GlyphProfile* profile) {
    using Verb = gfx::GlyphOutline::Verb;
    std::size_t pt = 0;
    gfx::GlyphOutline::Point last;
    for (Verb v : path.verbs) {
        const auto& P = path.points;
        switch (v) {
        case Verb::kMove:
        case Verb::kLine:
            if (pt >= P.size()) return;
            if (v == Verb::kLine) sample(profile, top, h, last.x, last.y);
            last = P[pt++];
            sample(profile, top, h, last.x, last.y);
            break;
        case Verb::kQuad: {
            if (pt + 2 > P.size()) return;
            const auto c = P[pt], e = P[pt + 1];
            for (int i = 0; i <= 12; ++i) {
                const float t = float(i) / 12, u = 1 - t;
                sample(profile, top, h, u * u * last.x + 2 * u * t * c.x + t * t * e.x,
                       u * u * last.y + 2 * u * t * c.y + t * t * e.y);
            }
            last = e;
            pt += 2;
            break;
        }
        case Verb::kCubic: {
            if (pt + 3 > P.size()) return;
            const auto c1 = P[pt], c2 = P[pt + 1], e = P[pt + 2];
            for (int i = 0; i <= 12; ++i) {
                const float t = float(i) / 12, u = 1 - t;
                const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                sample(profile, top, h, a * last.x + b * c1.x + c * c2.x + d * e.x,
                       a * last.y + b * c1.y + c * c2.y + d * e.y);
            }
            last = e;
            pt += 3;
            break;
        }
        case Verb::kClose:
            break;
        }
    }
}

GlyphProfile glyph_profile(const gfx::Font& font, std::uint16_t glyph) {
    thread_local std::unordered_map<ProfileKey, GlyphProfile, ProfileKeyHash> cache;
    const ProfileKey key{typeface_id(font), float_bits(font.size()), glyph};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    GlyphProfile p;
    p.advance = font.width(glyph);
    gfx::GlyphOutline path;
    if (font.outline(glyph, &path)) {
        const gfx::FontMetrics m = font.metrics();
        float a = m.ascent, d = m.descent;
        if (!(d > a)) {
            a = -0.8f * font.size();
            d = 0.25f * font.size();
        }
        const float h = (d - a) * 0.125f;
        if (h > 0) profile_path(path, a, h, &p);
    }
    if (cache.size() >= 4096) cache.clear();
    cache.emplace(key, p);
    return p;
}

double optical_reference_gap(const gfx::Font& font) {
    thread_local std::vector<std::pair<std::uint64_t, double>> cache;
    const std::uint64_t key = (std::uint64_t(typeface_id(font)) << 32) | float_bits(font.size());
    for (const auto& [k, v] : cache)
        if (k == key) return v;
    double gap = -1.0;
    for (std::uint32_t c : {110u, 111u, 72u, 120u}) {
        const std::uint16_t g = font.glyph_for(c);
        if (!g) continue;
        const GlyphProfile p = glyph_profile(font, g);
        double mean = 0, least = 0;
        if (p.has_outline && p.gap_to(p, &mean, &least)) {
            gap = mean;
            break;
        }
    }
    if (cache.size() >= 256) cache.clear();
    cache.emplace_back(key, gap);
    return gap;
}

double apply_optical_kerning(const gfx::Font& font, const std::uint16_t* glyphs,
                             gfx::GlyphPoint* positions, int count) {
    const double r = optical_reference_gap(font);
    if (r <= 0 || count < 2) return 0;
    GlyphProfile prev = glyph_profile(font, glyphs[0]);
    double shift = 0;
    for (int i = 1; i < count; ++i) {
        const GlyphProfile cur = glyph_profile(font, glyphs[i]);
        double mean = 0, least = 0, a = 0;
        if (prev.gap_to(cur, &mean, &least)) a = std::clamp(std::max(r - mean, -least), -r, r);
        shift += a;
        positions[i].x += float(shift);
        prev = cur;
    }
    return shift;
}

}  // namespace svgscene
