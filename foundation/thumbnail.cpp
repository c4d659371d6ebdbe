#include "foundation/thumbnail.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "foundation/app_data_dir.h"
#include "foundation/text_encoding.h"
#include "platform/atomic_write.h"

namespace qv {
namespace {

constexpr double kThumbnailSide = 128;
constexpr std::uint64_t kKeyBasis = 0x14650FB0739D0383ull;
constexpr std::uint64_t kKeyPrime = 0x100000001B3ull;
constexpr std::uint32_t kBorderColour = 0xFFB0B0B0;

struct ProviderSlot {
    std::mutex mutex;
    ThumbnailProviderFactory factory;
    std::shared_ptr<HostPlacedGraphics> provider;
    bool made = false;
};

ProviderSlot& provider_slot() {
    static ProviderSlot slot;
    return slot;
}

// The one provider for thumbnails, made on the first thumbnail and kept until exit.
HostPlacedGraphics* thumbnail_provider() {
    ProviderSlot& slot = provider_slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.made && slot.factory) {
        slot.provider = slot.factory(int(kThumbnailSide));
        slot.made = true;
    }
    return slot.provider.get();
}

// The UTF-16 units the key is hashed over. A Linux path may hold bytes that are not UTF-8; its
// bytes then stand for themselves, those above 0x7F as lone low surrogates (which no converted
// text contains), so that distinct paths never share a thumbnail.
std::u16string key_units(const std::string& path) {
    std::u16string units = to_wide(path);
    if (to_narrow(units) == path) return units;
    units.clear();
    for (unsigned char c : path) units.push_back(c < 0x80 ? char16_t(c) : char16_t(0xDC00 + c));
    return units;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void set_thumbnail_provider_factory(ThumbnailProviderFactory factory) {
    ProviderSlot& slot = provider_slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.factory = std::move(factory);
}

std::string thumbnail_dir() {
    const std::string base = app_data_dir();
    if (base.empty()) return {};
    const std::string folder = base + "/thumbs";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string thumbnail_path(const std::string& document_path) {
    if (document_path.empty()) return {};
    const std::string folder = thumbnail_dir();
    if (folder.empty()) return {};
    // Linux paths are case-sensitive, so the path is hashed as it stands.
    std::uint64_t h = kKeyBasis;
    for (char16_t unit : key_units(document_path)) h = (h ^ unit) * kKeyPrime;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(h));
    return folder + "/" + name;
}

std::string cached_thumbnail_path(const std::string& document_path) {
    std::string path = thumbnail_path(document_path);
    if (path.empty() || !exists(path) || !exists(document_path)) return {};
    return path;
}

std::unique_ptr<gfx::Surface> render_document_thumbnail(ThumbnailSource& document) {
    const std::optional<PageRect> first = document.first_page();
    const PageRect page = first ? *first : document.box();
    const double w = page.width, h = page.height;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(page.x) || !std::isfinite(page.y))
        return nullptr;
    const double s = kThumbnailSide / std::max(w, h);
    const int width = std::max(1, int(std::round(w * s)));
    const int height = std::max(1, int(std::round(h * s)));
    auto surface = gfx::Surface::create(width, height);
    if (!surface) return nullptr;
    surface->clear(0xFFFFFFFF);
    {
        gfx::Canvas canvas(*surface);
        canvas.save();
        canvas.scale(s, s);
        canvas.translate(-page.x, -page.y);
        canvas.clip_rect(page.x, page.y, page.x + w, page.y + h);
        document.draw_area(&canvas, page, thumbnail_provider());
        canvas.restore();
        canvas.stroke_rect(0.5, 0.5, width - 0.5, height - 0.5, kBorderColour, 1,
                           gfx::Antialias::none);
    }
    return surface;
}

bool write_document_thumbnail(const std::string& document_path, ThumbnailSource& document) {
    const std::string path = thumbnail_path(document_path);
    if (path.empty()) return false;
    auto surface = render_document_thumbnail(document);
    if (!surface) return false;
    auto png = surface->encode_png();
    if (!png) return false;
    return platform::write_file_atomically(path, png->data(), png->size(), nullptr);
}

}  // namespace qv
