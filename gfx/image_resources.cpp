// Photoshop image-resource blocks: the name field (length byte and name) is padded to an even
// size, the data to an even size; a walk only ever moves forward.
#include "gfx/image_resources.h"

#include <cstring>

#include "gfx/byte_reader.h"

namespace gfx {

void walk_image_resources(const std::uint8_t* data, std::size_t size,
                          const std::function<bool(const ImageResourceBlock&)>& visit) {
    if (!data || size < 12) return;
    const Bytes b{data, size};
    std::uint64_t pos = 0;
    while (b.has(pos, 12) && std::memcmp(data + pos, "8BIM", 4) == 0) {
        ImageResourceBlock block;
        block.id = b.be16(pos + 4);
        const std::uint64_t name_size = b.u8(pos + 6);
        if (!b.has(pos + 7, name_size)) return;
        const std::uint64_t size_at = pos + 7 + name_size + ((name_size & 1) ? 0 : 1);
        if (!b.has(size_at, 4)) return;
        const std::uint64_t data_size = b.be32(size_at);
        if (!b.has(size_at + 4, data_size)) return;
        block.name = data + pos + 7;
        block.name_size = static_cast<std::size_t>(name_size);
        block.data = data + size_at + 4;
        block.data_size = static_cast<std::size_t>(data_size);
        if (!visit(block)) return;
        pos = size_at + 4 + data_size + (data_size & 1);
    }
}

}  // namespace gfx
