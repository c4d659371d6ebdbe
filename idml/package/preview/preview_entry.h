#pragma once
// The preview images of placed graphics as the package keeps them: the entry of one preview,
// the text of the index part "Resources/Previews/index.xml" and of the clipboard fragment, and
// the small pure helpers (file names, raster sizing, lenient base64). Package access is in
// idml/package/preview/preview_images.h.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

inline constexpr const char* kPreviewsFolder = "Resources/Previews/";
inline constexpr const char* kPreviewsIndexPath = "Resources/Previews/index.xml";
// The namespace the index root declares for its "qvPreviews" prefix.
inline constexpr const char* kPreviewsNamespace = "https://ns.quorvel.app/idml/previews/1";

// One preview; members are named after the index attributes.
struct PreviewEntry {
    std::string LinkSelf;  // Self of the Link element; the key
    std::string File;      // file name inside Resources/Previews/
    std::string Mime;      // may be empty
    std::int32_t PixelWidth = 0;
    std::int32_t PixelHeight = 0;
    double Ppi = 0;  // at the placed size
    std::string SourceURI;
    std::string SourceBytes;  // decimal text; may be empty
    std::string SourceStamp;  // decimal text; may be empty

    // "Resources/Previews/" + File.
    [[nodiscard]] std::string image_path() const;
    // LinkSelf and File set, both sizes above 0, and File a plain name of an image part: never
    // the index itself, never a path.
    [[nodiscard]] bool valid() const;
};

using PreviewList = std::vector<PreviewEntry>;

// The preview raster handed over by the document model host.
struct PreviewImage {
    std::string bytes;
    std::string mime;
    std::int32_t pixel_width = 0;
    std::int32_t pixel_height = 0;
    double ppi = 0;
    std::string source_bytes;  // decimal text
    std::string source_stamp;  // decimal text, whole seconds since 1970
};

struct PreviewRasterPlan {
    bool ok = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double ppi = 0;
    std::int32_t factor = 1;
};

// ".png", ".tif", ".gif", ".psd", else ".jpg".
[[nodiscard]] std::string preview_file_extension(const std::string& mime);
// The file name of a new preview: the link Self, with "/", "\", "%" and control bytes written as
// "%XX" so the name is always one safe archive segment, then the extension for the media type.
[[nodiscard]] std::string preview_file_name(const std::string& link_self, const std::string& mime);

// One <Preview .../> element; with `data`, a Data attribute holding it in base64 comes last.
[[nodiscard]] std::string preview_entry_xml(const PreviewEntry& entry);
[[nodiscard]] std::string preview_entry_xml(const PreviewEntry& entry, const std::string& data);
// The full index part text, entries sorted by LinkSelf.
[[nodiscard]] std::string previews_index_xml(PreviewList entries);
// The valid <Preview> children of `root` in document order; empty for null.
[[nodiscard]] PreviewList parse_preview_entries(const svgscene::Node* root);
// The first entry with that LinkSelf, or null (also for an empty self).
[[nodiscard]] const PreviewEntry* find_preview(const PreviewList& list, const std::string& self);

[[nodiscard]] PreviewEntry preview_entry_from_image(const PreviewImage& image,
                                                    const std::string& self,
                                                    const std::string& source_uri);
[[nodiscard]] PreviewRasterPlan preview_raster_plan(std::int32_t pixel_width,
                                                    std::int32_t pixel_height,
                                                    double placed_width, double placed_height);
// Standard base64: "=" ends the data, white space is skipped, any other stray byte gives "".
[[nodiscard]] std::string base64_decode(const std::string& text);

}  // namespace idml
