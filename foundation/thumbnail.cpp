#include "foundation/thumbnail.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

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

// The per-user data folder of the program ($XDG_DATA_HOME/Quorvel), "" when neither
// XDG_DATA_HOME nor HOME says where it is.
std::string app_data_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/Quorvel";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/Quorvel";
    return {};
}

// Calls fn for each UTF-16 unit of a UTF-8 path. Bytes that are not UTF-8 (Linux paths may
// hold any bytes) become the units 0xDC80-0xDCFF, so distinct paths keep distinct keys.
template <class Fn>
void for_each_utf16_unit(const std::string& text, Fn&& fn) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool valid = extra >= 0 && i + std::size_t(extra) < n;
        for (int k = 1; valid && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            fn(char16_t(0xDC00 + c));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            fn(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            fn(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            fn(char16_t(cp));
        }
        i += std::size_t(extra) + 1;
    }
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
    const std::string base = app_data_folder();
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
    for_each_utf16_unit(document_path, [&](char16_t unit) { h = (h ^ unit) * kKeyPrime; });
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
