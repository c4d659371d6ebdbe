#pragma once
// The one walk over Photoshop image-resource blocks ("8BIM", id, padded Pascal name, sized
// data), shared by the PSD decoder, the image facts and the Photoshop path reader. Every offset
// and length is checked against the bytes before it is used; a block that does not fit ends the
// walk.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace gfx {

struct ImageResourceBlock {
    std::uint32_t id = 0;
    const std::uint8_t* name = nullptr;  // the name bytes as stored, not converted
    std::size_t name_size = 0;
    const std::uint8_t* data = nullptr;
    std::size_t data_size = 0;
};

// Calls `visit` for each whole block of the resource section [data, data + size) in order,
// until it returns false, the bytes stop being "8BIM" blocks, or a block runs past the end.
void walk_image_resources(const std::uint8_t* data, std::size_t size,
                          const std::function<bool(const ImageResourceBlock&)>& visit);

}  // namespace gfx
