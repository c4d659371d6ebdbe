#include "io/place/host_placed_graphics.h"

#include <algorithm>
#include <cctype>

#include "foundation/image_codec.h"
#include "gfx/image_make.h"
#include "idml/package/preview/preview_entry.h"
#include "io/place/link_paths.h"
#include "platform/file_probe.h"

namespace qv {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool is_data_uri(const std::string& target) { return lower(target.substr(0, 5)) == "data:"; }

// The media type of a "data:" URI, lower case.
std::string data_media_type(const std::string& target) {
    const std::size_t end = target.find_first_of(";,", 5);
    return lower(target.substr(5, end == std::string::npos ? std::string::npos : end - 5));
}

std::string extension_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return lower(path.substr(dot + 1));
}

// The bytes a raster link names; empty when they cannot be had.
std::string link_bytes(const std::string& target) {
    if (is_data_uri(target)) {
        const std::size_t comma = target.find(',');
        if (comma == std::string::npos) return {};
        if (lower(target.substr(5, comma - 5)).find("base64") == std::string::npos) return {};
        return idml::base64_decode(target.substr(comma + 1));
    }
    std::string bytes;
    const std::string path = link_uri_to_path(target);
    if (platform::read_regular_file(path, HostPlacedGraphics::kMaxLinkBytes, bytes) != 0) return {};
    return bytes;
}

}  // namespace

std::string link_target_of(const std::string& link_key) {
    if (is_data_uri(link_key)) return link_key;
    const std::size_t hash = link_key.find("#page=");
    return hash == std::string::npos ? link_key : link_key.substr(0, hash);
}

std::shared_ptr<const gfx::Image> decode_raster_bytes(const std::uint8_t* bytes, std::size_t count,
                                                      int max_side) {
    if (bytes == nullptr || count == 0) return nullptr;
    ovraqv::DecodedImage decoded;
    if (!decode_image(bytes, count, max_side, &decoded)) return nullptr;
    if (decoded.width <= 0 || decoded.height <= 0) return nullptr;
    gfx::RgbaImage rgba;
    rgba.width = static_cast<std::uint32_t>(decoded.width);
    rgba.height = static_cast<std::uint32_t>(decoded.height);
    if (decoded.pixels.size() < std::size_t(rgba.width) * rgba.height * 4) return nullptr;
    rgba.pixels = std::move(decoded.pixels);
    return gfx::make_image(rgba);
}

std::shared_ptr<const gfx::Image> decode_host_raster(const std::uint8_t* bytes, std::size_t count) {
    return decode_raster_bytes(bytes, count, 0);
}

HostPlacedGraphics::HostPlacedGraphics(int pixel_limit)
    : pixel_limit_(pixel_limit >= 16 && pixel_limit <= 8192 ? pixel_limit : kDefaultPixelLimit) {}

int HostPlacedGraphics::classify_link(const std::string& link) {
    const std::string target = link_target_of(link);
    if (is_data_uri(target)) {
        const std::string type = data_media_type(target);
        return type == "application/pdf" || type == "application/postscript" ||
                       type == "image/svg+xml" || type == "application/illustrator"
                   ? 1
                   : 0;
    }
    const std::string ext = extension_of(link_uri_to_path(target));
    return ext == "pdf" || ext == "ai" || ext == "eps" || ext == "epsf" || ext == "ps" ||
                   ext == "svg" || ext == "svgz"
               ? 1
               : 0;
}

std::shared_ptr<const gfx::Image> HostPlacedGraphics::raster_for_link(const std::string& link,
                                                                      double /*scale*/) {
    // Vector content waits for its rasteriser; the render counts it missing.
    if (classify_link(link) == 1) return nullptr;
    const std::string target = link_target_of(link);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = memo_.find(target);
        if (it != memo_.end()) return it->second;
    }
    const std::string bytes = link_bytes(target);
    std::shared_ptr<const gfx::Image> image = decode_raster_bytes(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), pixel_limit_);
    std::lock_guard<std::mutex> lock(mutex_);
    memo_[target] = image;
    return image;
}

bool HostPlacedGraphics::link_missing(const std::string& link) {
    if (classify_link(link) == 1) return true;
    const std::string target = link_target_of(link);
    if (is_data_uri(target)) return false;
    return platform::probe_file_access(link_uri_to_path(target)) != platform::FileAccess::readable;
}

}  // namespace qv
