// Separation preview of placed images: keys, shared grids and the pixel conversions.
#include "idml/resources/separation_preview_images.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "idml/resources/colour_conversion.h"
#include "idml/resources/colour_profiles.h"
#include "idml/resources/colour_settings.h"
#include "idml/resources/swatch_inks.h"
#include "idml/resources/swatch_preview.h"

namespace idml {

namespace {

struct Caches {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const proxy::CmykForwardLut>> cmyk;
    std::map<std::string, std::unique_ptr<proxy::GridSeparation>> grids;
    std::map<std::string, std::shared_ptr<const proxy::ImageSeparationLut>> images;
};

Caches& caches() {
    static Caches* c = new Caches;  // never destroyed: tables outlive every static user
    return *c;
}

std::atomic<RgbGridConverter>& converter_slot() {
    static std::atomic<RgbGridConverter> slot{nullptr};
    return slot;
}

float clamp_channel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<float>(std::clamp(v, 0.0, 255.0));
}

std::uint8_t to_byte(float v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v + 0.5f);
}

// Grid index (at most `cells` - 1) and fraction of a byte on a grid of `cells` cells.
void grid_position(std::uint8_t byte, int cells, int& index, float& fraction) {
    const float v = static_cast<float>(byte) * static_cast<float>(cells) / 255.0f;
    index = std::min(static_cast<int>(v), cells - 1);
    fraction = v - static_cast<float>(index);
}

proxy::ColorSample cmyk_sample(double c, double m, double y, double k,
                               const std::string& profile) {
    proxy::ColorSample s;
    s.space = proxy::ColorSample::kCmyk;
    s.v[0] = c;
    s.v[1] = m;
    s.v[2] = y;
    s.v[3] = k;
    s.profile = profile;
    return s;
}

const proxy::GridSeparation& grid_separation_locked(Caches& cache,
                                                    const proxy::ImageSeparationSettings& s) {
    const std::string key = proxy::table_key(s);
    auto it = cache.grids.find(key);
    if (it != cache.grids.end()) return *it->second;
    constexpr int n = proxy::kRgbGrid;
    constexpr std::size_t nodes = std::size_t(n) * n * n;
    std::vector<double> rgb(nodes * 3);
    for (std::size_t i = 0; i < nodes; ++i) {
        rgb[i * 3] = 255.0 * double(i / (n * n)) / 16.0;
        rgb[i * 3 + 1] = 255.0 * double((i / n) % n) / 16.0;
        rgb[i * 3 + 2] = 255.0 * double(i % n) / 16.0;
    }
    auto grid = std::make_unique<proxy::GridSeparation>();
    grid->cmyk.assign(nodes * 4, 0.0);
    const RgbGridConverter convert = converter_slot().load();
    if (!s.unmanaged && convert != nullptr) {
        const std::string profile =
            s.profile.empty() ? builtin_cmyk_profiles().front().display_name : s.profile;
        if (convert(rgb.data(), nodes, profile, grid->cmyk.data())) {
            for (double& v : grid->cmyk) v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 100.0);
            grid->managed = true;
        }
    }
    if (!grid->managed) {
        for (std::size_t i = 0; i < nodes; ++i) {
            rgb_to_cmyk_naive(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], &grid->cmyk[i * 4]);
        }
    }
    return *cache.grids.emplace(key, std::move(grid)).first->second;
}

}  // namespace

void set_rgb_grid_converter(RgbGridConverter converter) { converter_slot().store(converter); }

