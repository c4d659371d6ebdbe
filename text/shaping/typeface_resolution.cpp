// Typeface resolution for font requests, its least-recently-used cache, variation axes and the
// OS/2 ascender ratio.
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "text/shaping/text_engine.h"
#include "text/shaping/text_engine_caches.h"

namespace svgscene {
namespace {

std::string tag_text(std::uint32_t tag) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((tag >> shift) & 0xFF);
        if (c == 0) break;
        s += c;
    }
    return s;
}

std::string typeface_key(const TextFont& r, int weight, int width, int style) {
    std::string key = r.family;
    char part[64];
    std::snprintf(part, sizeof part, "%d,%d,%d,%.9g", weight, width, style, r.stretch);
    key += '\x1f';
    key += part;
    for (const auto& [tag, value] : r.variations) {
        char coord[48];
        std::snprintf(coord, sizeof coord, "%s=%.9g", tag_text(tag).c_str(), double(value));
        key += '\x1f';
        key += coord;
    }
    return key;
}

}  // namespace

std::shared_ptr<gfx::Typeface> TextEngine::resolve_typeface(const TextFont& request) const {
    if (!font_mgr_) return nullptr;
    const int weight = request.weight < 1 ? 400 : std::min(request.weight, 1000);
    const int width = std::clamp(request.width_class, 1, 9);
    const int style = request.style == 1 || request.style == 2 ? request.style : 0;
    const std::string key = typeface_key(request, weight, width, style);
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(caches_->lock);
        generation = caches_->sync_generation_locked();
        auto it = caches_->typeface_index.find(key);
        if (it != caches_->typeface_index.end()) {
            caches_->typefaces.splice(caches_->typefaces.begin(), caches_->typefaces, it->second);
            ++caches_->typeface_hits;
            return it->second->second;
        }
        ++caches_->typeface_misses;
    }
    const gfx::FontStyle fs{weight, width, style};
    std::shared_ptr<gfx::Typeface> typeface = font_mgr_->legacy_make_typeface(request.family, fs);
    if (!typeface) typeface = font_mgr_->legacy_make_typeface({}, fs);

    std::vector<gfx::VariationCoordinate> coords;
    for (const auto& [tag, value] : request.variations) coords.push_back({tag, value});
    const std::uint32_t wdth = gfx::tag4('w', 'd', 't', 'h');
    if (typeface && request.stretch > 0 && request.stretch != 100 &&
        std::none_of(coords.begin(), coords.end(),
                     [&](const gfx::VariationCoordinate& c) { return c.axis == wdth; })) {
        for (const gfx::VariationAxis& axis : typeface->variation_axes()) {
            if (axis.tag == wdth && axis.max >= 50) {
                coords.push_back({wdth, float(request.stretch)});
                break;
            }
        }
    }
    if (typeface && !coords.empty()) {
        if (auto varied = typeface->with_variations(coords)) typeface = std::move(varied);
    }

    std::lock_guard<std::mutex> guard(caches_->lock);
    // A typeface of an older font set is handed out but not kept.
    if (caches_->sync_generation_locked() != generation) return typeface;
    auto it = caches_->typeface_index.find(key);
    if (it != caches_->typeface_index.end()) {
        it->second->second = typeface;
        caches_->typefaces.splice(caches_->typefaces.begin(), caches_->typefaces, it->second);
        return typeface;
    }
    caches_->typefaces.emplace_front(key, typeface);
    caches_->typeface_index[key] = caches_->typefaces.begin();
    while (caches_->typefaces.size() > TextEngineCaches::kTypefaceLimit) {
        caches_->typeface_index.erase(caches_->typefaces.back().first);
        caches_->typefaces.pop_back();
    }
    return typeface;
}

std::vector<VariationAxisInfo> TextEngine::variation_axes(const std::string& family,
                                                          std::int32_t weight,
                                                          std::int32_t style) const {
    std::vector<VariationAxisInfo> out;
    if (family.empty() || !font_mgr_) return out;
    TextFont request;
    request.family = family;
    request.weight = weight;
    request.style = style;
    const std::shared_ptr<gfx::Typeface> t = resolve_typeface(request);
    if (!t) return out;
    for (const gfx::VariationAxis& a : t->variation_axes())
        out.push_back({a.tag, a.min, a.def, a.max, a.hidden});
    return out;
}

double typo_ascender_ratio(const gfx::Typeface* typeface) {
    if (!typeface) return 0;
    static std::mutex lock;
    static auto* ratios = new std::unordered_map<std::uint32_t, double>;
    {
        std::lock_guard<std::mutex> guard(lock);
        auto it = ratios->find(typeface->unique_id());
        if (it != ratios->end()) return it->second;
    }
    double ratio = 0;
    const int upem = typeface->units_per_em();
    const std::string os2 = typeface->table(gfx::tag4('O', 'S', '/', '2'));
    if (upem > 0 && os2.size() >= 72) {
        auto s16 = [&os2](std::size_t at) {
            return std::int16_t((std::uint8_t(os2[at]) << 8) | std::uint8_t(os2[at + 1]));
        };
        const int a = s16(68), d = s16(70);
        if (a > 0 && d <= 0 && a - d == upem) ratio = double(a) / upem;
    }
    std::lock_guard<std::mutex> guard(lock);
    ratios->emplace(typeface->unique_id(), ratio);
    return ratio;
}

}  // namespace svgscene
