// Font tables through HarfBuzz's face, which maps the file and finds the face in a collection.
#include "gfx/font_table.h"

#include <hb.h>

namespace gfx {

std::vector<std::uint8_t> copy_font_table(const std::string& file, int index, std::uint32_t tag) {
    if (file.empty() || index < 0) return {};
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) return {};
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    std::vector<std::uint8_t> bytes;
    // A face index past the collection gives an empty face, whose tables are all empty.
    hb_blob_t* table = hb_face_reference_table(face, tag);
    unsigned length = 0;
    const char* data = hb_blob_get_data(table, &length);
    if (data && length) bytes.assign(data, data + length);
    hb_blob_destroy(table);
    hb_face_destroy(face);
    return bytes;
}

}  // namespace gfx