namespace proxy {

std::string table_key(const ImageSeparationSettings& s) {
    return (s.unmanaged ? "N|" : "M|") + s.profile;
}

std::string image_key(const ImageSeparationSettings& s) {
    std::string key = table_key(s) + "|";
    for (const bool shown : s.plates) key += shown ? '1' : '0';
    return key;
}

void ImageSeparationSettings::separated_to_rgb(double c, double m, double y, double k, double& r,
                                               double& g, double& b) const {
    const double in[4] = {c, m, y, k};
    double v[4];
    for (int i = 0; i < 4; ++i) v[i] = plates[i] ? in[i] : 0;
    // The mode of these settings, not the process-wide switch: tables are keyed by it.
    cmyk_sample(v[0], v[1], v[2], v[3], profile).to_rgb_in_mode(unmanaged, r, g, b);
}

std::shared_ptr<const CmykForwardLut> cmyk_forward_lut(const ImageSeparationSettings& s) {
    Caches& cache = caches();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    const std::string key = table_key(s);
    auto it = cache.cmyk.find(key);
    if (it != cache.cmyk.end()) return it->second;
    auto lut = std::make_shared<CmykForwardLut>();
    constexpr int n = kCmykGrid;
    lut->rgb.resize(std::size_t(n) * n * n * n * 3);
    std::size_t at = 0;
    for (int c = 0; c < n; ++c) {
        for (int m = 0; m < n; ++m) {
            for (int y = 0; y < n; ++y) {
                for (int k = 0; k < n; ++k) {
                    double r = 0, g = 0, b = 0;
                    cmyk_sample(12.5 * c, 12.5 * m, 12.5 * y, 12.5 * k, s.profile)
                        .to_rgb_in_mode(s.unmanaged, r, g, b);
                    lut->rgb[at++] = clamp_channel(r);
                    lut->rgb[at++] = clamp_channel(g);
                    lut->rgb[at++] = clamp_channel(b);
                }
            }
        }
    }
    cache.cmyk.emplace(key, lut);
    return lut;
}

const GridSeparation& grid_separation(const ImageSeparationSettings& s) {
    Caches& cache = caches();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    return grid_separation_locked(cache, s);
}

std::shared_ptr<const ImageSeparationLut> image_separation_lut(const ImageSeparationSettings& s) {
    Caches& cache = caches();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    const std::string key = image_key(s);
    auto it = cache.images.find(key);
    if (it != cache.images.end()) return it->second;
    const GridSeparation& grid = grid_separation_locked(cache, s);
    auto lut = std::make_shared<ImageSeparationLut>();
    const std::size_t nodes = grid.cmyk.size() / 4;
    lut->rgb.resize(nodes * 3);
    for (std::size_t i = 0; i < nodes; ++i) {
        const double* q = &grid.cmyk[i * 4];
        double r = 0, g = 0, b = 0;
        s.separated_to_rgb(q[0], q[1], q[2], q[3], r, g, b);
        lut->rgb[i * 3] = clamp_channel(r);
        lut->rgb[i * 3 + 1] = clamp_channel(g);
        lut->rgb[i * 3 + 2] = clamp_channel(b);
    }
    lut->managed = grid.managed;
    cache.images.emplace(key, lut);
    return lut;
}

void ImageSeparationSettings::apply_to_cmyk_pixels(const std::uint8_t* source,
                                                   std::ptrdiff_t source_stride, int width,
                                                   int rows, std::uint8_t* destination,
                                                   std::ptrdiff_t destination_stride) const {
    if (source == nullptr || destination == nullptr || width < 1 || rows < 1) return;
    const std::shared_ptr<const CmykForwardLut> lut = cmyk_forward_lut(*this);
    const float* nodes = lut->rgb.data();
    constexpr int n = kCmykGrid;
    const std::size_t strides[4] = {std::size_t(n) * n * n, std::size_t(n) * n, std::size_t(n), 1};
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* in = source + row * source_stride;
        std::uint8_t* out = destination + row * destination_stride;
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            int index[4];
            float fraction[4];
            for (int ch = 0; ch < 4; ++ch) {
                grid_position(plates[ch] ? in[ch] : 0, n - 1, index[ch], fraction[ch]);
            }
            float sum[3] = {0, 0, 0};
            for (int corner = 0; corner < 16; ++corner) {
                float weight = 1;
                std::size_t node = 0;
                for (int ch = 0; ch < 4; ++ch) {
                    const bool upper = (corner >> (3 - ch)) & 1;
                    weight *= upper ? fraction[ch] : 1 - fraction[ch];
                    node += std::size_t(index[ch] + (upper ? 1 : 0)) * strides[ch];
                }
                if (weight == 0) continue;
                for (int i = 0; i < 3; ++i) sum[i] += weight * nodes[node * 3 + i];
            }
            out[0] = to_byte(sum[0]);
            out[1] = to_byte(sum[1]);
            out[2] = to_byte(sum[2]);
            out[3] = 255;
        }
    }
}

void apply_image_separation(const ImageSeparationLut& lut, std::uint8_t* pixels, int width,
                            int rows, std::ptrdiff_t stride) {
    constexpr int n = kRgbGrid;
    if (pixels == nullptr || width < 1 || rows < 1 ||
        lut.rgb.size() < std::size_t(n) * n * n * 3) {
        return;
    }
    const float* nodes = lut.rgb.data();
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* p = pixels + row * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            int index[3];
            float f[3];
            for (int ch = 0; ch < 3; ++ch) grid_position(p[ch], n - 1, index[ch], f[ch]);
            float sum[3] = {0, 0, 0};
            for (int corner = 0; corner < 8; ++corner) {
                const int dr = (corner >> 2) & 1, dg = (corner >> 1) & 1, db = corner & 1;
                const float weight = (dr ? f[0] : 1 - f[0]) * (dg ? f[1] : 1 - f[1]) *
                                     (db ? f[2] : 1 - f[2]);
                if (weight == 0) continue;
                const std::size_t node = (std::size_t(index[0] + dr) * n + (index[1] + dg)) * n +
                                         std::size_t(index[2] + db);
                for (int i = 0; i < 3; ++i) sum[i] += weight * nodes[node * 3 + i];
            }
            for (int i = 0; i < 3; ++i) p[i] = to_byte(sum[i]);
        }
    }
}

bool parse_separation_key(const std::string& key, ImageSeparationSettings& out) {
    if (key.size() <= 5 || key[5] != '|' || (key[0] != 'M' && key[0] != 'N')) return false;
    for (int i = 1; i <= 4; ++i) {
        if (key[i] != '0' && key[i] != '1') return false;
    }
    out.profile = key.substr(6);
    out.unmanaged = key[0] == 'N';
    for (int i = 0; i < 4; ++i) out.plates[i] = key[i + 1] == '1';
    return true;
}

}  // namespace proxy

std::string separation_preview_key(DocModel& model) {
    const SeparationPreview& preview = current_separation_preview();
    if (!preview.active) return {};
    std::string key(1, cmyk_unmanaged() == 1 ? 'N' : 'M');
    for (const std::string& ink : process_ink_names()) {
        key += ink_not_switched_off(preview, ink) ? '1' : '0';
    }
    return key + "|" + read_color_settings(model).cmyk_profile;
}

}  // namespace idml
