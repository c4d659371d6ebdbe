#pragma once
// Where an image element's pixels come from: the source key that names them for the image
// cache, the raster level of a zoom, decoding of href values (data: URLs and files) and the
// fetch of a placed graphic from the host's provider; and the per-node step of image priming.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "gfx/image.h"
#include "render/render_caches.h"
#include "svgscene/core/node.h"

namespace svgscene {

struct Ctx;
class PlacedGraphicProvider;

// Files larger than this are not read as images.
inline constexpr std::uint64_t kMaxImageFileBytes = std::uint64_t{512} << 20;

[[nodiscard]] int raster_scale_level(double pixel_size);
// The key (empty when the node names no pixels); `link` receives a placed graphic's link.
[[nodiscard]] std::string image_source_key(const Node& node, double pixel_size,
                                           PlacedGraphicProvider* provider, std::string& link);
[[nodiscard]] std::vector<std::uint8_t> decode_base64(const std::string& text);
// Reads a regular file of at most kMaxImageFileBytes without blocking on FIFOs or devices.
bool read_image_file(const std::string& path, std::vector<std::uint8_t>& out);
[[nodiscard]] std::shared_ptr<const gfx::Image> decode_image_href(const std::string& href,
                                                                  const std::string& document_folder);
[[nodiscard]] std::shared_ptr<const gfx::Image> fetch_node_image(Ctx& ctx, const Node& node,
                                                                 const std::string& key,
                                                                 const std::string& link,
                                                                 const std::string& document_folder);

// What one priming run hands each node's step.
struct ImagePriming {
    ImageCache* cache = nullptr;
    std::unordered_set<std::uint64_t>* visited = nullptr;
    bool reuse = false;
    std::uint64_t generation = 0;
    void* gpu_context = nullptr;  // no GPU here: never uploaded
    double pixel_size = 1;
    PlacedGraphicProvider* provider = nullptr;
    const std::string* document_folder = nullptr;
};
// The per-node step, run depth first over the node and its descendants.
void prime_image_entry(const ImagePriming& run, const Node& node);

// A hook the tests use to count decodes: called with the bytes of every decode attempt.
using ImageDecodeObserver = void (*)(std::size_t byte_count);
void set_image_decode_observer(ImageDecodeObserver observer);

}  // namespace svgscene
