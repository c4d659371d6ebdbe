// Wrap image sources. A failed mask is remembered like a result (an image without usable alpha
// is not decoded again on every relayout); a failed path read is not, so it is tried again.
#include "idml/model/wrap_sources.h"

#include <cstdio>

namespace idml {
namespace {

AlphaMaskSource& alpha_source() {
    static AlphaMaskSource source;
    return source;
}

ImagePathSource& path_source() {
    static ImagePathSource source;
    return source;
}

std::string identity_key(const std::string& link_uri, const std::string& self) {
    return link_uri.empty() ? "embedded:" + self : link_uri;
}

template <typename Value>
Value& store(WrapSourceCache<Value>& cache, const std::string& key, Value&& value) {
    if (cache.order.size() >= kWrapSourceCacheSize) {
        cache.entries.erase(cache.order.front());
        cache.order.erase(cache.order.begin());
    }
    cache.order.push_back(key);
    Value& slot = cache.entries[key];
    slot = std::move(value);
    return slot;
}

template <typename Value>
void clear(WrapSourceCache<Value>& cache) {
    cache.entries.clear();
    cache.order.clear();
}

}  // namespace

bool AlphaMaskPixels::valid() const {
    return width >= 1 && height >= 1 &&
           alpha.size() == static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

WrapSourceCache<AlphaMaskPixels>& alpha_mask_cache() {
    static WrapSourceCache<AlphaMaskPixels> cache;
    return cache;
}

WrapSourceCache<PsdPathSet>& psd_path_cache() {
    static WrapSourceCache<PsdPathSet> cache;
    return cache;
}

void set_alpha_mask_source(AlphaMaskSource source) {
    alpha_source() = std::move(source);
    clear(alpha_mask_cache());
}

void set_image_path_source(ImagePathSource source) {
    path_source() = std::move(source);
    clear(psd_path_cache());
}

bool has_alpha_mask_source() { return static_cast<bool>(alpha_source()); }
bool has_image_path_source() { return static_cast<bool>(path_source()); }

std::string alpha_mask_key(const AlphaMaskRequest& request, const std::string& self) {
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%.6f|%.6f|%d", request.threshold, request.tolerance,
                  request.max_dimension);
    return identity_key(request.link_uri, self) + "\n" + request.contour_type + "\n" +
           request.contour_path_name + "\n" + numbers;
}

const AlphaMaskPixels* fetch_alpha_mask(const AlphaMaskRequest& request, const std::string& self) {
    if (!alpha_source()) return nullptr;
    WrapSourceCache<AlphaMaskPixels>& cache = alpha_mask_cache();
    const std::string key = alpha_mask_key(request, self);
    if (auto hit = cache.entries.find(key); hit != cache.entries.end())
        return hit->second.valid() ? &hit->second : nullptr;
    AlphaMaskPixels pixels;
    if (!alpha_source()(request, pixels) || !pixels.valid()) pixels = AlphaMaskPixels{};
    const AlphaMaskPixels& kept = store(cache, key, std::move(pixels));
    return kept.valid() ? &kept : nullptr;
}

const PsdPathSet* fetch_psd_paths(const ImagePathRequest& request, const std::string& self) {
    if (!path_source()) return nullptr;
    WrapSourceCache<PsdPathSet>& cache = psd_path_cache();
    const std::string key = identity_key(request.link_uri, self);
    if (auto hit = cache.entries.find(key); hit != cache.entries.end()) return &hit->second;
    PsdPathSet set;
    if (!path_source()(request, set)) return nullptr;
    return &store(cache, key, std::move(set));
}

}  // namespace idml
