#include "render/image_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "gfx/image_make.h"
#include "render/placed_graphic_provider.h"
#include "render/render_context.h"
#include "render/scene_renderer.h"
#include "render/values.h"

namespace svgscene {
namespace {

constexpr char kSep = '\x1F';

std::atomic<ImageDecodeObserver> g_decode_observer{nullptr};

const std::array<int, 256>& base64_table() {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
        return t;
    }();
    return table;
}

std::shared_ptr<const gfx::Image> decode_bytes(const std::vector<std::uint8_t>& bytes,
                                               const std::string& trimmed_href) {
    if (ImageDecodeObserver observer = g_decode_observer.load()) observer(bytes.size());
    // TIFF and Photoshop files go to the host's decoder, as do bytes no registered codec reads.
    std::unique_ptr<gfx::ImageDecoder> probe = gfx::open_image_decoder(bytes.data(), bytes.size());
    bool registered = probe && probe->container() != gfx::ImageContainer::tiff &&
                      probe->container() != gfx::ImageContainer::psd;
    probe.reset();
    if (registered) {
        if (auto image = gfx::decode_image(bytes.data(), bytes.size())) return image;
    }
    if (HostRasterDecoder host = SceneRenderer::host_raster_decoder()) {
        return host(bytes.data(), bytes.size());
    }
    if (registered) return nullptr;
    std::string shown = trimmed_href.size() > 160 ? trimmed_href.substr(0, 157) + "..." : trimmed_href;
    std::fprintf(stderr,
                 "svgscene: <image> not decoded — Skia registers PNG/JPEG/WebP/GIF/BMP only and no "
                 "host raster fallback is installed (%s)\n",
                 shown.c_str());
    return nullptr;
}

}  // namespace

void set_image_decode_observer(ImageDecodeObserver observer) { g_decode_observer.store(observer); }

int raster_scale_level(double pixel_size) {
    double a = pixel_size > 0 ? 1 / pixel_size : 1;
    int n = 0;
    while (a >= 2 && n < 16) {
        a /= 2;
        ++n;
    }
    while (a < 1 && n > -16) {
        a *= 2;
        --n;
    }
    return n;
}

std::string image_source_key(const Node& node, double pixel_size, PlacedGraphicProvider* provider,
                             std::string& link) {
    link.clear();
    std::string href = node.href();
    if (!href.empty()) return href;
    std::string l = node.attr("data-idml-link");
    if (l.empty()) return {};
    std::string page = node.attr("data-idml-pdf-page"), crop = node.attr("data-idml-pdf-crop");
    std::string box = node.attr("data-idml-pdf-box");
    if (!page.empty() || !crop.empty()) {
        l += "#page=" + (page.empty() ? std::string("1") : page);
        if (!crop.empty()) {
            l += "&crop=" + crop;
            if (!box.empty()) l += "&box=" + box;
        }
    }
    link = l;
    std::string key = l + kSep + std::to_string(raster_scale_level(pixel_size));
    if (provider) {
        std::string stamp = provider->render_stamp(l);
        if (!stamp.empty()) key += kSep + stamp;
    }
    std::string separation = node.attr("data-idml-separation");
    if (!separation.empty()) key += std::string(1, kSep) + "sep=" + separation;
    return key;
}

std::vector<std::uint8_t> decode_base64(const std::string& text) {
    const auto& table = base64_table();
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        if (ch == '=') break;
        int v = table[static_cast<unsigned char>(ch)];
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
        }
    }
    return out;
}

bool read_image_file(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    // Non-blocking so that a FIFO never holds the pass; only regular files of bounded size.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              static_cast<std::uint64_t>(st.st_size) <= kMaxImageFileBytes;
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    }
    ::close(fd);
    return ok && !out.empty();
}

std::shared_ptr<const gfx::Image> decode_image_href(const std::string& href,
                                                    const std::string& document_folder) {
    std::string t = trim_space(href);
    if (t.empty()) return nullptr;
    std::vector<std::uint8_t> bytes;
    if (lower_ascii(t.substr(0, 5)) == "data:") {
        std::size_t comma = t.find(',');
        if (comma == std::string::npos) return nullptr;
        std::string header = lower_ascii(t.substr(5, comma - 5));
        if (header.size() < 6 || header.find("base64") == std::string::npos) return nullptr;
        bytes = decode_base64(t.substr(comma + 1));
        if (bytes.empty()) return nullptr;
    } else {
        std::string path = t;
        if (lower_ascii(path.substr(0, 7)) == "file://") path.erase(0, 7);
        if (path.empty()) return nullptr;
        if (path[0] != '/') path = (document_folder.empty() ? std::string(".") : document_folder) + "/" + path;
        if (!read_image_file(path, bytes)) return nullptr;
    }
    return decode_bytes(bytes, t);
}

std::shared_ptr<const gfx::Image> fetch_node_image(Ctx& ctx, const Node& node,
                                                   const std::string& key, const std::string& link,
                                                   const std::string& document_folder) {
    if (link.empty()) return decode_image_href(key, document_folder);
    if (ctx.stats) ++ctx.stats->placed_requests;
    if (!ctx.placed_graphics) return nullptr;
    double scale = ctx.pixel_size > 0 ? 1 / ctx.pixel_size : 1;
    std::string separation = node.attr("data-idml-separation");
    if (!separation.empty()) {
        if (auto image = ctx.placed_graphics->separation_raster(link, scale, separation)) return image;
    }
    return ctx.placed_graphics->raster_for_link(link, scale);
}

void prime_image_entry(const ImagePriming& run, const Node& start) {
    std::vector<const Node*> work{&start};
    while (!work.empty()) {
        const Node& node = *work.back();
        work.pop_back();
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            if (it->is_element()) work.push_back(&*it);
        }
        if (node.element_kind != ElementKind::image || node.nid == 0 || !run.cache) continue;
        run.visited->insert(node.nid);
        auto& entries = run.cache->entries;
        auto found = entries.find(node.nid);
        bool placed_never_drawn = node.href().empty() && !node.attr("data-idml-link").empty();
        if (found == entries.end() && placed_never_drawn) continue;
        if (found != entries.end() && run.reuse && found->second.generation == run.generation) {
            continue;  // nothing to upload without a GPU
        }
        std::string link;
        std::string key = image_source_key(node, run.pixel_size, run.provider, link);
        bool reused = found != entries.end() && !key.empty() && found->second.source_key == key;
        if (reused) {
            found->second.generation = run.generation;
            continue;  // the cached image stays; there is no texture to make
        }
        if (key.empty()) continue;
        if (!link.empty()) continue;  // placed graphics are fetched only when drawn
        ImageCacheEntry entry;
        entry.source_key = key;
        entry.image = decode_image_href(key, run.document_folder ? *run.document_folder : std::string());
        entry.stamp = ++run.cache->use_stamp;
        entry.generation = run.generation;
        entries[node.nid] = std::move(entry);
    }
}

}  // namespace svgscene
