#pragma once
// The two process-wide image sources of text wrap, installed by the application once at start-
// up (a coverage mask of a placed image, the Photoshop paths saved in it), each behind a small
// first-in first-out cache so that relaying out a story does not decode an image again. No lock
// of their own: every fetch runs under the wrap resolution's mutex (wrap_contour.h).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "idml/model/photoshop_paths.h"

namespace idml {

struct AlphaMaskRequest {
    std::string link_uri;
    std::string contents;
    std::string contour_type;
    std::string contour_path_name;
    double threshold = 25;
    double tolerance = 2;
    int max_dimension = 256;
};

// Row-major coverage, one byte per pixel, larger meaning more opaque.
struct AlphaMaskPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;

    [[nodiscard]] bool valid() const;
};

struct ImagePathRequest {
    std::string link_uri;
    std::string contents;
    std::string contour_path_name;
};

using AlphaMaskSource = std::function<bool(const AlphaMaskRequest&, AlphaMaskPixels&)>;
using ImagePathSource = std::function<bool(const ImagePathRequest&, PsdPathSet&)>;

template <typename Value>
struct WrapSourceCache {
    std::map<std::string, Value> entries;
    std::vector<std::string> order;  // keys in the order they were added
};

inline constexpr std::size_t kWrapSourceCacheSize = 16;

// Install (replacing the previous source) and empty that source's cache.
void set_alpha_mask_source(AlphaMaskSource source);
void set_image_path_source(ImagePathSource source);
[[nodiscard]] bool has_alpha_mask_source();
[[nodiscard]] bool has_image_path_source();

// Valid until the entry is evicted or the source replaced; null when nothing (valid) is there.
[[nodiscard]] const AlphaMaskPixels* fetch_alpha_mask(const AlphaMaskRequest& request,
                                                      const std::string& self);
[[nodiscard]] const PsdPathSet* fetch_psd_paths(const ImagePathRequest& request,
                                                const std::string& self);
[[nodiscard]] std::string alpha_mask_key(const AlphaMaskRequest& request, const std::string& self);

[[nodiscard]] WrapSourceCache<AlphaMaskPixels>& alpha_mask_cache();
[[nodiscard]] WrapSourceCache<PsdPathSet>& psd_path_cache();

}  // namespace idml
